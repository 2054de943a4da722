/*
 * Tests the record window from end to end. Each test reloads the demo catalogue, starts the main
 * window as a user would, and opens a record window through a toolbar action or a grid
 * double-click. A DialogAnswer callback drives the window while it runs modal. Results are read
 * back from the product row, its side tables, the rows filed under the negative temporary id, and
 * the messages and questions ScriptedInteraction recorded. RecordWindowFieldsTest instead builds
 * an Add window directly on the main window's editing state, once the value lists have loaded, so
 * each field exit rule can be tested on its own. Its type and typeEdit helpers set a text and then
 * call the field-left handler.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "components/component_records.h"
#include "categories/ui/related_categories_windows.h"
#include "editing/serial_numbers.h"
#include "editing/side_records.h"
#include "editing/ui/component_editor_dialog.h"
#include "editing/ui/record_window.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/command_groups.h"
#include "productlist/ui/main_window.h"
#include "productlist/ui/record_group.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using editing::RecordWindow;
using productlist::MainWindow;
using testing_support::ScriptedInteraction;

namespace {

using WindowAnswer = testing_support::DialogAnswer<RecordWindow>;
using EditorAnswer = testing_support::DialogAnswer<editing::ComponentEditorDialog>;

// Tables a product's rows may wait in under the temporary id, with the id column.
const QList<std::pair<QString, QString>> productTables{
    {u"product_categories"_s, u"prod_cat_product_id"_s}, {u"extra_jellemzo"_s, u"ex_product_id"_s},
    {u"modules"_s, u"mod_product_id"_s},                  {u"modules_hu"_s, u"mod_product_id"_s},
    {u"modules_sk"_s, u"mod_product_id"_s},               {u"modules_cz"_s, u"mod_product_id"_s},
    {u"product_custom_fields"_s, u"pcf_product_id"_s},    {u"product_blogs"_s, u"prod_blog_product_id"_s},
    {u"jellemzok"_s, u"jell_gep_id"_s},                   {u"related_products"_s, u"rel_product_id"_s},
    {u"parameters"_s, u"param_product_id"_s},             {u"related_categories"_s, u"rel_product_id"_s},
};

// The demo catalogue in the main window, as a user starts the program.
class RecordWindowTest : public testing_support::DatabaseSuite<RecordWindowTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // The shared app state is reset so that a unique id or flags from an earlier test cannot
        // carry over into this one.
        shell::appState() = shell::AppState{};
        QStringList tables{u"laptop_adatbazis"_s, u"a_betu"_s, u"b_betu"_s, u"categories"_s,
                           u"category_implications"_s, u"exchange_rates"_s, u"exclusion_warehouse"_s,
                           u"fieldnames"_s, u"fix_arak"_s, u"laptop_adatbazis_forditasok"_s, u"laptop_description"_s,
                           u"nagyraktarak"_s, u"product_adatlap"_s, u"product_raktaron"_s, u"product_valuta"_s,
                           u"profit_margins"_s, u"taxes"_s};
        // The tables that may hold rows under a temporary id are truncated too, so the counts over
        // them start from the demo data alone.
        for (const auto& [table, column] : productTables)
            tables.append(table);
        db->truncate(tables);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s)));
        // server.conf is written into the temporary directory from the suite's settings, so that
        // startUp connects to the test database.
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        ASSERT_TRUE(window->startUpCompleted());
        // Start-up messages are cleared so that they do not count against the test's transcript
        // checks.
        io.clear();
    }

    QAction* toolButton(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    int rowOf(const QString& id)
    {
        for (int r = 0; r < window->model()->rowCount(); ++r) {
            if (window->model()->text(r, u"id"_s) == id)
                return r;
        }
        // -1 when no listed row carries the id.
        return -1;
    }
    void selectProduct(const QString& id) { window->grid()->selectRow(rowOf(id)); }
    QString transcript() const { return io.transcript().join(u'\n'); }
    // The serial a new product gets now.
    QString nextSerial() { return editing::GetNextSorszam(db->connection(), io).value_or(u"?"_s); }
    // The highest id, taken as the product that a test has just saved.
    static QString lastId() { return db->scalar(u"SELECT MAX(id) FROM laptop_adatbazis;"_s); }

    // Types into a box and leaves it, as a user does.
    static void type(RecordWindow& w, const QString& field, const QString& text)
    {
        QComboBox* box = w.controls().box(field);
        box->setEditText(text);
        // setEditText alone does not run the exit rules; fieldLeft runs them, as leaving the box
        // would.
        w.exits().fieldLeft(box);
    }
    static void typeEdit(RecordWindow& w, QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        w.exits().fieldLeft(edit);
    }
    static void chooseLevel(RecordWindow& w, int level, const QString& name)
    {
        QComboBox* box = w.controls().levelBox(level);
        // An unknown name gives index -1, which leaves the box with no current item. levelChanged
        // is called by hand so that the next level fills as it would after a user's choice.
        box->setCurrentIndex(box->findText(name));
        w.categoryLevels().levelChanged(level);
    }

    QTemporaryDir dir;
    ScriptedInteraction io;
    std::unique_ptr<MainWindow> window;
    QString temp; // the temporary id of the product the window is entering
};

TEST_F(RecordWindowTest, Add_FromScratchThroughTheEditorsSavesEveryRowAndTheGridShowsIt)
{
    const int before = db->count(u"laptop_adatbazis"_s);
    // The serial is read before the window opens; the Add window must show it, and the saved row
    // must carry it.
    const QString serial = nextSerial();
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            shown = true;
            temp = w.controls().idLabel->text();
            EXPECT_EQ(temp, QString::number(shell::appState().unique_id));
            EXPECT_LT(temp.toInt(), -100000); // never one of the ids drawn at random by earlier versions
            // Rows a sub-record editor files for the new product meanwhile.
            db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'c', 1, 't', 0, "_s + temp + u");"_s);
            // Rows filed under the temporary id must move to the new id on save, which the
            // modules_hu and related_categories counts below check.
            db->exec(u"INSERT INTO related_categories VALUES (NULL, "_s + temp + u", 0, 7, 0, 'Gamer laptop');"_s);
            EXPECT_EQ(w.windowTitle(), u"Record Details [Add]"_s);
            EXPECT_EQ(w.controls().edit(u"sorszam"_s)->text(), serial);
            EXPECT_EQ(w.controls().box(u"status"_s)->currentText(), u"elérhetõ"_s);
            EXPECT_FALSE(w.controls().check(u"adatlap"_s)->isChecked());
            EXPECT_FALSE(w.controls().button(u"fix"_s)->isEnabled());
            EXPECT_FALSE(w.controls().saleRadio->isEnabled());
            {
                // The processor editor is answered by setting maker and model and saving; after it
                // closes, the window counts as modified.
                EditorAnswer editor([](editing::ComponentEditorDialog& d) {
                    d.comboAt(0)->setEditText(u"Intel"_s);
                    d.comboAt(1)->setEditText(u"Core i5-8250U"_s);
                    d.saveRecord();
                });
                w.actions().modify(u"processzor"_s);
            }
            EXPECT_TRUE(w.modified());
            type(w, u"gyarto"_s, u"lenovo"_s); // snaps to the list's spelling
            EXPECT_EQ(w.controls().box(u"gyarto"_s)->currentText(), u"Lenovo"_s);
            type(w, u"nev"_s, u"ThinkPad T480"_s);
            type(w, u"nagyraktar"_s, u"ATC|3"_s);
            type(w, u"kulonlegessegek"_s, u"Háttérvilágítású billentyűzet"_s);
            typeEdit(w, w.controls().edit(u"netto_darabar"_s), u"700"_s);
            // A decimal comma is normalised, so 699,5 is stored as 699.5, and the space in 279 990
            // is dropped, giving 279990.
            typeEdit(w, w.controls().edit(u"uj_netto_darabar"_s), u"699,5"_s);
            typeEdit(w, w.controls().siteEdit(u"fix_ar"_s, 0), u"279 990"_s);
            w.controls().check(u"raktaron"_s)->click();
            // The three levels stand for categories 1, 20 and 39, which the product_categories
            // check below expects.
            chooseLevel(w, 0, u"Laptop"_s);
            chooseLevel(w, 1, u"Lenovo Laptop"_s);
            chooseLevel(w, 2, u"Lenovo ThinkPad"_s);
            // The data-sheet box is unticked, so save asks whether to tick it; the Yes makes the
            // product_adatlap value 1.
            io.answerConfirm(true); // tick the data-sheet flag
            w.controls().button(u"save"_s)->click();
        });
        toolButton("addButton")->trigger();
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), before + 1);
    const QString id = lastId();
    // The processor is stored in its pipe form with empty parts. published is 1 because ticking in
    // stock locks Published on, as the Edit test shows.
    EXPECT_EQ(db->rows(u"SELECT sorszam, gyarto, nev, processzor, nagyraktar, netto_darabar, uj_netto_darabar, "
                       u"published, `status` FROM laptop_adatbazis WHERE id="_s + id + u";"_s),
              serial + u"|Lenovo|ThinkPad T480|Intel|Core i5-8250U|||1||ATC|3|700|699.5|1|elérhetõ"_s)
        << transcript().toStdString();
    EXPECT_EQ(db->rows(u"SELECT fix_ar_hu FROM fix_arak WHERE fix_product_id="_s + id + u";"_s), u"279990"_s);
    // The EUR currency follows the supplier ATC|3; the HU price test sees the same valuta after
    // choosing that supplier.
    EXPECT_EQ(db->rows(u"SELECT prod_val_valuta FROM product_valuta WHERE prod_val_product_id="_s + id + u";"_s),
              u"EUR"_s);
    EXPECT_EQ(db->rows(u"SELECT pa_adatlap FROM product_adatlap WHERE pa_product_id="_s + id + u";"_s), u"1"_s);
    EXPECT_EQ(db->count(u"a_betu"_s, u"a_product_id="_s + id), 1);
    EXPECT_EQ(db->count(u"product_raktaron"_s, u"prod_rak_product_id="_s + id), 1);
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id="_s + id + u" AND prod_cat_category_id IN (1, 20, 39)"_s), 3);
    EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id="_s + id), 1);
    EXPECT_EQ(db->count(u"related_categories"_s, u"rel_product_id="_s + id), 1);
    EXPECT_TRUE(io.transcript().contains(
        u"confirm: Nincs bepipálva az adatlap kapcsoló. Nem lehet, hogy csak elfelejtetted bekapcsolni... Bekapcsoljam?"_s));
    // The FIX association is reported on save, even though the fix button stays disabled while the
    // product has a temporary id.
    EXPECT_TRUE(io.transcript().contains(u"message: Association FIX Completed"_s)) << transcript().toStdString();
    // Back in the grid, the new product is listed; a click shows its price.
    const int row = rowOf(id);
    ASSERT_GE(row, 0);
    // Clicking column 1 of the new row runs the main window's row click. The label must show
    // exactly the text that RowClicked computes for the hu site, ending in the fixed price.
    const QRect cell = window->grid()->visualRect(window->model()->index(row, 1));
    QTest::mouseClick(window->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    model::LiveCatalogueReader reader(db->connection(), io);
    const QString price = pricing::RowClicked(reader, id, u"hu"_s);
    EXPECT_TRUE(price.endsWith(u" / 279 990 Ft"_s)) << price.toStdString();
    EXPECT_EQ(window->findChild<QLabel*>(u"priceLabel"_s)->text(), price);
}

TEST_F(RecordWindowTest, Edit_ShowsTheProductReadableAndSavesChangesWithAFixedPriceRowItDidNotHave)
{
    // Product 1 starts without a fixed-price row, so saving must insert one rather than update
    // one.
    ASSERT_EQ(db->count(u"fix_arak"_s, u"fix_product_id=1"_s), 0);
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            shown = true;
            EXPECT_EQ(w.windowTitle(), u"Record Details [Edit]"_s);
            EXPECT_EQ(w.controls().idLabel->text(), u"1"_s);
            const QString stored = db->scalar(u"SELECT processzor FROM laptop_adatbazis WHERE id=1;"_s);
            // The box shows the readable build of the stored processor text, not the raw text.
            EXPECT_EQ(w.controls().box(u"processzor"_s)->currentText(), components::Build_Processzor(stored).text);
            // In stock: "Published" ticked and locked; the categories as assigned.
            EXPECT_TRUE(w.controls().check(u"publish"_s)->isChecked());
            EXPECT_FALSE(w.controls().check(u"publish"_s)->isEnabled());
            EXPECT_EQ(w.controls().levelBox(0)->currentText(), u"Laptop"_s);
            EXPECT_EQ(w.controls().levelBox(1)->currentText(), u"Lenovo Laptop"_s);
            EXPECT_EQ(w.controls().levelBox(2)->currentText(), u"Lenovo ThinkPad"_s);
            EXPECT_TRUE(w.controls().button(u"fix"_s)->isEnabled());
            // Rows counted on the buttons; red from one row up.
            EXPECT_EQ(w.controls().button(u"modules"_s)->text(), u"Modules (3)"_s);
            // One row or more turns the button red; Blogs with 0 rows does not turn red.
            EXPECT_EQ(w.controls().button(u"modules"_s)->palette().color(QPalette::Button), QColor(255, 0, 0));
            EXPECT_EQ(w.controls().button(u"blogs"_s)->text(), u"Blogs (0)"_s);
            EXPECT_NE(w.controls().button(u"blogs"_s)->palette().color(QPalette::Button), QColor(255, 0, 0));
            EXPECT_FALSE(w.controls().priceLabel->text().isEmpty());
            // Unticking in stock unlocks Published and, as checked after save, removes the
            // product_raktaron row.
            w.controls().check(u"raktaron"_s)->click();
            EXPECT_TRUE(w.controls().check(u"publish"_s)->isEnabled());
            // Site 2 is the third site, so the new row reads 0|0|9999, with the hu and sk prices
            // at zero.
            typeEdit(w, w.controls().siteEdit(u"fix_ar"_s, 2), u"9 999"_s);
            w.controls().button(u"save"_s)->click();
        });
        selectProduct(u"1"_s);
        Q_EMIT window->grid()->doubleClicked(window->grid()->currentIndex());
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(db->rows(u"SELECT fix_ar_hu, fix_ar_sk, fix_ar_cz FROM fix_arak WHERE fix_product_id=1;"_s), u"0|0|9999"_s);
    EXPECT_EQ(db->count(u"product_raktaron"_s, u"prod_rak_product_id=1"_s), 0);
    EXPECT_EQ(db->count(u"a_betu"_s, u"a_product_id=1"_s), 1);
    // The stored records come back unchanged through the readable form.
    EXPECT_EQ(db->scalar(u"SELECT processzor FROM laptop_adatbazis WHERE id=1;"_s),
              u"Intel|Core i5-4300U|1.9GHz|2.9GHz|2|3MB"_s);
    // After the window closes, the grid keeps product 1 as its current row.
    EXPECT_EQ(window->grid()->currentIndex().row(), rowOf(u"1"_s));
}

TEST_F(RecordWindowTest, Clone_CopiesTheSideRowsUnderANewSerialWithoutColouringTheCounts)
{
    const QString serial = nextSerial();
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            shown = true;
            EXPECT_EQ(w.windowTitle(), u"Record Details [Add]"_s);
            EXPECT_EQ(w.controls().idLabel->text(), QString::number(shell::appState().unique_id));
            EXPECT_EQ(w.controls().edit(u"sorszam"_s)->text(), serial);
            // The copied rows are counted on the buttons but not coloured red, unlike the Edit
            // window, where one row is enough.
            EXPECT_EQ(w.controls().button(u"modules"_s)->text(), u"Modules (3)"_s);
            EXPECT_NE(w.controls().button(u"modules"_s)->palette().color(QPalette::Button), QColor(255, 0, 0));
            EXPECT_EQ(w.controls().button(u"parameters"_s)->text(), u"Parameters (0)"_s);
            EXPECT_EQ(w.controls().levelBox(2)->currentText(), u"Lenovo ThinkPad"_s);
            // The clone is a new product with its own temporary id, so the fix button stays
            // disabled just as it does for Add.
            EXPECT_FALSE(w.controls().button(u"fix"_s)->isEnabled()); // no FIX for a product not saved yet
            w.controls().button(u"save"_s)->click();
        });
        selectProduct(u"1"_s);
        toolButton("cloneButton")->trigger();
    }
    ASSERT_TRUE(shown);
    const QString id = lastId();
    // The name is copied from product 1, while the serial is the next new one.
    EXPECT_EQ(db->rows(u"SELECT sorszam, nev FROM laptop_adatbazis WHERE id="_s + id + u";"_s), serial + u"|ThinkPad T440s"_s);
    EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id="_s + id), 1);
    EXPECT_EQ(db->count(u"modules_sk"_s, u"mod_product_id="_s + id), 1);
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id="_s + id + u" AND prod_cat_category_id IN (1, 20, 39)"_s), 3);
    // The source product keeps its own module row; the clone gets a copy.
    EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id=1"_s), 1);
    // No table keeps any row under a negative id, so every copied row was moved to the new id.
    for (const auto& [table, column] : productTables)
        EXPECT_EQ(db->count(table, column + u"<0"_s), 0) << table.toStdString();
}

TEST_F(RecordWindowTest, CloseWithoutSaving_ANewProductLeavesNothingUnderItsTemporaryId)
{
    const int before = db->count(u"laptop_adatbazis"_s);
    const struct {
        bool modify;
        std::optional<bool> saveAnswer; // the "save them?" question
    } cases[] = {{false, std::nullopt}, {true, false}};
    QStringList temporaryIds;
    for (const auto& c : cases) {
        io.clear();
        {
            WindowAnswer answer([&](RecordWindow& w) {
                temp = w.controls().idLabel->text();
                // What the sub-record editors would file meanwhile.
                db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, "_s + temp + u", 1);"_s);
                db->exec(u"INSERT INTO modules_cz VALUES (NULL, 'top', 'c', 1, 't', 0, "_s + temp + u");"_s);
                db->exec(u"INSERT INTO jellemzok VALUES (NULL, "_s + temp + u", 'all', 0, 0, 't', 'v');"_s);
                db->exec(u"INSERT INTO parameters VALUES (NULL, "_s + temp + u", 0, 'k', 'v');"_s);
                // These rows stand in for what sub-record editors would file under the temporary
                // id while the window is open.
                db->exec(u"INSERT INTO related_categories VALUES (NULL, "_s + temp + u", 0, 7, 0, 'n');"_s);
                if (c.modify)
                    w.controls().check(u"publish"_s)->click();
                if (c.saveAnswer)
                    io.answerConfirm(*c.saveAnswer);
                w.controls().button(u"close"_s)->click();
            });
            toolButton("addButton")->trigger();
        }
        EXPECT_EQ(io.transcript().filter(u"confirm: You made mofifications, do you want to save them?"_s).size(),
                  c.modify ? 1 : 0);
        // Every product table must be empty for the temporary id, including those the case did not
        // write to.
        for (const auto& [table, column] : productTables)
            EXPECT_EQ(db->count(table, column + u"="_s + temp), 0) << table.toStdString();
        temporaryIds.append(temp);
    }
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), before);
    // Each new product has an id of its own, held only while its window is open.
    EXPECT_NE(temporaryIds.at(0), temporaryIds.at(1));
    // No hold remains, so each window released its temporary id when it closed.
    EXPECT_EQ(db->count(u"temporary_ids"_s), 0);
}

TEST_F(RecordWindowTest, EscapeAsksAsCloseWithoutSavingWhenAnythingWasTyped)
{
    const QString question = u"confirm: You made mofifications, do you want to save them?"_s;
    const QString product = u"SELECT nev, uj_netto_darabar FROM laptop_adatbazis WHERE id=1;"_s;
    const QString before = db->rows(product);
    // Each change stays in the focused widget without a fieldLeft call. Escape alone must notice
    // it, and saveAnswer is queued only where the question is expected.
    const struct {
        const char* what;
        std::function<void(RecordWindow&)> change; // typed into the focused box, not yet left
        std::optional<bool> saveAnswer;             // nullopt: not asked
        bool saved;
    } cases[] = {
        {"nothing typed", [](RecordWindow& w) { w.controls().edit(u"uj_netto_darabar"_s)->setFocus(); }, std::nullopt, false},
        {"a price typed, not saved", [](RecordWindow& w) {
             QLineEdit* price = w.controls().edit(u"uj_netto_darabar"_s);
             price->setFocus();
             QTest::keyClicks(price, u"5"_s);
         }, false, false},
        {"a category chosen, not saved", [](RecordWindow& w) {
             w.controls().levelBox(0)->setFocus();
             chooseLevel(w, 0, u"Tablet"_s);
         }, false, false},
        {"a name typed, saved", [](RecordWindow& w) {
             QComboBox* name = w.controls().box(u"nev"_s);
             name->setFocus();
             name->lineEdit()->selectAll();
             QTest::keyClicks(name->lineEdit(), u"ThinkPad X1"_s);
             w.controls().edit(u"uj_netto_darabar"_s)->setFocus(); // Escape from a price box
         }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        io.clear();
        bool closed = false;
        {
            WindowAnswer answer([&](RecordWindow& w) {
                // The window is made active so that focus and key events reach its widgets.
                QApplication::setActiveWindow(&w);
                c.change(w);
                if (c.saveAnswer)
                    io.answerConfirm(*c.saveAnswer);
                // Escape goes to whatever widget has focus. In the saved case that is the price
                // box, not the name box that was typed into.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                // Visibility is read inside the callback, right after Escape has been handled.
                closed = !w.isVisible();
            });
            selectProduct(u"1"_s);
            toolButton("editButton")->trigger();
        }
        EXPECT_TRUE(closed);
        // The question is asked only when something changed; the untouched case closes at once.
        EXPECT_EQ(io.transcript().filter(question).size(), c.saveAnswer ? 1 : 0) << transcript().toStdString();
        EXPECT_TRUE(io.allAnswersUsed());
        if (c.saved)
            EXPECT_EQ(db->scalar(u"SELECT nev FROM laptop_adatbazis WHERE id=1;"_s), u"ThinkPad X1"_s);
        else
            EXPECT_EQ(db->rows(product), before);
    }
}

TEST_F(RecordWindowTest, TheWindowFitsTheScreenAndSaveAndCloseStayInView)
{
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            shown = true;
            const QRect screen = w.screen()->availableGeometry();
            EXPECT_LE(w.frameGeometry().width(), screen.width());
            EXPECT_LE(w.frameGeometry().height(), screen.height());
            // The design is larger than the test screen: the window takes what there is.
            EXPECT_GE(w.width(), screen.width() * 9 / 10);
            // On an available area of 1920 by 1040, for example, the window must be at least 1728
            // wide (1920*9/10) and 884 high (1040*85/100).
            EXPECT_GE(w.height(), screen.height() * 85 / 100);
            // What does not fit scrolls; the two buttons are outside the scrolled part.
            QScrollArea* scroll = w.controls().scrollArea;
            // The content is taller than the viewport, so scrolling is needed. That makes the
            // check that both buttons stay in view meaningful.
            EXPECT_GT(scroll->widget()->height(), scroll->viewport()->height());
            for (const char* name : {"save", "close"}) {
                QPushButton* button = w.controls().button(QString::fromLatin1(name));
                EXPECT_FALSE(scroll->isAncestorOf(button)) << name;
                EXPECT_TRUE(button->isVisible()) << name;
                // The button's rectangle, mapped into window coordinates, must lie wholly inside
                // the window.
                EXPECT_TRUE(w.rect().contains(QRect(button->mapTo(&w, QPoint(0, 0)), button->size()))) << name;
            }
            w.controls().button(u"close"_s)->click();
        });
        selectProduct(u"1"_s);
        toolButton("editButton")->trigger();
    }
    EXPECT_TRUE(shown);
}

TEST_F(RecordWindowTest, ComponentBoxesShowTheStartOfALongText)
{
    const QString longText = u"Intel Core i7-4710HQ (4 x 2.5GHz, 3.5GHz Turbo, 6MB Cache) with a long tail"_s;
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            shown = true;
            QComboBox* processor = w.controls().box(u"processzor"_s);
            // This is a precondition: if the text fitted, a cursor at position 0 would prove
            // nothing.
            ASSERT_GT(processor->fontMetrics().horizontalAdvance(processor->currentText()),
                      processor->lineEdit()->width()); // it does not fit
            // Opened, and after a text was typed or picked from the list and the box left.
            EXPECT_EQ(processor->lineEdit()->cursorPosition(), 0);
            type(w, u"kijelzo"_s, longText);
            EXPECT_EQ(w.controls().box(u"kijelzo"_s)->lineEdit()->cursorPosition(), 0);
            QComboBox* memory = w.controls().box(u"memoria"_s);
            // The last list item is picked and the box is left, the other way a text reaches a box
            // besides typing.
            memory->setCurrentIndex(memory->count() - 1);
            w.exits().fieldLeft(memory);
            EXPECT_EQ(memory->lineEdit()->cursorPosition(), 0);
            w.controls().button(u"close"_s)->click();
        });
        selectProduct(u"1"_s);
        toolButton("editButton")->trigger();
    }
    EXPECT_TRUE(shown);
}

TEST_F(RecordWindowTest, ARecordThatDoesNotBuildOpensWithItsRawText)
{
    const QString raw = u"15,6 col régi szöveg"_s; // a legacy free text
    // A precondition that the display builder refuses this text.
    ASSERT_FALSE(components::Build_Kijelzo(raw).ok());
    // usb is set to a value of separators only as well; the window must still open, with kijelzo
    // showing its raw text.
    db->exec(u"UPDATE laptop_adatbazis SET kijelzo='"_s + raw + u"', usb='^^' WHERE id=2;"_s);
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            shown = true;
            EXPECT_EQ(w.controls().box(u"kijelzo"_s)->currentText(), raw);
            w.controls().button(u"close"_s)->click();
        });
        selectProduct(u"2"_s);
        toolButton("editButton")->trigger();
    }
    EXPECT_TRUE(shown);
}

TEST_F(RecordWindowTest, AProductGoneSinceTheListingIsNotOpenedOverTheLastOne)
{
    // The buffer holds product 1 from an earlier look.
    selectProduct(u"1"_s);
    {
        // Opening product 1 first leaves it in the editing buffer.
        WindowAnswer answer([](RecordWindow& w) { w.controls().button(u"close"_s)->click(); });
        toolButton("editButton")->trigger();
    }
    // Product 2 is removed from the database but is still listed in the grid.
    db->exec(u"DELETE FROM laptop_adatbazis WHERE id=2;"_s);
    selectProduct(u"2"_s);
    bool opened = false;
    // If a modal window opens anyway, this timer records the fact and closes the window after 3 s,
    // so the test cannot hang on it.
    QTimer::singleShot(3000, [&opened] {
        if (auto* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    io.clear();
    for (const char* command : {"editButton", "cloneButton"})
        toolButton(command)->trigger();
    EXPECT_FALSE(opened);
    // Both commands report the missing product, and the buffer ends as an empty record rather than
    // still holding product 1.
    EXPECT_EQ(io.transcript(), QStringList(2, u"message: The product 2 is not in the database any more."_s));
    EXPECT_EQ(window->commands().recordGroup().editingState().records, editing::ProductRecord{});
}

TEST_F(RecordWindowTest, SaveThatFailsHalfWayKeepsTheWindowOpenAndTheProductAsItWas)
{
    const QString before = db->rows(u"SELECT * FROM laptop_adatbazis WHERE id=1;"_s);
    bool stayedOpen = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            type(w, u"nev"_s, u"Changed"_s);
            // With the table renamed, one write of the save fails part way; the table is renamed
            // back right after the click so that later steps and tests find it.
            db->exec(u"RENAME TABLE product_adatlap TO product_adatlap_away;"_s);
            w.controls().button(u"save"_s)->click();
            db->exec(u"RENAME TABLE product_adatlap_away TO product_adatlap;"_s);
            stayedOpen = w.isVisible();
            w.controls().box(u"nev"_s)->setEditText(u"ThinkPad T440s"_s);
            w.controls().button(u"close"_s)->click();
        });
        selectProduct(u"1"_s);
        toolButton("editButton")->trigger();
    }
    EXPECT_TRUE(stayedOpen);
    // The whole product row must read as before, even though the new name was typed and save was
    // clicked.
    EXPECT_EQ(db->rows(u"SELECT * FROM laptop_adatbazis WHERE id=1;"_s), before);
    // Exactly one query error is reported for the failed save.
    EXPECT_EQ(io.transcript().filter(u"queryError:"_s).size(), 1) << transcript().toStdString();
}

// The window on its own, as a new product, for the rules of leaving a field.
class RecordWindowFieldsTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        // A fatal failure in the base setup may leave no usable main window, so nothing below is
        // run then.
        if (HasFatalFailure())
            return;
        // As the main window does before it opens a record window: the drop-down lists
        // come from the value lists, which load behind the window.
        ASSERT_TRUE(window->background().waitForValueLists(20000));
        editing::EditingState& editing = window->commands().recordGroup().editingState();
        // The record gets the serial 11141 and the current unique id as its id, as a new product
        // would.
        editing.records = editing::NewRecord(u"11141"_s);
        editing.records.id = QString::number(shell::appState().unique_id);
        record = std::make_unique<RecordWindow>(window->connection(), io, window->background().lists(), editing,
                                                RecordWindow::Mode::Add);
        // showRecord fills the controls; the window itself is shown only by the tests that need
        // visibility or focus.
        record->showRecord();
        io.clear();
    }
    void TearDown() override
    {
        // The record window is destroyed before the base teardown, while the main window and the
        // connection it uses still exist.
        record.reset();
        RecordWindowTest::TearDown();
    }
    std::unique_ptr<RecordWindow> record;
};

TEST_F(RecordWindowFieldsTest, LeavingAPriceEditNormalisesItsNumber)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"", "0"}, {"1 234,5", "1234.5"}, {"12.345,6", "12345.6"}, {"kalkulálva", "0"}, {"99", "99"}};
    QList<QLineEdit*> edits{record->controls().edit(u"netto_darabar"_s), record->controls().edit(u"uj_netto_darabar"_s)};
    for (const QString& group : {u"tobbletnyeresegek"_s, u"kedvezmenyek"_s, u"fix_ar"_s})
        for (int site = 0; site < 3; ++site)
            edits.append(record->controls().siteEdit(group, site));
    for (QLineEdit* edit : edits) {
        for (const auto& c : cases) {
            typeEdit(*record, edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << edit->objectName().toStdString() << " " << c.typed;
        }
    }
    // The serial is not a price: left as typed.
    typeEdit(*record, record->controls().edit(u"sorszam"_s), u"AKC 1"_s);
    EXPECT_EQ(record->controls().edit(u"sorszam"_s)->text(), u"AKC 1"_s);
    // The window's ping timer fires every 30 s.
    EXPECT_EQ(record->findChild<QTimer*>(u"pingTimer"_s)->interval(), 30000);
}

TEST_F(RecordWindowFieldsTest, AnAmountThePricesCannotBeCalculatedWithIsRefusedOnLeavingAndOnSave)
{
    const QString refusal = u"message: Nettó darabár: \"99999999999999999999\" is not an amount prices can be "
                            u"calculated with (a number of at most 1000000000000 either way)."_s;
    QLineEdit* net = record->controls().edit(u"netto_darabar"_s);
    typeEdit(*record, net, u"1 234,5"_s);
    io.clear();
    // Twenty digits exceed the limit of 1000000000000, so the edit keeps its last accepted text,
    // 1234.5, and says why once.
    typeEdit(*record, net, u"99999999999999999999"_s);
    EXPECT_EQ(net->text(), u"1234.5"_s); // the last text kept
    EXPECT_EQ(io.transcript(), QStringList{refusal});

    // Typed but never left: the save refuses it, and the window stays open with it.
    io.clear();
    const int products = db->count(u"laptop_adatbazis"_s);
    // The text is set without leaving the edit, so only the save's own check sees it.
    net->setText(u"99999999999999999999"_s);
    // The data sheet is ticked so that save has no data-sheet question to ask.
    record->controls().check(u"adatlap"_s)->setChecked(true);
    // The window is shown so that isVisible tells whether save closed it.
    record->show();
    record->controls().button(u"save"_s)->click();
    EXPECT_TRUE(record->isVisible());
    EXPECT_EQ(io.transcript(), QStringList{refusal});
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), products);
    EXPECT_EQ(net->text(), u"99999999999999999999"_s);
}

TEST_F(RecordWindowFieldsTest, TheHuPriceLabelFollowsTheHuFieldsOnly)
{
    type(*record, u"nagyraktar"_s, u"ATC|3"_s);
    ASSERT_EQ(record->controls().edit(u"valuta"_s)->text(), u"EUR"_s);
    typeEdit(*record, record->controls().edit(u"uj_netto_darabar"_s), u"100"_s);
    model::LiveCatalogueReader reader(db->connection(), io);
    // The expected text comes from the price calculation with the same supplier, currency and
    // price of 100, taking the hu discount and fixed price as given, with the remaining argument
    // at 0.
    const auto expected = [&](const char* discount, const char* fix) {
        return *pricing::CalculateNewItemsPrice(reader, u"ATC|3"_s, u"EUR"_s, u"100"_s, QString::fromUtf8(discount),
                                                u"0"_s, QString::fromUtf8(fix));
    };
    EXPECT_EQ(record->controls().priceLabel->text(), expected("0", "0"));
    typeEdit(*record, record->controls().siteEdit(u"fix_ar"_s, 0), u"45000"_s);
    EXPECT_EQ(record->controls().priceLabel->text(), expected("0", "45000"));
    // A fixed price of 45000 shows at the end as " / 45 000 Ft".
    EXPECT_TRUE(record->controls().priceLabel->text().endsWith(u" / 45 000 Ft"_s));
    typeEdit(*record, record->controls().siteEdit(u"kedvezmenyek"_s, 0), u"1000"_s);
    const QString withDiscount = expected("1000", "45000");
    EXPECT_EQ(record->controls().priceLabel->text(), withDiscount);
    EXPECT_NE(withDiscount, expected("0", "45000"));
    // The other sites' fields leave it alone.
    typeEdit(*record, record->controls().siteEdit(u"kedvezmenyek"_s, 1), u"5000"_s);
    typeEdit(*record, record->controls().siteEdit(u"fix_ar"_s, 2), u"1"_s);
    EXPECT_EQ(record->controls().priceLabel->text(), withDiscount);
}

TEST_F(RecordWindowFieldsTest, ASupplierOfAnotherCountryProposesItsCurrency)
{
    record->controls().edit(u"valuta"_s)->setText(u"EUR"_s);
    // The first No keeps EUR; the same supplier chosen again asks again, and the Yes switches the
    // currency to HUF.
    io.answerConfirm(false);
    type(*record, u"nagyraktar"_s, u"CHS|9"_s);
    EXPECT_EQ(record->controls().edit(u"valuta"_s)->text(), u"EUR"_s);
    io.answerConfirm(true);
    type(*record, u"nagyraktar"_s, u"CHS|9"_s);
    EXPECT_EQ(record->controls().edit(u"valuta"_s)->text(), u"HUF"_s);
    EXPECT_EQ(io.transcript().first(),
              u"confirm: Valuta is not correct!\r\rCurrent: EUR\rNew: HUF\r\rDo you want to change to the new one?"_s);
}

TEST_F(RecordWindowFieldsTest, TheCategoryLevelsOpenOneAfterTheOther)
{
    // Each level stays disabled until the one above it has a choice.
    EXPECT_FALSE(record->controls().levelBox(1)->isEnabled());
    chooseLevel(*record, 0, u"Laptop"_s);
    EXPECT_TRUE(record->controls().levelBox(1)->isEnabled());
    EXPECT_FALSE(record->controls().levelBox(2)->isEnabled());
    EXPECT_TRUE(record->controls().saleRadio->isEnabled());
    chooseLevel(*record, 1, u"Lenovo Laptop"_s);
    chooseLevel(*record, 2, u"Lenovo ThinkPad"_s);
    EXPECT_FALSE(record->controls().button(u"fix"_s)->isEnabled()); // a temporary id has nothing to fix yet
    const editing::CategoryChoice choice = record->categoryLevels().choice();
    EXPECT_EQ(choice.first + u'/' + choice.second + u'/' + choice.third, u"Laptop/Lenovo Laptop/Lenovo ThinkPad"_s);

    // Deleting the children of parent 3 leaves Tablet with none, so choosing it reports that and
    // keeps level 1 disabled.
    db->exec(u"DELETE FROM categories WHERE cat_category_parent_id=3;"_s);
    chooseLevel(*record, 0, u"Tablet"_s);
    EXPECT_EQ(io.transcript(), QStringList{u"message: No Child categories for First LEVEL category: Tablet"_s});
    EXPECT_FALSE(record->controls().levelBox(1)->isEnabled());
    EXPECT_FALSE(record->categoryLevels().choice().complete());
    // Going back to the Select entry disables the sale option and ticks no sale.
    chooseLevel(*record, 0, u"Select"_s);
    EXPECT_FALSE(record->controls().saleRadio->isEnabled());
    EXPECT_TRUE(record->controls().noSaleRadio->isChecked());
}

} // namespace

namespace {

TEST_F(RecordWindowFieldsTest, ListsAreReadableAndButtonsWithoutATextSaySo)
{
    // The component lists offer the readable form of the stored values.
    const QString stored = db->scalar(u"SELECT processzor FROM laptop_adatbazis WHERE id=1;"_s);
    // The list offers the readable build of the stored text, and never the stored text itself.
    EXPECT_GE(record->controls().box(u"processzor"_s)->findText(components::Build_Processzor(stored).text), 0);
    EXPECT_LT(record->controls().box(u"processzor"_s)->findText(stored), 0);

    const struct {
        const char* field;
        const char* told;
    } cases[] = {{"kulonlegessegek", "message: Enter Text First"},
                 {"kiegeszitok", "message: Enter Text First"},
                 {"garancia", "message: Enter Text First!"},
                 {"extra_mezo", "message: Enter Text First!"}};
    // Each box is emptied before its translate action, which reports one of two wordings of the
    // same message.
    for (const auto& c : cases) {
        io.clear();
        record->controls().box(QString::fromLatin1(c.field))->setEditText({});
        record->actions().translate(QString::fromLatin1(c.field));
        EXPECT_EQ(io.transcript(), QStringList{QString::fromUtf8(c.told)});
    }
    io.clear();
    record->actions().showDescription();
    EXPECT_EQ(io.transcript(), QStringList{u"message: Nem találtam ilyen leírást!"_s});
    io.clear();
    record->controls().button(u"showLink"_s)->click();
    EXPECT_EQ(io.transcript(), QStringList{u"message: Legalább írj be valamit mielõtt idekattintasz! :)"_s});

    // Only web addresses reach the browser; a typed path would start a program.
    QList<QUrl> opened;
    // The hook is replaced so no browser starts; it records the address and reports success.
    record->pictureHooks().openUrl = [&](const QUrl& url) {
        opened.append(url);
        return true;
    };
    io.clear();
    record->controls().edit(u"beszerzesi_link"_s)->setText(u"/usr/bin/xterm"_s);
    record->controls().button(u"showLink"_s)->click();
    // A local path is refused with a message, and the hook is never called for it.
    EXPECT_EQ(io.transcript(), QStringList{u"message: Cannot open the procurement link: /usr/bin/xterm"_s});
    record->controls().edit(u"beszerzesi_link"_s)->setText(u"www.example.com/item"_s);
    record->controls().button(u"showLink"_s)->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"http://www.example.com/item"_s)});
}

TEST_F(RecordWindowTest, EditAndCloneNeedACurrentRow)
{
    // With no current index, each command reports once and opens nothing.
    window->grid()->setCurrentIndex(QModelIndex());
    for (const char* command : {"editButton", "cloneButton"})
        toolButton(command)->trigger();
    EXPECT_EQ(io.transcript(), QStringList(2, u"message: No records is selected"_s));
}

} // namespace

namespace {

TEST_F(RecordWindowFieldsTest, MovingTheFocusOnRunsTheExitHandlers)
{
    record->show();
    QApplication::setActiveWindow(record.get());
    // The window must really be active so that the focus changes below produce focus events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(record.get()));
    QComboBox* maker = record->controls().box(u"gyarto"_s);
    QLineEdit* price = record->controls().edit(u"netto_darabar"_s);
    maker->setFocus();
    maker->setEditText(u"LENOVO"_s);
    price->setFocus();
    // Processing events delivers the focus-out, which runs the exit handler of the box being left.
    QApplication::processEvents();
    EXPECT_EQ(maker->currentText(), u"Lenovo"_s);
    price->setText(u"1 000,5"_s);
    maker->setFocus();
    QApplication::processEvents();
    // The move back to the maker box likewise normalises the price, from "1 000,5" to 1000.5.
    EXPECT_EQ(price->text(), u"1000.5"_s);
}

} // namespace

namespace {

TEST_F(RecordWindowTest, RelatedCategoriesButtonOpensTheProductsWindowAndRecounts)
{
    bool shown = false;
    {
        WindowAnswer answer([&](RecordWindow& w) {
            QPushButton* button = w.controls().button(u"relatedCategories"_s);
            EXPECT_TRUE(button->isEnabled());
            // The nested answer handles the related-categories window opened by the button and
            // adds a row for product 1 while it is open.
            testing_support::DialogAnswer<categories::RelatedCategoriesWindow> related(
                [&](categories::RelatedCategoriesWindow& r) {
                    shown = true;
                    EXPECT_EQ(r.objectName(), u"TForm48"_s);
                    EXPECT_EQ(r.windowTitle(), u"Related Categories [1]"_s);
                    db->exec(u"INSERT INTO related_categories VALUES (NULL, 1, 0, 43, 0, 'HP ProBook');"_s);
                });
            button->click();
            // Once the window closes, the button text is recounted from the database and turns
            // red.
            EXPECT_EQ(button->text(), u"Kapcsolódó Kategóriák ("_s
                                          + editing::CountAssignedCategories2(db->connection(), u"1"_s) + u")"_s);
            EXPECT_EQ(button->palette().color(QPalette::Button), QColor(255, 0, 0));
            w.closeWithoutSaving();
        });
        selectProduct(u"1"_s);
        Q_EMIT window->grid()->doubleClicked(window->grid()->currentIndex());
    }
    EXPECT_TRUE(shown);
    // Removes the row that the callback added for product 1.
    db->exec(u"DELETE FROM related_categories WHERE rel_product_id=1;"_s);
}

} // namespace
