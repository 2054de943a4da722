/*
 * Tests the component editor dialog against product 2 of the demo catalogue, which is loaded once
 * for the whole suite. Each edit case opens the editor through its static edit entry with the text
 * the record window would show. It drives the controls from a DialogAnswer callback and clicks
 * save, then compares the record handed back with the demo record whose one field is replaced. The
 * helpers read the stored column, turn it into its readable form when conversion is on, and fetch
 * the value list that fills the drop-downs. Other tests build the dialog directly to check a
 * builder error, list snapping, the entry menu and rendering.
 */
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "components/component_records.h"
#include "editing/ui/component_editor_dialog.h"
#include "model/value_lists.h"
#include "shell/connection.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using editing::ComponentEditorDialog;
using editing::ProductRecord;
using testing_support::ScriptedInteraction;

namespace {

using EditorAnswer = testing_support::DialogAnswer<ComponentEditorDialog>;

// Product 2 of the demo catalogue, with its component columns and their value lists.
class ComponentEditorDialogTest : public testing_support::DatabaseSuite<ComponentEditorDialogTest> {
protected:
    static void SetUpTestSuite()
    {
        // The demo dump is loaded once for every test of the suite, and only when the base setup
        // reports the database usable.
        DatabaseSuite::SetUpTestSuite();
        if (db->ok())
            db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s));
    }

    static QString stored(const QString& column)
    {
        // The column name is wrapped in backticks so that it is read as an identifier by MySQL,
        // whatever the name is.
        return db->scalar(u"SELECT `"_s + column + u"` FROM laptop_adatbazis WHERE id='2';"_s);
    }
    // What the record window shows for the column.
    static QString shown(const QString& column, bool conversionOn)
    {
        const QString value = stored(column);
        // With conversion on, the column's builder turns the stored text into its readable form,
        // with the stored text given to textOr as the fallback; with conversion off, the stored
        // text is shown as it is.
        return conversionOn ? components::componentColumn(column)->build(value).textOr(value) : value;
    }
    static QStringList valueList(const QString& column)
    {
        shell::Query query(db->connection());
        model::ValueList list;
        // A failed read is marked as a test failure but still returns whatever the list holds, so
        // the case goes on and reports its own mismatch.
        EXPECT_TRUE(model::GetFieldList(query, column, list));
        return list.values();
    }
    static ProductRecord demoRecord()
    {
        // This is both the input to edit and the baseline of the expected record, so any field an
        // edit must leave alone compares equal on both sides.
        ProductRecord record;
        record.id = u"2"_s;
        record.nev = stored(u"nev"_s);
        for (const editing::ComponentButton& b : editing::componentButtons())
            *record.componentField(b.field) = shown(b.column, true);
        return record;
    }

    ScriptedInteraction io;
};

struct EditCase {
    const char* field;
    bool conversionOn;
    // Each Yes is queued before the editor opens, and allAnswersUsed then checks that each one was
    // asked for.
    int confirmations; // "Yes" answers the edit needs
    std::function<void(ComponentEditorDialog&)> act;
    const char* expected;
};

void setText(ComponentEditorDialog& d, int field, const QString& text)
{
    // Only the edit text changes, not the current index, so the dialog reads the text as if a user
    // had typed it.
    d.comboAt(field)->setEditText(text);
}

void clickLine(ComponentEditorDialog& d, int row)
{
    QListWidget* list = d.entryList();
    // The click lands on the centre of the row's rectangle in the viewport, so the selection goes
    // through real mouse handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST_F(ComponentEditorDialogTest, EachEditorOpensOnTheDemoRecordAndHandsBackTheEdit)
{
    // With conversion on, the expected text is the readable form; with it off, it is the stored
    // form with | separators. The cases that save, add or delete a list entry queue one Yes each.
    const EditCase cases[] = {
        {"processzor", true, 0, [](ComponentEditorDialog& d) {
             EXPECT_EQ(d.comboAt(0)->currentText(), u"Intel"_s);
             EXPECT_EQ(d.comboAt(1)->currentText(), u"Core i5-4200M"_s);
             EXPECT_EQ(d.coresBox()->value(), 2);
             d.coresBox()->setValue(4);
         }, "Intel Core i5-4200M (4 x 2.5GHz / 3.1GHz Turbo, 3MB Cache)"},
        {"kijelzo", false, 0, [](ComponentEditorDialog& d) {
             EXPECT_TRUE(d.checkAt(3)->isChecked());  // LED
             EXPECT_FALSE(d.checkAt(5)->isChecked()); // touch
             d.checkAt(5)->setChecked(true);
         }, "15.6\"|HD|1366x768|1|1|1|"},
        {"memoria", true, 0, [](ComponentEditorDialog& d) { setText(d, 0, u"8GB"_s); }, "8GB DDR3 1600MHz"},
        {"merevlemez", true, 1, [](ComponentEditorDialog& d) {
             // The demo disk list has one entry. Adding opens the group as entry 2 with its first
             // box set to 2, and saving that entry hides the group and appends " + 128 GB SSD".
             EXPECT_EQ(d.entryList()->count(), 1);
             d.entryMenu()->actions().at(0)->trigger(); // Új hozzáadása
             EXPECT_EQ(d.entryGroup()->title(), u" 2 . Merevlemez adatai:  (NEW)"_s);
             EXPECT_EQ(d.comboAt(0)->currentText(), u"2"_s);
             setText(d, 1, u"128 GB"_s);
             setText(d, 2, u"SSD"_s);
             setText(d, 4, u"1"_s);
             d.entrySaveButton()->click();
             EXPECT_FALSE(d.entryGroup()->isVisibleTo(&d));
         }, "500 GB SATA 7200rpm + 128 GB SSD"},
        {"grafikus_kartya", false, 1, [](ComponentEditorDialog& d) {
             EXPECT_EQ(d.entryGroup()->title(), u" 1. Grafikus kártya "_s);
             // Entry 1 is selected on opening; deleting it leaves only the second card, written in
             // stored form because conversion is off here.
             d.entryMenu()->actions().at(1)->trigger(); // Kijelölt elem törlése
         }, "2|nVidia|Geforce GT 740M|2GB|DDR3||1"},
        {"hdmi", true, 0, [](ComponentEditorDialog& d) {
             EXPECT_EQ(d.windowTitle(), u"Elem módosítása (hdmi)"_s);
             EXPECT_TRUE(d.checkAt(0)->isChecked());
             setText(d, 2, u"2"_s);
         }, "2 x HDMI"},
        {"usb", true, 1, [](ComponentEditorDialog& d) {
             // Row 1 is the second usb line (USB 2.0). Changing its type and saving the entry
             // alters only that part of the text: "2 x USB 3.0 + USB-C".
             clickLine(d, 1);
             EXPECT_EQ(d.entryGroup()->title(), u" 2. usb "_s);
             EXPECT_EQ(d.comboAt(2)->currentText(), u"USB 2.0"_s);
             setText(d, 2, u"USB-C"_s);
             d.entrySaveButton()->click();
         }, "2 x USB 3.0 + USB-C"},
        {"esata", true, 0, [](ComponentEditorDialog& d) {
             EXPECT_EQ(d.windowTitle(), u"Elem módosítása (e-sata)"_s);
             EXPECT_FALSE(d.checkAt(0)->isChecked());
             EXPECT_EQ(d.comboAt(1)->currentText(), QString());
             d.checkAt(0)->setChecked(true);
             setText(d, 1, u"eSATA"_s);
             // A count of 1 gives the bare "eSATA" with no "x" prefix, unlike the "2 x HDMI" of
             // the hdmi case.
             setText(d, 2, u"1"_s);
         }, "eSATA"},
        {"akkumulator", true, 0, [](ComponentEditorDialog& d) {
             EXPECT_EQ(d.comboAt(0)->currentText(), u"6 cellás"_s);
             setText(d, 1, u"6 óra"_s);
         }, "6 cellás+6 óra"},
        {"operacios_rendszer", false, 1, [](ComponentEditorDialog& d) {
             // In stored form the entries are separated by ^. The new second entry starts with its
             // number 2, after the existing "1|1|Free DOS|1".
             d.entryMenu()->actions().at(0)->trigger();
             EXPECT_EQ(d.entryGroup()->title(), u" 2. operacios_rendszer (NEW)"_s);
             d.checkAt(1)->setChecked(true);
             setText(d, 2, u"Windows 10"_s);
             setText(d, 3, u"1"_s);
             d.entrySaveButton()->click();
         }, "1|1|Free DOS|1^2|1|Windows 10|1"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromUtf8(c.field);
        const editing::ComponentButton& button = *editing::componentButton(field);
        // The box text follows the conversion setting of the case, as the record window would show
        // it.
        const QString boxText = shown(button.column, c.conversionOn);
        for (int i = 0; i < c.confirmations; ++i)
            io.answerConfirm(true);
        ProductRecord expected = demoRecord();
        *expected.componentField(field) = QString::fromUtf8(c.expected);

        // The save click ends the editor's run, so edit returns with the edited record.
        EditorAnswer answer([&](ComponentEditorDialog& d) {
            c.act(d);
            d.saveButton()->click();
        });
        const ProductRecord edited = ComponentEditorDialog::edit(nullptr, io, demoRecord(), field, boxText,
                                                                 valueList(button.column), c.conversionOn);
        // The one field is compared as text first, so a failure prints both strings. The
        // comparison of the whole record below catches a change to any other field.
        EXPECT_EQ(*edited.componentField(field), expected.componentField(field)->toStdString().c_str());
        EXPECT_TRUE(edited == expected);
        EXPECT_TRUE(io.allAnswersUsed());
        // The transcript may hold only confirmations; any message here would be an error the
        // editor reported.
        for (const QString& line : io.transcript())
            EXPECT_TRUE(line.startsWith(u"confirm: "_s)) << line.toStdString();
        // Answers and transcript are cleared so that the next case starts with nothing left over.
        io.clear();
    }
}

TEST_F(ComponentEditorDialogTest, CancelKeepsTheFieldAsTheBoxShowedIt)
{
    ProductRecord record = demoRecord();
    // The record's own value differs from the box text on purpose, which shows which of the two a
    // cancelled edit gives back.
    record.memoria = u"stale"_s;
    EditorAnswer answer([](ComponentEditorDialog& d) {
        setText(d, 0, u"16GB"_s);
        d.closeButton()->click();
    });
    const ProductRecord edited = ComponentEditorDialog::edit(nullptr, io, record, u"memoria"_s,
                                                             u"4GB DDR3 1600MHz"_s, valueList(u"memoria"_s), true);
    // Closing without saving gives back the box text, not the typed 16GB and not the record's
    // stale value; the other fields pass through unchanged.
    EXPECT_EQ(edited.memoria, u"4GB DDR3 1600MHz"_s);
    EXPECT_EQ(edited.processzor, record.processzor);
}

TEST_F(ComponentEditorDialogTest, ABuilderErrorKeepsTheEditorOpenWithNothingStored)
{
    const editing::ComponentButton& hdmi = *editing::componentButton(u"hdmi"_s);
    // The dialog is built directly rather than through edit, so result() can be read after save
    // while the dialog still exists.
    ComponentEditorDialog dialog(hdmi, u"HDMI"_s, valueList(u"hdmi"_s), true, io);
    // A count that is not a number makes the builder refuse "1|HDMI|two". Save then reports it
    // once and leaves result() false.
    dialog.comboAt(2)->setEditText(u"two"_s);
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.result());
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().first().startsWith(u"message: \"1|HDMI|two\" is not a valid record"_s))
        << io.transcript().first().toStdString();
}

TEST_F(ComponentEditorDialogTest, ListsSnapDropDownAndMenu)
{
    const editing::ComponentButton& processor = *editing::componentButton(u"processzor"_s);
    // A value too short for the editor's fields no longer stops it from opening.
    const QStringList values{u"intel|Core i5|2.3GHz|2.9GHz|2|3MB"_s, u"Intel|Core i7|2.0GHz||4|6MB"_s,
                             u"régi"_s};
    // The values have different part counts, and one has a single part; the box text matches none
    // of them, and conversion is off.
    ComponentEditorDialog dialog(processor, u"Intel Core i3 (régi)"_s, values, false, io);
    EXPECT_EQ(dialog.objectName(), u"TForm4"_s);
    EXPECT_EQ(dialog.windowTitle(), u"Processzor módosítása"_s);
    EXPECT_EQ(dialog.closeButton()->text(), u"Close"_s);
    QComboBox* maker = dialog.comboAt(0);
    QStringList items;
    for (int i = 0; i < maker->count(); ++i)
        items.append(maker->itemText(i));
    // The maker box lists the first part of each value. Both spellings of the maker stay as
    // separate items, and the single-part value gives its whole text.
    EXPECT_EQ(items, (QStringList{u"intel"_s, u"Intel"_s, u"régi"_s}));
    // A text of another part count: the first four boxes show their first item, no cores.
    EXPECT_EQ(maker->currentText(), u"intel"_s);
    EXPECT_EQ(dialog.coresBox()->value(), 0);
    EXPECT_EQ(dialog.comboAt(5)->currentText(), QString());
    // Every combo of the dialog drops down up to 16 items.
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        EXPECT_EQ(box->maxVisibleItems(), 16) << box->objectName().toStdString();

    maker->setEditText(u"INTEL"_s);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(maker, &out);
    // Focus-out snaps a text that matches list items without regard to case onto the list's
    // spelling; of the two equal items, the later one wins.
    EXPECT_EQ(maker->currentText(), u"Intel"_s); // the last of the equal items

    const editing::ComponentButton& storage = *editing::componentButton(u"merevlemez"_s);
    // An empty box text gives an entry list with no lines and a hidden entry group. The menu holds
    // three actions with a separator before the last.
    ComponentEditorDialog list(storage, QString(), valueList(u"merevlemez"_s), true, io);
    QStringList menu;
    for (QAction* action : list.entryMenu()->actions())
        menu.append(action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(menu, (QStringList{u"Új hozzáadása"_s, u"Kijelölt elem törlése"_s, u"-"_s, u"Minden elem törlése"_s}));
    EXPECT_EQ(list.entryList()->count(), 0);
    EXPECT_FALSE(list.entryGroup()->isVisibleTo(&list));
    EXPECT_EQ(list.comboAt(0)->objectName(), u"field0Box"_s);
}

// Pictures of two editors for a look by eye, when VARNOKA_SCREENSHOT_DIR names a directory.
TEST_F(ComponentEditorDialogTest, ProcessorAndStorageEditorsRender)
{
    // When the variable is unset, the images are still grabbed and checked but not written.
    const QString dir = qEnvironmentVariable("VARNOKA_SCREENSHOT_DIR");
    const std::pair<const char*, QString> shots[] = {
        {"processzor", shown(u"processzor"_s, true)},
        {"merevlemez", u"1000 GB SATA 5400rpm + 8 GB SSD"_s},
    };
    for (const auto& [field, text] : shots) {
        const editing::ComponentButton& button = *editing::componentButton(QString::fromUtf8(field));
        ComponentEditorDialog dialog(button, text, valueList(button.column), true, io);
        dialog.show();
        const QImage image = dialog.grab().toImage();
        EXPECT_FALSE(image.isNull());
        // A null image, or a width of 300 pixels or less, fails the test.
        EXPECT_GT(image.width(), 300);
        if (!dir.isEmpty())
            image.save(QDir(dir).filePath(u"editor_"_s + QString::fromUtf8(field) + u".png"_s));
    }
}

} // namespace
