/*
 * Drives the manager windows through the real main window over the demo catalogue. SetUp loads
 * demo.sql, writes a server.conf for the test database into a temporary folder and starts the main
 * window there. Each test opens a dialog either from the record window of product 2 or from a main
 * menu option, and a DialogAnswer holds the code that runs inside the modal window once it shows.
 * Answers nest, one for the manager window and inner ones for its editors, and each is scoped in
 * braces and created before the click that opens its window. The tests check the rows written, the
 * counts on the record window's buttons and the interaction's transcript.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "editing/ui/record_window.h"
#include "managers/ui/blogs_window.h"
#include "managers/ui/category_custom_fields_window.h"
#include "managers/ui/characteristics_window.h"
#include "managers/ui/custom_fields_window.h"
#include "managers/ui/modules_window.h"
#include "managers/ui/parameters_window.h"
#include "managers/ui/product_assignments_window.h"
#include "managers/ui/related_products_window.h"
#include "managers/ui/site_properties_window.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;
using editing::RecordWindow;
using testing_support::DialogAnswer;
using testing_support::ScriptedInteraction;

namespace {

// The demo catalogue in the main window; product 2 has no side rows of its own.
class ManagerWindowsTest : public testing_support::DatabaseSuite<ManagerWindowsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // The application state is process-wide, so it is reset here; otherwise one test's choices
        // would carry into the next.
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"a_betu"_s, u"b_betu"_s, u"categories"_s, u"category_implications"_s,
                      u"exchange_rates"_s, u"exclusion_warehouse"_s, u"fieldnames"_s, u"fix_arak"_s,
                      u"laptop_adatbazis_forditasok"_s, u"laptop_description"_s, u"nagyraktarak"_s,
                      u"product_adatlap"_s, u"product_raktaron"_s, u"product_valuta"_s, u"profit_margins"_s,
                      u"taxes"_s, u"product_categories"_s, u"extra_jellemzo"_s, u"modules"_s, u"modules_hu"_s,
                      u"modules_sk"_s, u"modules_cz"_s, u"product_custom_fields"_s, u"product_blogs"_s,
                      u"jellemzok"_s, u"related_products"_s, u"parameters"_s, u"related_categories"_s,
                      u"custom_fields_hu"_s, u"custom_fields_sk"_s, u"custom_fields_cz"_s, u"blogs"_s,
                      u"stuff_adatbazis"_s});
        // The demo data is loaded only after truncation, so each test starts from the same
        // catalogue.
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s)));
        // startUp reads the database settings from this file in the temporary folder.
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<productlist::MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        // If start-up fails the test stops here instead of driving a half-built window.
        ASSERT_TRUE(window->startUpCompleted());
        // Messages from start-up are dropped so that transcripts hold only what the test caused.
        io.clear();
    }

    // Opens product id in the record window, runs act there and closes it again.
    void inRecordWindow(const QString& id, const std::function<void(RecordWindow&)>& act)
    {
        // Set only when the record window actually showed, so a wrong id or a window that never
        // opened fails the check below instead of passing silently.
        bool shown = false;
        {
            // The answer has to exist before the edit action fires, because the record window is
            // modal and the trigger does not return until it closes. Leaving the braces discards
            // the answer.
            DialogAnswer<RecordWindow> answer([&](RecordWindow& w) {
                shown = true;
                act(w);
            });
            // Every row whose id column matches is selected in turn, so the last match ends up
            // selected. With no match the previous selection stays.
            for (int r = 0; r < window->model()->rowCount(); ++r) {
                if (window->model()->text(r, u"id"_s) == id)
                    window->grid()->selectRow(r);
            }
            window->findChild<QAction*>(u"editButton"_s)->trigger();
        }
        EXPECT_TRUE(shown);
    }
    static bool isRed(QPushButton* button)
    {
        // Both the fill flag and pure red are required, because a palette colour alone does not
        // show as a filled button.
        return button->autoFillBackground() && button->palette().color(QPalette::Button) == QColor(255, 0, 0);
    }
    // A grab of the window, kept when VARNOKA_SCREENSHOTS names a folder.
    static void screenshot(QWidget& window, const QString& name)
    {
        // Without the variable nothing is written to disk.
        const QString folder = qEnvironmentVariable("VARNOKA_SCREENSHOTS");
        if (!folder.isEmpty())
            window.grab().save(folder + u'/' + name + u".png"_s);
    }
    static int rowOf(const QTableView* grid, int column, const QString& text)
    {
        // Returns the first row whose cell in column equals text, or -1 if no row matches.
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->model()->index(r, column).data().toString() == text)
                return r;
        }
        return -1;
    }

    // Holds server.conf and the start-up folder, and is removed together with the fixture.
    QTemporaryDir dir;
    ScriptedInteraction io;
    std::unique_ptr<productlist::MainWindow> window;
};

TEST_F(ManagerWindowsTest, Modules_FromTheRecordWindowAddEditDeleteAndTheCountFollows)
{
    inRecordWindow(u"2"_s, [&](RecordWindow& w) {
        QPushButton* button = w.controls().button(u"modules"_s);
        // Product 2 has no modules of its own in the demo data, so the button starts at 0.
        ASSERT_TRUE(button->isEnabled());
        EXPECT_EQ(button->text(), u"Modules (0)"_s);
        {
            DialogAnswer<managers::ModulesWindow> manager([&](managers::ModulesWindow& m) {
                EXPECT_EQ(m.objectName(), u"TForm28"_s);
                EXPECT_EQ(m.productBox()->currentText(), u"2"_s);
                // Opened from a record, the manager is fixed to that product and the product box
                // cannot be changed.
                EXPECT_FALSE(m.productBox()->isEnabled());
                EXPECT_EQ(m.grid()->model()->rowCount(), 0);
                for (const QString& title : {u"First"_s, u"Second"_s}) {
                    // A fresh editor answer is created on each pass, one for each NEW click.
                    DialogAnswer<managers::ModuleEditor> editor([&](managers::ModuleEditor& e) {
                        EXPECT_EQ(e.windowTitle(), u"add Details [add] (hu)"_s);
                        // The first standard position the site lacks.
                        EXPECT_EQ(e.positionBox()->currentIndex(), 0);
                        EXPECT_TRUE(e.positionBox()->currentText().startsWith(u"garancia_"_s));
                        // The position chosen here, top, overrides the one the editor preselects.
                        e.positionBox()->setCurrentText(u"top"_s);
                        e.titleEdit()->setText(title);
                        e.contentEdit()->setPlainText(u"<p>a  b</p>\n\n<p>c</p>"_s);
                        // Only the double space is collapsed; the two line breaks stay. That gives
                        // 10 + 2 + 8 = 20 characters, and the breaks are dropped only when the
                        // module is saved, as the stored text below shows.
                        e.cleanContent();
                        EXPECT_EQ(e.counter()->text(), u"20 characters entered"_s);
                        e.save();
                    });
                    m.button(u"NEW"_s)->click();
                }
                ASSERT_EQ(m.grid()->model()->rowCount(), 2);
                // Column 2 of the modules grid holds the title.
                m.grid()->selectRow(rowOf(m.grid(), 2, u"First"_s));
                {
                    DialogAnswer<managers::ModuleEditor> editor([&](managers::ModuleEditor& e) {
                        EXPECT_EQ(e.windowTitle(), u"edit Details [edit] (hu)"_s);
                        EXPECT_EQ(e.titleEdit()->text(), u"First"_s);
                        // Editing moves First to another position while keeping its title and
                        // text.
                        e.positionBox()->setCurrentText(u"garancia_bottom"_s);
                        e.save();
                    });
                    m.button(u"EDIT"_s)->click();
                }
                m.grid()->selectRow(rowOf(m.grid(), 2, u"Second"_s));
                // The confirmation is queued before DELETE because the question is asked during
                // the click.
                io.answerConfirm(true);
                m.button(u"DELETE"_s)->click();
                screenshot(m, u"modules_manager"_s);
            });
            button->click();
        }
        EXPECT_EQ(db->rows(u"SELECT mod_position, mod_box_caption, mod_text FROM modules_hu WHERE mod_product_id=2;"_s),
                  u"garancia_bottom|First|<p>a b</p><p>c</p>"_s);
        // The button caption and colour are refreshed when the manager closes: one module now, and
        // red because there is at least one.
        EXPECT_EQ(button->text(), u"Modules (1)"_s);
        EXPECT_TRUE(isRed(button));
    });
    // Every queued answer was taken, so no confirmation went unasked.
    EXPECT_TRUE(io.allAnswersUsed());
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Do you really want to delete module with id: 5"_s});
}

TEST_F(ManagerWindowsTest, SiteProperties_FromTheRecordWindowAddEditDeleteAndTheCountFollows)
{
    inRecordWindow(u"2"_s, [&](RecordWindow& w) {
        QPushButton* button = w.controls().button(u"siteSpecific"_s);
        {
            DialogAnswer<managers::SitePropertiesWindow> manager([&](managers::SitePropertiesWindow& m) {
                EXPECT_EQ(m.windowTitle(), u"Assign Extra SiteSpecific Property"_s);
                // The site filter opens on ALL.
                EXPECT_EQ(m.siteFilter()->currentText(), u"ALL"_s);
                for (const QString& site : {u"SK"_s, u"CZ"_s}) {
                    DialogAnswer<managers::SitePropertyEditor> editor([&](managers::SitePropertyEditor& e) {
                        EXPECT_EQ(e.windowTitle(), u"Record Details [add]"_s);
                        e.siteBox()->setCurrentText(site);
                        e.textEdit()->setPlainText(u"text "_s + site);
                        // "text SK" is 7 characters, as is "text CZ".
                        EXPECT_EQ(e.counter()->text(), u"7 characters entered"_s);
                        e.save();
                    });
                    m.button(u"NEW"_s)->click();
                }
                // Changing the filter refreshes the grid to the SK row alone, which EDIT then
                // opens.
                m.siteFilter()->setCurrentText(u"SK"_s);
                ASSERT_EQ(m.grid()->model()->rowCount(), 1);
                {
                    DialogAnswer<managers::SitePropertyEditor> editor([&](managers::SitePropertyEditor& e) {
                        // In edit mode the site is fixed and only the text can change.
                        EXPECT_FALSE(e.siteBox()->isEnabled());
                        e.textEdit()->setPlainText(u"changed"_s);
                        e.save();
                    });
                    m.button(u"EDIT"_s)->click();
                }
                m.siteFilter()->setCurrentText(u"CZ"_s);
                // No confirmation is queued here, and the transcript stays empty at the end, yet
                // the CZ row is gone.
                m.button(u"DELETE"_s)->click();
            });
            button->click();
        }
        EXPECT_EQ(db->rows(u"SELECT ex_site, ex_text FROM extra_jellemzo WHERE ex_product_id=2;"_s), u"sk|changed"_s);
        // Two rows were added and one deleted, so the count reads 1.
        EXPECT_EQ(button->text(), u"SiteSpecific Properties (1)"_s);
        EXPECT_TRUE(isRed(button));
    });
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(ManagerWindowsTest, Characteristics_FromTheRecordWindowAddEditDeleteAndTheCountFollows)
{
    inRecordWindow(u"2"_s, [&](RecordWindow& w) {
        QPushButton* button = w.controls().button(u"extraProperties"_s);
        {
            DialogAnswer<managers::CharacteristicsWindow> manager([&](managers::CharacteristicsWindow& m) {
                EXPECT_EQ(m.windowTitle(), u"Jellemzők"_s);
                for (const QString& title : {u"Súly"_s, u"Szín"_s}) {
                    DialogAnswer<managers::CharacteristicEditor> editor([&](managers::CharacteristicEditor& e) {
                        // The editor opens with site "all". The green choice stays disabled until
                        // needImage is ticked, and ticking it selects green.
                        EXPECT_EQ(e.siteBox()->currentText(), u"all"_s);
                        EXPECT_FALSE(e.greenRadio()->isEnabled());
                        e.needImageCheck()->setChecked(true);
                        EXPECT_TRUE(e.greenRadio()->isChecked());
                        e.titleBox()->setEditText(title);
                        e.valueBox()->setEditText(u"x"_s);
                        // ADD saves the record as a new row.
                        textgen::findButton(&e, u"ADD"_s)->click();
                    });
                    m.button(u"NEW"_s)->click();
                }
                // Column 5 of the characteristics grid holds the title.
                m.grid()->selectRow(rowOf(m.grid(), 5, u"Szín"_s));
                {
                    DialogAnswer<managers::CharacteristicEditor> editor([&](managers::CharacteristicEditor& e) {
                        EXPECT_EQ(e.titleBox()->currentText(), u"Szín"_s);
                        e.siteBox()->setCurrentText(u"none"_s);
                        // SAVE updates the edited row, and the site becomes none.
                        textgen::findButton(&e, u"SAVE"_s)->click();
                    });
                    m.button(u"EDIT"_s)->click();
                }
                m.grid()->selectRow(rowOf(m.grid(), 5, u"Súly"_s));
                io.answerConfirm(true);
                m.button(u"DELETE"_s)->click();
                // Still listed, but a row of no site is not counted.
                EXPECT_EQ(m.grid()->model()->rowCount(), 1);
            });
            button->click();
        }
        EXPECT_EQ(db->rows(u"SELECT jell_site, jell_need_image_green, jell_title FROM jellemzok WHERE jell_gep_id=2;"_s),
                  u"none|1|Szín"_s);
        // The only remaining row has site none, and such rows are not counted, so the button reads
        // 0.
        EXPECT_EQ(button->text(), u"Extra Properties (0)"_s);
    });
}

TEST_F(ManagerWindowsTest, RelatedProducts_PickSeveralThenDeleteOneAndTheCountFollows)
{
    inRecordWindow(u"2"_s, [&](RecordWindow& w) {
        QPushButton* button = w.controls().button(u"relatedProducts"_s);
        {
            DialogAnswer<managers::RelatedProductsWindow> manager([&](managers::RelatedProductsWindow& m) {
                EXPECT_EQ(m.windowTitle(), u"Related Products [2]"_s);
                {
                    DialogAnswer<managers::RelatedProductPickerWindow> picker(
                        [&](managers::RelatedProductPickerWindow& p) {
                            // The picker's search column starts on Sorszám.
                            EXPECT_EQ(p.columnBox()->currentText(), u"Sorszám"_s);
                            // With multi-select on, both selected rows are added by one select
                            // call.
                            p.multiSelectCheck()->setChecked(true);
                            p.grid()->clearSelection();
                            p.grid()->selectRow(0);
                            p.grid()->selectRow(1);
                            p.select();
                        });
                    // pick opens the picker window for laptops and waits until it closes.
                    m.pick(managers::RelatedProductPicker::Kind::Products);
                }
                EXPECT_EQ(m.statusLine()->text(), u"Listed Items: 2"_s);
                // The search edit refreshes the list as text is typed.
                m.searchEdit()->setText(u"zz"_s); // two characters: the list stays
                EXPECT_EQ(m.grid()->model()->rowCount(), 2);
                m.searchEdit()->clear();
                io.answerConfirm(true);
                m.grid()->selectRow(0);
                // The confirmation is queued before DELETE because the question is asked during
                // the click.
                m.button(u"DELETE"_s)->click();
                EXPECT_EQ(m.statusLine()->text(), u"Listed Items: 1"_s);
            });
            button->click();
        }
        EXPECT_EQ(button->text(), u"Kapcsolódó Termékek (1)"_s);
    });
    // No query error was reported at any step.
    EXPECT_EQ(io.transcript().filter(u"queryError"_s), QStringList());
}

TEST_F(ManagerWindowsTest, Parameters_AddEditDeleteSaveAndTheCaptionFollows)
{
    // Each phrase gets a HU and an SK translation equal to itself before the window opens.
    for (const QString& phrase : {u"Szín"_s, u"kék"_s, u"Súly"_s, u"2 kg"_s}) {
        db->addTranslation(phrase, u"HU"_s, phrase);
        db->addTranslation(phrase, u"SK"_s, phrase);
    }
    inRecordWindow(u"2"_s, [&](RecordWindow& w) {
        QPushButton* button = w.controls().button(u"parameters"_s);
        {
            DialogAnswer<managers::ParametersWindow> parameters([&](managers::ParametersWindow& p) {
                EXPECT_EQ(p.windowTitle(), u"Parameters|2"_s);
                // The key choices include keys used by other products, such as Vastagság from the
                // demo data.
                EXPECT_EQ(p.keyBox()->findText(u"Vastagság"_s) >= 0, true); // keys in use elsewhere
                p.inputClicked(); // an empty key adds nothing
                // Three pairs are added, one of them with an empty value, and all three become
                // rows.
                for (const auto& [key, value] : {std::pair{u"Szín"_s, u"fekete"_s}, std::pair{u"Súly"_s, u"2 kg"_s},
                                                 std::pair{u"Extra"_s, u""_s}}) {
                    p.keyBox()->setEditText(key);
                    p.valueEdit()->setText(value);
                    p.inputButton()->click();
                }
                ASSERT_EQ(p.table()->rowCount(), 3);
                // Editing a row turns the input button into SAVE and locks the key, so only the
                // value can change.
                p.editRow(0);
                EXPECT_EQ(p.inputButton()->text(), u"SAVE"_s);
                EXPECT_FALSE(p.keyBox()->isEnabled());
                // The spaces around kék are trimmed when stored, and after the save the button
                // goes back to ADD.
                p.valueEdit()->setText(u" kék "_s);
                p.inputButton()->click();
                EXPECT_EQ(p.inputButton()->text(), u"ADD"_s);
                // Row 2 is Extra, the pair with the empty value. Its deletion asks the one
                // confirmation seen in the transcript.
                p.table()->setCurrentCell(2, 0);
                io.answerConfirm(true);
                p.deleteCurrent();
                // Nothing is written until the window's SAVE, which stores the remaining two rows
                // and updates the button count.
                textgen::findButton(&p, u"SAVE"_s)->click();
            });
            button->click();
        }
        EXPECT_EQ(db->rows(u"SELECT param_key, param_value FROM parameters WHERE param_product_id=2 ORDER BY param_id;"_s),
                  u"Szín|kék;Súly|2 kg"_s);
        EXPECT_EQ(button->text(), u"Parameters (2)"_s);
    });
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Delete?"_s});
}

TEST_F(ManagerWindowsTest, MainMenu_CustomFieldDefinitionWithItemsThenBlogPost)
{
    bool shown = false;
    {
        DialogAnswer<managers::CustomFieldsWindow> fields([&](managers::CustomFieldsWindow& m) {
            shown = true;
            EXPECT_EQ(m.objectName(), u"TForm30"_s);
            // The row is inserted directly so the search and the name check have an existing field
            // to meet.
            db->exec(u"INSERT INTO custom_fields_hu VALUES (NULL, 'Színek', 'Colors', 1, 'Fehér', '0');"_s);
            // Typing "Col" narrows the grid to the one matching field.
            m.searchEdit()->setText(u"Col"_s);
            ASSERT_EQ(m.grid()->model()->rowCount(), 1);
            DialogAnswer<managers::CustomFieldEditor> editor([&](managers::CustomFieldEditor& e) {
                EXPECT_EQ(e.windowTitle(), u"Record detail [add] (hu)"_s);
                e.nameEdit()->setText(u"Color"_s);
                e.nameLeft();
                EXPECT_FALSE(e.nameFree()); // inside "Colors"
                e.nameEdit()->setText(u"Warranty"_s);
                // nameLeft rechecks the name each time the field is left; Warranty clashes with
                // nothing.
                e.nameLeft();
                EXPECT_TRUE(e.nameFree());
                e.titleEdit()->setText(u"Garancia"_s);
                // An empty value becomes 0 and "15 000,5" becomes 15000.5 when the value field is
                // left. Each added item goes on top, so "3 év" with 15000.5 is first.
                for (const auto& [item, value] : {std::pair{u"1 év"_s, u""_s}, std::pair{u"3 év"_s, u"15 000,5"_s}}) {
                    e.itemEdit()->setText(item);
                    e.valueEdit()->setText(value);
                    e.valueLeft();
                    e.addItem();
                }
                EXPECT_EQ(e.valueList()->item(0)->text(), u"15000.5"_s);
                e.itemList()->setCurrentRow(1);
                // Selecting an item selects its value too, because both lists are kept in step.
                EXPECT_EQ(e.valueList()->currentRow(), 1);
                // Moving "1 év" to the top takes its value 0 along. The stored items and values
                // below therefore keep that order, each list joined with '|'.
                e.button(u"MOVE FIRST"_s)->click();
                EXPECT_EQ(e.itemList()->item(0)->text(), u"1 év"_s);
                EXPECT_EQ(e.valueList()->item(0)->text(), u"0"_s);
                screenshot(e, u"custom_field_editor"_s);
                e.button(u"SAVE"_s)->click();
            });
            // The search is cleared before NEW is clicked.
            m.searchEdit()->clear();
            m.button(u"NEW"_s)->click();
        });
        window->menus().option(u"MODIFY/Custom Fields/CREATE Custom Fields"_s)->trigger();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(db->rows(u"SELECT cf_title, cf_name, cf_items, cf_values FROM custom_fields_hu WHERE cf_name='Warranty';"_s),
              u"Garancia|Warranty|1 év|3 év|0|15000.5"_s);

    {
        DialogAnswer<managers::BlogsWindow> blogs([&](managers::BlogsWindow& m) {
            // The editor takes its site from the manager's site box.
            m.siteBox()->setCurrentText(u"SK"_s);
            DialogAnswer<managers::BlogEditor> editor([&](managers::BlogEditor& e) {
                EXPECT_EQ(e.windowTitle(), u"Blogs [add]"_s);
                EXPECT_EQ(e.siteBox()->currentText(), u"SK"_s);
                e.titleEdit()->setText(u"Tipy"_s);
                e.urlEdit()->setText(u"tipy"_s);
                e.textEdit()->setPlainText(u"Text"_s);
                // "Text" is 4 characters.
                EXPECT_EQ(e.counter()->text(), u"4 Characters entered"_s);
                e.save();
            });
            m.button(u"NEW"_s)->click();
            EXPECT_EQ(m.grid()->model()->rowCount(), 1);
        });
        window->menus().option(u"MODIFY/Blogs/CREATE Blogs"_s)->trigger();
    }
    // The site chosen as SK is stored lower case.
    EXPECT_EQ(db->rows(u"SELECT blog_title, blog_url, blog_text, blog_site FROM blogs;"_s), u"Tipy|tipy|Text|sk"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(ManagerWindowsTest, MainMenu_ModulesOfEveryProductWithTheSiteInTheCaption)
{
    bool shown = false;
    {
        DialogAnswer<managers::ModulesWindow> modules([&](managers::ModulesWindow& m) {
            shown = true;
            // From the main menu the manager lists every product on the current site, which the
            // caption names in lower case.
            EXPECT_EQ(m.windowTitle(), u"Modules Manager [hu]"_s);
            EXPECT_EQ(m.productBox()->currentText(), u"ALL"_s);
            EXPECT_TRUE(m.productBox()->isEnabled());
            EXPECT_EQ(m.grid()->model()->rowCount(), 3);
            // Changing the site switches the table, the caption and the listed rows.
            m.siteBox()->setCurrentText(u"SK"_s);
            EXPECT_EQ(m.windowTitle(), u"Modules Manager [sk]"_s);
            EXPECT_EQ(m.grid()->model()->rowCount(), 2);
            // With ALL products listed, NEW refuses and shows the message checked below.
            m.button(u"NEW"_s)->click(); // no product chosen
        });
        window->menus().option(u"MODIFY/Modules"_s)->trigger();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: Modult csak termék mellé lehet létrehozni. Elõbb meg kell jelölni egy termék id-t"_s});
}

TEST_F(ManagerWindowsTest, MainMenu_CustomFieldForACategoryGoesToEachOfItsProducts)
{
    db->exec(u"INSERT INTO custom_fields_hu VALUES (NULL, 'Garancia', 'Warranty', 1, '1 év|3 év', '0|15000');"_s);
    // The number of products in the level-1 category HP Laptop, which is the number of field rows
    // the assignment must produce.
    const QString products = db->scalar(u"SELECT COUNT(*) FROM product_categories JOIN categories ON "
                                        u"cat_id=prod_cat_category_id WHERE cat_category_name='HP Laptop' AND "
                                        u"cat_category_level=1 AND prod_cat_type_id=0;"_s);
    ASSERT_GT(products.toInt(), 0);
    bool shown = false;
    {
        DialogAnswer<managers::CategoryCustomFieldsWindow> answer([&](managers::CategoryCustomFieldsWindow& w) {
            shown = true;
            EXPECT_EQ(w.categoryLabel()->text(), u"N/A"_s);
            // Assigning before choosing anything only shows the message that is first in the
            // transcript.
            w.assign(false);
            // The tree search ignores case and matches part of a name, and the found item becomes
            // current.
            w.treeSearch()->setText(u"hp lap"_s);
            ASSERT_TRUE(w.tree()->currentItem());
            EXPECT_EQ(w.tree()->currentItem()->text(0), u"HP Laptop"_s);
            w.chooseCategory();
            // The label shows the category name and its level.
            EXPECT_EQ(w.categoryLabel()->text(), u"HP Laptop|1"_s);
            w.grid()->selectRow(0);
            w.chooseField();
            EXPECT_TRUE(w.fieldLabel()->text().endsWith(u"|Warranty|hu"_s));
            // One product_custom_fields row is written for each product of the category, as the
            // count below shows.
            w.assign(false);
        });
        window->menus().option(u"MODIFY/Custom Fields For Categories"_s)->trigger();
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM product_custom_fields WHERE pcf_name='Warranty' AND pcf_site='hu';"_s),
              products);
    EXPECT_EQ(io.transcript().first(), u"message: You have to select items first"_s);
}

TEST_F(ManagerWindowsTest, BlogsAndCustomFields_AProductCarriesEachDefinitionOnce)
{
    // One post for each site, and a custom field defined only on SK.
    db->exec(u"INSERT INTO blogs VALUES (NULL, 'Tippek', 'tippek', 'x', 'hu'), (NULL, 'Tipy', 'tipy', 'y', 'sk');"_s);
    db->exec(u"INSERT INTO custom_fields_sk VALUES (NULL, 'Záruka', 'Warranty', 1, 'a|b', '0|1');"_s);
    inRecordWindow(u"2"_s, [&](RecordWindow& w) {
        QPushButton* blogs = w.controls().button(u"blogs"_s);
        ASSERT_TRUE(blogs->isEnabled());
        {
            DialogAnswer<managers::ProductAssignmentsWindow> answer([&](managers::ProductAssignmentsWindow& m) {
                EXPECT_EQ(m.windowTitle(), u"Blogs [2]"_s);
                // Both posts are offered whatever their site.
                ASSERT_EQ(m.availableGrid()->model()->rowCount(), 2);
                m.availableGrid()->selectAll();
                m.assignSelected();
                m.assignSelected(); // each post once
                EXPECT_EQ(m.assignedGrid()->model()->rowCount(), 2);
                m.assignedGrid()->selectRow(0); // the first given: the newest post, "Tipy"
                m.removeCurrent();
                EXPECT_EQ(m.assignedGrid()->model()->rowCount(), 1);
            });
            blogs->click();
        }
        // "Tippek" remains after removing "Tipy".
        EXPECT_EQ(db->rows(u"SELECT prod_blog_title FROM product_blogs WHERE prod_blog_product_id=2;"_s), u"Tippek"_s);
        EXPECT_EQ(blogs->text(), u"Blogs (1)"_s);

        QPushButton* fields = w.controls().button(u"customFields"_s);
        {
            DialogAnswer<managers::ProductAssignmentsWindow> answer([&](managers::ProductAssignmentsWindow& m) {
                EXPECT_EQ(m.windowTitle(), u"Custom Fields [2]"_s);
                // Custom fields are offered per site, so SK is chosen to list the SK definition.
                m.siteBox()->setCurrentText(u"SK"_s);
                m.availableGrid()->selectRow(0);
                m.assignSelected();
                // Assigning the same field twice still leaves a single row, as the check below
                // shows.
                m.assignSelected();
            });
            fields->click();
        }
        EXPECT_EQ(db->rows(u"SELECT pcf_name, pcf_site FROM product_custom_fields WHERE pcf_product_id=2;"_s),
                  u"Warranty|sk"_s);
        EXPECT_EQ(fields->text(), u"Custom Fields (1)"_s);
    });
    // The description of the product now carries the post it was given.
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM product_blogs JOIN blogs ON blog_id=prod_blog_blog_id "
                         u"WHERE prod_blog_product_id=2 AND blog_site='hu';"_s),
              u"1"_s);
}

} // namespace
