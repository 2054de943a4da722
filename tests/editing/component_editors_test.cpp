/*
 * Tests the component editors in five parts. They check how a button's text prefills an editor's
 * fields, and how edited values are joined back into a stored record or, with conversion on, built
 * into readable text. They check how element editor captions lead back to their fields, which
 * choice lists each field gets, and how EntryList edits the lines of a multi-entry editor.
 * button() looks a component button up by field name, and parts() splits an expected record at its
 * delimiter so it can be compared with an editor's values. Saves and deletes in EntryList ask for
 * confirmation through ScriptedInteraction, whose transcript is checked.
 */
#include <gtest/gtest.h>

#include "editing/component_editors.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"

using namespace Qt::StringLiterals;
using editing::EditorKind;
using editing::Prefill;
using testing_support::ScriptedInteraction;

namespace {

const editing::ComponentButton& button(const char* field)
{
    const editing::ComponentButton* b = editing::componentButton(QString::fromUtf8(field));
    // An unknown field name throws, so a misspelt case fails the test instead of dereferencing
    // null.
    if (!b)
        throw std::invalid_argument(field);
    return *b;
}

QStringList parts(const char* record, char16_t delimiter = u'|')
{
    const QString s = QString::fromUtf8(record);
    return s.split(delimiter);
}

TEST(EditorPrefill, FillsOnlyWhenThePartCountFitsTheEditor)
{
    struct Case {
        const char* field;
        const char* text;
        bool conversionOn;
        Prefill::State state;
        const char* record; // the parts, joined by "|" (battery: "+")
    };
    // With conversion on, readable text is converted into parts; with it off, the text is taken as
    // a stored record and must split into exactly as many parts as the editor has fields. For
    // example, "Intel|Core i5|2.3GHz" gives 3 parts for the six processzor fields, which is a
    // Mismatch.
    const Case cases[] = {
        {"processzor", "Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)", true, Prefill::Filled,
         "Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB"},
        {"processzor", "Intel|Core i5|2.3GHz||2|3MB", false, Prefill::Filled, "Intel|Core i5|2.3GHz||2|3MB"},
        {"processzor", "Intel|Core i5|2.3GHz", false, Prefill::Mismatch, ""},
        {"processzor", "", true, Prefill::Empty, ""},
        {"kijelzo", "15.6\" FULL HD (1920x1080) LED matt", true, Prefill::Filled, "15.6\"|FULL HD|1920x1080|1|1|0|"},
        {"kijelzo", "14\"|FULL HD|1920x1080|1|1|0|IPS", false, Prefill::Filled, "14\"|FULL HD|1920x1080|1|1|0|IPS"},
        {"kijelzo", "14\"|FULL HD|1920x1080|1|1|0", false, Prefill::Mismatch, ""},
        {"memoria", "4GB DDR3 1600MHz", true, Prefill::Filled, "4GB|DDR3|1600MHz"},
        {"memoria", "4GB|DDR3", false, Prefill::Mismatch, ""},
        {"hdmi", ";HDMI", true, Prefill::Filled, "1|HDMI|1"},
        {"kartyaolvaso", "Nincs", true, Prefill::Filled, "0|Nincs|1"}, // unticked, "Nincs" as type
        {"hdmi", "1|HDMI|1|x", false, Prefill::Mismatch, ""},
        // The battery is never converted: its text is split at "+".
        {"akkumulator", "6 cellás+10 óra", true, Prefill::Filled, "6 cellás+10 óra"},
        {"akkumulator", "6 cellás|10 óra", false, Prefill::Mismatch, ""},
        {"akkumulator", "6 cellás", true, Prefill::Mismatch, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <" + c.text + "> conversion " + (c.conversionOn ? "on" : "off"));
        const Prefill p = editing::prefillRecord(button(c.field), QString::fromUtf8(c.text), c.conversionOn);
        EXPECT_EQ(p.state, c.state);
        if (c.state == Prefill::Filled) {
            // Battery records are split at '+', the others at '|'.
            EXPECT_EQ(p.parts, parts(c.record, std::string(c.field) == "akkumulator" ? u'+' : u'|'));
        }
    }
}

TEST(EditorPrefill, ListEditorsStartWithOneLinePerEntry)
{
    // Each converted entry is given a leading serial, 1, 2 and so on.
    EXPECT_EQ(editing::prefillEntries(button("merevlemez"), u"500 GB SATA 5400rpm + 128 GB SSD"_s, true),
              (QStringList{u"1|500 GB|SATA|5400rpm|1"_s, u"2|128 GB|SSD||1"_s}));
    // With conversion off, the stored text is split at '^' into its lines unchanged.
    EXPECT_EQ(editing::prefillEntries(button("merevlemez"), u"1|256 GB|SSD||1^2|1 TB|SATA||1"_s, false),
              (QStringList{u"1|256 GB|SSD||1"_s, u"2|1 TB|SATA||1"_s}));
    // "2 x USB 3.0" becomes a count of 2 in the last field, and an entry without a count gets 1.
    EXPECT_EQ(editing::prefillEntries(button("usb"), u"2 x USB 3.0 + USB 2.0"_s, true),
              (QStringList{u"1|1|USB 3.0|2"_s, u"2|1|USB 2.0|1"_s}));
    EXPECT_EQ(editing::prefillEntries(button("grafikus_kartya"), u""_s, true), QStringList{});
}

TEST(EditorPrefill, CoresThatAreNoNumberShowZero)
{
    // Text that is not a number and negative numbers both give 0.
    EXPECT_EQ(editing::coresValue(u"4"_s), 4);
    EXPECT_EQ(editing::coresValue(u"quad"_s), 0);
    EXPECT_EQ(editing::coresValue(u""_s), 0);
    EXPECT_EQ(editing::coresValue(u"-2"_s), 0);
}

TEST(EditorSave, SingleRecordEditorsTrimJoinAndBuildWhenConversionIsOn)
{
    struct Case {
        EditorKind kind;
        QStringList values;
        const char* stored;   // conversion off
        const char* readable; // conversion on
    };
    // The values are trimmed (see " Intel " and "3MB ") and joined with '|'; with conversion on,
    // the record is built into readable text.
    const Case cases[] = {
        {EditorKind::Processor, {u" Intel "_s, u"Core i5-2410M"_s, u"2.3GHz"_s, u"2.9GHz"_s, u"2"_s, u"3MB "_s},
         "Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB", "Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)"},
        {EditorKind::Display, {u"15.6\""_s, u"FULL HD"_s, u" 1920x1080"_s, u"1"_s, u"1"_s, u"0"_s, u""_s},
         "15.6\"|FULL HD|1920x1080|1|1|0|", "15.6\" FULL HD (1920x1080) LED matt"},
        {EditorKind::Memory, {u"4GB"_s, u" DDR3"_s, u"1600MHz"_s}, "4GB|DDR3|1600MHz", "4GB DDR3 1600MHz"},
        {EditorKind::Element, {u"1"_s, u"HDMI "_s, u"2"_s}, "1|HDMI|2", "2 x HDMI"},
        // A missing element reads as nothing.
        {EditorKind::Element, {u"0"_s, u"Nincs"_s, u"1"_s}, "0|Nincs|1", ""},
        // The battery hands back cells "+" runtime either way.
        {EditorKind::Battery, {u" 6 cellás"_s, u"4 óra "_s}, "6 cellás+4 óra", "6 cellás+4 óra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const components::BuildResult off = editing::composeRecord(c.kind, c.values, false);
        EXPECT_TRUE(off.ok());
        EXPECT_EQ(off.text, QString::fromUtf8(c.stored));
        const components::BuildResult on = editing::composeRecord(c.kind, c.values, true);
        EXPECT_TRUE(on.ok()) << on.error.toStdString();
        EXPECT_EQ(on.text, QString::fromUtf8(c.readable));
    }
    // A count that is no number cannot be built: nothing is handed back.
    const components::BuildResult bad = editing::composeRecord(EditorKind::Element, {u"1"_s, u"HDMI"_s, u"two"_s}, true);
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.text.isEmpty());
}

TEST(EditorSave, ListEditorsJoinTheLinesAndBuildWhenConversionIsOn)
{
    struct Case {
        EditorKind kind;
        QStringList lines;
        const char* readable;
    };
    const Case cases[] = {
        {EditorKind::Storage, {u"1|500 GB|SATA|5400rpm|1"_s, u"2|128 GB|SSD||1"_s}, "500 GB SATA 5400rpm + 128 GB SSD"},
        {EditorKind::GraphicsCard, {u"1|Intel|HD Graphics 4600||||1"_s, u"2|nVidia|Geforce GT 740M|2GB|DDR3||1"_s},
         "Intel HD Graphics 4600 + nVidia Geforce GT 740M 2GB DDR3"},
        {EditorKind::Numbered, {u"1|1|USB 3.0|2"_s, u"2|1|USB 2.0|1"_s}, "2 x USB 3.0 + USB 2.0"},
        {EditorKind::Storage, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readable);
        // With conversion off, the lines are only joined with '^'.
        EXPECT_EQ(editing::composeEntries(c.kind, c.lines, false).text, c.lines.join(u'^'));
        const components::BuildResult on = editing::composeEntries(c.kind, c.lines, true);
        EXPECT_TRUE(on.ok()) << on.error.toStdString();
        EXPECT_EQ(on.text, QString::fromUtf8(c.readable));
    }
    // A last field of "x" cannot be built, so the storage entries are refused.
    EXPECT_FALSE(editing::composeEntries(EditorKind::Storage, {u"1|500 GB|SATA||x"_s}, true).ok());
}

TEST(ElementEditorField, ComesFromTheCaption)
{
    struct Case {
        const char* caption;
        const char* type;
    };
    // The type is the text inside the closing parentheses; a caption with no parentheses, or one
    // that is never closed, gives an empty type.
    const Case cases[] = {
        {"Elem módosítása (e-sata)", "e-sata"},
        {"Elem módosítása (item)", "item"},
        {"Elem módosítása ()", ""},
        {"Elem módosítása", ""},
        {"Elem módosítása (hdmi", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::GetType(QString::fromUtf8(c.caption)), QString::fromUtf8(c.type)) << c.caption;

    // Every element and numbered button's caption leads its editor back to its field.
    int elementEditors = 0;
    for (const editing::ComponentButton& b : editing::componentButtons()) {
        if (b.kind != EditorKind::Element && b.kind != EditorKind::Numbered)
            continue;
        ++elementEditors;
        const QString caption = editing::editorCaption(b.kind, b.captionName);
        EXPECT_EQ(editing::elementTarget(b.kind, editing::GetType(caption)), b.field) << caption.toStdString();
    }
    // Sixteen buttons are of kind Element or Numbered.
    EXPECT_EQ(elementEditors, 16);
    EXPECT_EQ(editing::editorCaption(EditorKind::Element, u"3g"_s), u"Elem módosítása (3g)"_s);
    // A field of the other kind gives an empty target, and so does a type spelt in a different
    // case.
    EXPECT_EQ(editing::elementTarget(EditorKind::Element, u"usb"_s), QString());
    EXPECT_EQ(editing::elementTarget(EditorKind::Numbered, u"hdmi"_s), QString());
    EXPECT_EQ(editing::elementTarget(EditorKind::Element, u"HDMI"_s), QString());
}

TEST(EditorLists, PartKFeedsFieldKAndShortValuesCountAsEmpty)
{
    // Part k of every record feeds list k. A record without '|' lands whole in list 0, and a
    // record too short for part k gives "" there. Repeated values appear once, so the three "1"
    // parts leave one "1".
    const QList<QStringList> storage = editing::editorLists(
        EditorKind::Storage,
        {u"1|500 GB|SATA|5400rpm|1^2|128 GB|SSD||1"_s, u"1|500 GB|SATA|7200rpm|1"_s, u"régi szöveg"_s});
    ASSERT_EQ(storage.size(), 5);
    EXPECT_EQ(storage[0], (QStringList{u"1"_s, u"2"_s, u"régi szöveg"_s}));
    EXPECT_EQ(storage[1], (QStringList{u""_s, u"128 GB"_s, u"500 GB"_s}));
    EXPECT_EQ(storage[3], (QStringList{u""_s, u"5400rpm"_s, u"7200rpm"_s}));

    const QList<QStringList> processor =
        editing::editorLists(EditorKind::Processor, {u"intel|Core i5|2.3GHz|2.9GHz|2|3MB"_s, u"Intel|Core i7"_s,
                                                     u"AMD|A6|1.4GHz||2|"_s});
    // Values are sorted ignoring case, and values that differ only in case are both kept.
    EXPECT_EQ(processor[0], (QStringList{u"AMD"_s, u"intel"_s, u"Intel"_s}));
    EXPECT_TRUE(processor[4].isEmpty()); // the cores have no list
    EXPECT_EQ(processor[5], (QStringList{u""_s, u"3MB"_s}));

    const QList<QStringList> element = editing::editorLists(EditorKind::Element, {u"1|HDMI|1"_s, u"0||0"_s});
    EXPECT_TRUE(element[0].isEmpty()); // the check box
    EXPECT_EQ(element[1], (QStringList{u""_s, u"HDMI"_s}));

    // Here the battery records are split at '|', and "4 cellás" has no second part, which gives
    // the "".
    const QList<QStringList> battery = editing::editorLists(EditorKind::Battery, {u"6 cellás|5 óra"_s, u"4 cellás"_s});
    EXPECT_EQ(battery[0], (QStringList{u"4 cellás"_s, u"6 cellás"_s}));
    EXPECT_EQ(battery[1], (QStringList{u""_s, u"5 óra"_s}));
}

TEST(EntryListEditing, NewEntriesGoLastAndSelectedLinesAreReplaced)
{
    ScriptedInteraction io;
    editing::EntryList list(EditorKind::Storage);
    // Setting lines selects the first one and shows its fields in the group.
    list.setLines({u"1|500 GB|SATA|5400rpm|1"_s, u"2|128 GB|SSD||1"_s});
    EXPECT_EQ(list.selected(), 0);
    EXPECT_TRUE(list.groupVisible());
    EXPECT_EQ(list.groupCaption(), u" 1 . Merevlemez adatai: "_s);
    EXPECT_EQ(list.groupValues(), parts("1|500 GB|SATA|5400rpm|1"));

    // A new entry takes the next serial, here the two lines plus one, and leaves the other fields
    // empty.
    list.startNew();
    EXPECT_EQ(list.groupCaption(), u" 3 . Merevlemez adatai:  (NEW)"_s);
    EXPECT_EQ(list.groupValues(), parts("3||||"));
    io.answerConfirm(true);
    list.saveEntry({u"3"_s, u" 1 TB"_s, u"SATA"_s, u""_s, u"1"_s}, io);
    // The saved values are joined as given, so the leading space of " 1 TB" stays, and the group
    // is hidden after the save.
    EXPECT_EQ(list.lines().last(), u"3| 1 TB|SATA||1"_s); // entries are not trimmed
    EXPECT_FALSE(list.groupVisible());

    // Starting a new entry and then picking a line edits that line.
    list.startNew();
    list.select(1);
    EXPECT_EQ(list.groupCaption(), u" 2 . Merevlemez adatai: "_s);
    io.answerConfirm(true);
    list.saveEntry({u"2"_s, u"256 GB"_s, u"SSD"_s, u""_s, u"1"_s}, io);
    EXPECT_EQ(list.lines(),
              (QStringList{u"1|500 GB|SATA|5400rpm|1"_s, u"2|256 GB|SSD||1"_s, u"3| 1 TB|SATA||1"_s}));

    // No keeps everything.
    list.select(0);
    // Answering No leaves the lines unchanged and keeps the group open.
    io.answerConfirm(false);
    list.saveEntry({u"1"_s, u"x"_s, u""_s, u""_s, u""_s}, io);
    EXPECT_EQ(list.lines().first(), u"1|500 GB|SATA|5400rpm|1"_s);
    EXPECT_TRUE(list.groupVisible());
    // Every save asks the same question, three times in all.
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Save?"_s, u"confirm: Save?"_s, u"confirm: Save?"_s}));
}

TEST(EntryListEditing, DeletingAsksAndNeedsASelection)
{
    ScriptedInteraction io;
    editing::EntryList list(EditorKind::GraphicsCard);
    list.setLines({u"1|Intel|HD||||1"_s, u"2|AMD|R7||||1"_s});
    io.answerConfirm(false);
    // Answering No keeps both lines.
    list.deleteSelected(io);
    EXPECT_EQ(list.lines().size(), 2);
    io.answerConfirm(true);
    list.deleteSelected(io);
    EXPECT_EQ(list.lines(), QStringList{u"2|AMD|R7||||1"_s});
    // After a delete nothing is selected and the group is hidden.
    EXPECT_EQ(list.selected(), -1);
    EXPECT_FALSE(list.groupVisible());
    list.deleteSelected(io); // nothing selected: not even asked
    EXPECT_EQ(io.transcript(),
              (QStringList{u"confirm: Delete Selected Item?"_s, u"confirm: Delete Selected Item?"_s}));

    io.answerConfirm(true);
    list.deleteAll(io);
    EXPECT_TRUE(list.lines().isEmpty());
    EXPECT_EQ(io.transcript().last(), u"confirm: Delete All Items?"_s);
    // Each delete confirmation is also recorded as destructive.
    EXPECT_EQ(io.destructiveQuestions(),
              (QStringList{u"Delete Selected Item?"_s, u"Delete Selected Item?"_s, u"Delete All Items?"_s}));

    list.startNew();
    // The graphics card caption has no space before the '.', unlike the storage caption.
    EXPECT_EQ(list.groupCaption(), u" 1. Grafikus kártya (NEW)"_s);
    EXPECT_EQ(list.groupValues(), parts("1||||||"));
}

TEST(EntryListEditing, NumberedCaptionsNameTheFieldAndOddSerialsStillCount)
{
    editing::EntryList list(EditorKind::Numbered, u"usb"_s);
    // A serial that is not a number still counts as a line, so the next serial is 3.
    list.setLines({u"1|1|USB 3.0|2"_s, u"x|0|USB 2.0|1"_s});
    EXPECT_EQ(list.groupCaption(), u" 1. usb "_s);
    list.startNew();
    EXPECT_EQ(list.groupCaption(), u" 3. usb (NEW)"_s);
    // A new numbered entry holds its serial, an unticked 0 and two empty fields.
    EXPECT_EQ(list.groupValues(), parts("3|0||")); // the check box unticked
    // The editor shows the missing fourth field of a three-part line as empty.
    list.setLines({u"1|1|USB 3.0"_s});             // a short line shows empty fields
    EXPECT_EQ(list.groupValues(), parts("1|1|USB 3.0|"));
}

} // namespace
