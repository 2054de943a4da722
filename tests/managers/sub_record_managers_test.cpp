/*
 * Tests the side-record managers for site properties, modules, characteristics and related
 * products against a real test database. Each test builds a manager on the suite's connection with
 * a scripted interaction. It then saves, edits or deletes through the manager or through the free
 * save functions, and checks the results three ways: table contents read back with SQL, the
 * model's listed columns, and the questions and messages recorded by the interaction.
 * Confirmations are queued with answerConfirm before the call that asks. destructiveQuestions and
 * transcript then show what the manager asked or said.
 */
#include <gtest/gtest.h>

#include "managers/characteristics.h"
#include "managers/managers_sql.h"
#include "managers/modules_manager.h"
#include "managers/related_products.h"
#include "managers/site_properties.h"
#include "list_columns.h"
#include "support/model_checks.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::listedColumn;

namespace {

// The product side rows the four managers keep.
class SubRecordManagersTest : public testing_support::DatabaseSuite<SubRecordManagersTest> {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that db is connected before any table is emptied.
        DatabaseSuite::SetUp();
        // Every table these tests read or write is emptied, so each test sees only the rows it
        // inserts itself.
        db->truncate({u"extra_jellemzo"_s, u"modules_hu"_s, u"modules_sk"_s, u"modules_cz"_s, u"jellemzok"_s,
                      u"related_products"_s, u"laptop_adatbazis"_s, u"stuff_adatbazis"_s, u"fieldnames"_s,
                      u"laptop_adatbazis_forditasok"_s});
    }
    // Shared by every manager a test builds, so one transcript and one set of queued answers
    // covers all of them.
    ScriptedInteraction io;
};

TEST_F(SubRecordManagersTest, SiteProperty_StoredInLowerCaseListedUnderItsUpperCaseFilter_DeleteAllKeepsOthers)
{
    managers::SitePropertiesManager manager(&db->connection(), io);
    manager.setProductId(u"7"_s);
    // The caption is what saveSiteProperty is given. With this add caption and an empty key the
    // save inserts, while the [edit] caption used further down updates the row named by the key.
    const QString add = managers::editorCaption(managers::SitePropertiesManager::editorDesign, u"add"_s);
    EXPECT_EQ(add, u"Record Details [add]"_s);
    // The fields are key, site, text and product id. The site is given upper case and the text
    // holds both quote kinds; the check below shows "hu" stored lower case and the single quote
    // stored as a double quote.
    ASSERT_TRUE(managers::saveSiteProperty(db->connection(), io, add, {{}, u"HU"_s, u"it's 17\" wide"_s, u"7"_s}));
    ASSERT_TRUE(managers::saveSiteProperty(db->connection(), io, add, {{}, u"SK"_s, u"sk text"_s, u"7"_s}));
    // A row of product 8 and a row of product 7 with product type 1. Neither may appear in product
    // 7's listing or be removed by deleteAll.
    db->exec(u"INSERT INTO extra_jellemzo VALUES (NULL, 'hu', 'other product', 0, 8), (NULL, 'hu', 'stuff', 1, 7);"_s);
    EXPECT_EQ(db->rows(u"SELECT ex_site, ex_text FROM extra_jellemzo WHERE ex_product_id=7 AND ex_product_type_id=0 "
                       u"ORDER BY ex_id;"_s),
              u"hu|it\"s 17\" wide;sk|sk text"_s);

    // The filter is upper case while the stored site is "hu", yet the row is found, so the site
    // match ignores case.
    manager.setSiteFilter(u"HU"_s);
    ASSERT_TRUE(manager.refreshGrid());
    EXPECT_EQ(listedColumn(manager.model(), u"ex_text"_s), QStringList{u"it\"s 17\" wide"_s});
    manager.setSiteFilter(u"ALL"_s);
    manager.refreshGrid();
    EXPECT_EQ(manager.rowCount(), 2);
    // The stored sites sorted; a missing standard one goes on top.
    EXPECT_EQ(manager.filterSites(), (QStringList{u"ALL"_s, u"CZ"_s, u"HU"_s, u"SK"_s}));

    // EDIT keeps the site and changes the text.
    manager.setCurrentRow(1);
    // editProperty returns the current row as an optional record. Row 1 is the SK row, and its
    // site comes back upper case although it is stored as "sk".
    const auto edited = manager.editProperty();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->site, u"SK"_s);
    managers::SiteProperty changed = *edited;
    changed.text = u"new"_s;
    ASSERT_TRUE(managers::saveSiteProperty(db->connection(), io, u"Record Details [edit]"_s, changed));
    // key holds the row's ex_id, so this query reads the very row the edit caption updated.
    EXPECT_EQ(db->scalar(u"SELECT ex_text FROM extra_jellemzo WHERE ex_id="_s + edited->key + u';'), u"new"_s);

    io.answerConfirm(true);
    // Only product 7's type-0 rows go: the other product's row and the type-1 row are still there
    // afterwards.
    ASSERT_TRUE(manager.deleteAll());
    EXPECT_EQ(io.destructiveQuestions(), QStringList{u"Do you really want to empty the database for product: 7"_s});
    EXPECT_EQ(db->rows(u"SELECT ex_text FROM extra_jellemzo ORDER BY ex_id;"_s), u"other product;stuff"_s);
    EXPECT_EQ(manager.rowCount(), 0);
    // Cleared so that the transcript check below sees only the message from editing an empty list.
    io.clear();
    // With no rows listed, editProperty shows a message instead of returning a record.
    EXPECT_FALSE(manager.editProperty());
    EXPECT_EQ(io.transcript(), QStringList{u"message: No records in database"_s});
}

TEST_F(SubRecordManagersTest, Modules_EditorPositionsOnAnEmptySite_StartWithTopAndEndWithProcessor)
{
    managers::ModulesManager manager(&db->connection(), io);
    // The site chooses the table, here modules_sk.
    manager.setSite(u"SK"_s);
    // On an empty site all 24 standard positions are offered. The list starts with top and bottom,
    // then goes through pairs such as garancia_bottom and garancia_top, and ends with
    // processzor_bottom and processzor_top.
    const QStringList positions = manager.editorPositions();
    ASSERT_EQ(positions.size(), 24);
    EXPECT_EQ(positions.mid(0, 4),
              (QStringList{u"top"_s, u"bottom"_s, u"garancia_bottom"_s, u"garancia_top"_s}));
    EXPECT_EQ(positions.mid(22), (QStringList{u"processzor_bottom"_s, u"processzor_top"_s}));
    db->exec(u"INSERT INTO modules_sk VALUES (NULL, 'akcio', '', 1, 'x', 0, 1), (NULL, 'top', '', 1, 'y', 0, 1);"_s);
    // The site's own positions stay below the standard ones they are not.
    EXPECT_EQ(manager.editorPositions().mid(22), (QStringList{u"processzor_top"_s, u"akcio"_s, u"top"_s}));
    // ALL comes first, then bottom and top even though no row uses bottom, then the stored akcio.
    // The stored "top" is not listed twice.
    EXPECT_EQ(manager.positionChoices(), (QStringList{u"ALL"_s, u"bottom"_s, u"top"_s, u"akcio"_s}));
}

TEST_F(SubRecordManagersTest, Modules_SaveJoinsContentLinesAndNewNeedsAProduct)
{
    // Every CR and LF is removed rather than turned into a space: "abc\r\n\r\ndef\n" becomes
    // "abcdef".
    EXPECT_EQ(managers::joinContentLines(u"abc\r\n\r\ndef\n"_s), u"abcdef"_s);
    // Each run of spaces shrinks to one.
    EXPECT_EQ(managers::cleanCode(u"a    b  c d"_s), u"a b c d"_s);

    managers::ModulesManager manager(&db->connection(), io);
    // A lower-case site is taken as it stands: the caption shows "(cz)" and the rows go to
    // modules_cz.
    manager.setSite(u"cz"_s);
    // Without a product id newModule refuses and shows the message checked below.
    EXPECT_FALSE(manager.newModule());
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: Modult csak termék mellé lehet létrehozni. Elõbb meg kell jelölni egy termék id-t"_s});
    // The arguments are product, position and search text. Fixing product 12 lets newModule return
    // a record for it.
    manager.setFilter(u"12"_s, u"ALL"_s, {});
    const auto module = manager.newModule();
    ASSERT_TRUE(module);
    // true asks for the add caption, which also names the site.
    const QString caption = manager.editorCaptionFor(true);
    EXPECT_EQ(caption, u"add Details [add] (cz)"_s);
    managers::Module m = *module;
    m.position = u"Garancia_Top"_s;
    m.title = u"Don't miss"_s;
    m.titleVisible = false;
    m.content = u"abc\n\ndef"_s;
    // Stored as position "garancia_top" lower-cased, title with the apostrophe turned into a
    // double quote, visibility 0, content with its line breaks dropped, and product 12.
    ASSERT_TRUE(managers::saveModule(db->connection(), io, caption, m));
    EXPECT_EQ(db->rows(u"SELECT mod_position, mod_box_caption, mod_box_caption_visible, mod_text, mod_product_id "
                       u"FROM modules_cz;"_s),
              u"garancia_top|Don\"t miss|0|abcdef|12"_s);

    // The grid has to be refreshed so that editModule reads the saved row.
    ASSERT_TRUE(manager.refreshGrid());
    const auto edited = manager.editModule();
    ASSERT_TRUE(edited);
    // The hidden-title flag survives the round trip through the 0 stored in the table.
    EXPECT_FALSE(edited->titleVisible);
    m = *edited;
    m.content = u"ghi"_s;
    // false gives the edit caption, so the row is updated: modules_cz still holds exactly one row.
    ASSERT_TRUE(managers::saveModule(db->connection(), io, manager.editorCaptionFor(false), m));
    EXPECT_EQ(db->rows(u"SELECT mod_text FROM modules_cz;"_s), u"ghi"_s);
}

TEST_F(SubRecordManagersTest, Modules_DeleteAllForOneProduct_KeepsEveryOtherProductsModules)
{
    // Product 5 and product 6 both have a module on HU, and product 5 has another on SK.
    db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', '', 1, 'a', 0, 5), (NULL, 'top', '', 1, 'b', 0, 6);"_s);
    db->exec(u"INSERT INTO modules_sk VALUES (NULL, 'top', '', 1, 'c', 0, 5);"_s);
    managers::ModulesManager manager(&db->connection(), io);
    // The manager is fixed to product 5 and keeps its default site, HU, as the question below
    // shows.
    manager.lockToProduct(u"5"_s);
    manager.refreshGrid();
    io.answerConfirm(true);
    ASSERT_TRUE(manager.deleteAll());
    EXPECT_EQ(io.destructiveQuestions(),
              QStringList{u"Do you really want to delete every module of product: 5 on site HU?"_s});
    // Only product 5's HU row is gone. Its SK module survives because deleteAll acts on the
    // current site's table alone.
    EXPECT_EQ(db->rows(u"SELECT mod_text FROM modules_hu;"_s), u"b"_s);
    EXPECT_EQ(db->count(u"modules_sk"_s), 1);

    // From the main menu with every product listed: the site's table, and the question says so.
    io.clear();
    // A manager with no product lists every product, so deleteAll empties the site's whole table
    // after a differently worded question.
    managers::ModulesManager all(&db->connection(), io);
    all.refreshGrid();
    // Declining the question leaves the table as it was, and deleteAll returns false.
    io.answerConfirm(false);
    EXPECT_FALSE(all.deleteAll());
    EXPECT_EQ(db->count(u"modules_hu"_s), 1);
    io.answerConfirm(true);
    ASSERT_TRUE(all.deleteAll());
    EXPECT_EQ(io.destructiveQuestions().last(),
              u"Do you really want to empty the database? Every product's modules on site HU will be deleted."_s);
    EXPECT_EQ(db->count(u"modules_hu"_s), 0);
    EXPECT_EQ(db->count(u"modules_sk"_s), 1);
}

TEST_F(SubRecordManagersTest, Modules_SearchMatchesPercentUnderscoreQuoteAndBackslashLiterally)
{
    // The rows 500 off and axb are there so that a search treating % or _ as a wildcard would find
    // two rows instead of one. The doubled backslashes in the C++ literal reach the SQL as one
    // escaped backslash, so the stored text is c:\dir.
    db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', '', 1, '50% off', 0, 1), "
             u"(NULL, 'top', '', 1, '500 off', 0, 1), (NULL, 'top', '', 1, 'a_b', 0, 1), "
             u"(NULL, 'top', '', 1, 'axb', 0, 1), (NULL, 'top', '', 1, 'it''s', 0, 1), "
             u"(NULL, 'top', '', 1, 'c:\\\\dir', 0, 1);"_s);
    managers::ModulesManager manager(&db->connection(), io);
    const struct {
        QString search;
        QString found;
    } cases[] = {{u"50%"_s, u"50% off"_s}, {u"a_b"_s, u"a_b"_s}, {u"it's"_s, u"it's"_s}, {u":\\d"_s, u"c:\\dir"_s}};
    for (const auto& c : cases) {
        // The arguments are product, position and search text. ALL for both leaves only the search
        // text to narrow the list.
        manager.setFilter(u"ALL"_s, u"ALL"_s, c.search);
        ASSERT_TRUE(manager.refreshGrid()) << c.search.toStdString();
        EXPECT_EQ(listedColumn(manager.model(), u"mod_text"_s), QStringList{c.found}) << c.search.toStdString();
    }
    // No query failed, since the manager reported nothing for any of the four searches.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(SubRecordManagersTest, Characteristics_SaveEditAndDelete)
{
    managers::CharacteristicsManager manager(&db->connection(), io);
    const testing_support::ModelChecks checks(&manager.model());
    manager.setProductId(u"3"_s);
    // A new record carries the key NA. Saving such a record inserts a row, and both saves below do
    // so.
    managers::Characteristic c = manager.newCharacteristic();
    EXPECT_EQ(c.key, u"NA"_s);
    // An empty title is refused with a message and nothing is written.
    ASSERT_FALSE(managers::saveCharacteristic(db->connection(), io, c));
    EXPECT_EQ(io.transcript(), QStringList{u"message: Record must have title!"_s});
    c.site = u"hu"_s;
    // Needing an image with green false stores green 0 and red 1. The second save, without
    // needImage, stores 0 for both.
    c.needImage = true;
    c.green = false;
    // Surrounding spaces are trimmed: "  Súly " is stored as "Súly".
    c.title = u"  Súly "_s;
    c.value = u"1,2 kg"_s;
    ASSERT_TRUE(managers::saveCharacteristic(db->connection(), io, c));
    c.site = u"none"_s;
    c.needImage = false;
    c.title = u"Belső"_s;
    // c still carries the key NA, so this save adds a second row rather than changing the first.
    ASSERT_TRUE(managers::saveCharacteristic(db->connection(), io, c));
    EXPECT_EQ(db->rows(u"SELECT jell_gep_id, jell_site, jell_need_image_green, jell_need_image_red, jell_title, "
                       u"jell_value FROM jellemzok ORDER BY jell_id;"_s),
              u"3|hu|0|1|Súly|1,2 kg;3|none|0|0|Belső|1,2 kg"_s);

    ASSERT_TRUE(manager.refreshGrid());
    // The grid lists Belső before Súly, not in insert order.
    EXPECT_EQ(listedColumn(manager.model(), u"jell_title"_s), (QStringList{u"Belső"_s, u"Súly"_s}));
    manager.setCurrentRow(1);
    auto edited = manager.editCharacteristic();
    ASSERT_TRUE(edited);
    // needImage and green are read back from green 0 and red 1.
    EXPECT_TRUE(edited->needImage);
    EXPECT_FALSE(edited->green);
    edited->green = true;
    ASSERT_TRUE(managers::saveCharacteristic(db->connection(), io, *edited));
    // Turning green on flips the pair to green 1, red 0, which CONCAT shows as "10".
    EXPECT_EQ(db->scalar(u"SELECT CONCAT(jell_need_image_green, jell_need_image_red) FROM jellemzok WHERE jell_id="_s
                         + edited->key + u';'),
              u"10"_s);
    // The choices are distinct: two rows sharing "1,2 kg" give one value.
    const auto choices = managers::loadCharacteristicChoices(db->connection(), io);
    EXPECT_EQ(choices.titles, (QStringList{u"Belső"_s, u"Súly"_s}));
    EXPECT_EQ(choices.values, QStringList{u"1,2 kg"_s});

    io.clear();
    io.answerConfirm(true);
    // Only the current row, Súly, is deleted, and the grid is refreshed to one row.
    ASSERT_TRUE(manager.deleteCurrent());
    EXPECT_EQ(io.destructiveQuestions(), QStringList{u"Do you really want to delete the selected entry?"_s});
    EXPECT_EQ(manager.rowCount(), 1);
    io.answerConfirm(true);
    // The remaining row of product 3 goes too.
    ASSERT_TRUE(manager.deleteAll());
    EXPECT_EQ(io.destructiveQuestions().last(), u"Do you really want to delete all items associated with id: 3?"_s);
    EXPECT_EQ(db->count(u"jellemzok"_s), 0);
}

TEST_F(SubRecordManagersTest, Related_ShortSearchKeepsTheRowsAndTheThirdCharacterFilters)
{
    // Product 9 has two type-0 rows and one type-1 row, and product 10 shares a name with one of
    // them. Only product 9's type-0 rows are listed, sorted by name.
    db->exec(u"INSERT INTO related_products VALUES (NULL, 9, 0, 1, 0, 'HP ProBook'), (NULL, 9, 0, 2, 0, 'Dell'), "
             u"(NULL, 9, 1, 3, 0, 'stuff row'), (NULL, 10, 0, 1, 0, 'HP ProBook');"_s);
    managers::RelatedProductsManager manager(&db->connection(), io);
    manager.setProductId(u"9"_s);
    EXPECT_EQ(manager.caption(), u"Related Products [9]"_s);
    ASSERT_TRUE(manager.refreshGrid());
    EXPECT_EQ(listedColumn(manager.model(), u"rel_product_name"_s), (QStringList{u"Dell"_s, u"HP ProBook"_s}));
    EXPECT_EQ(manager.statusLine(), u"Listed Items: 2"_s);
    // With fewer than three characters typed, refreshGrid returns false and the previous two rows
    // stay listed.
    for (const QString& typed : {u"P"_s, u"Pr"_s}) {
        manager.setSearch({u"Terméknév"_s, typed});
        EXPECT_FALSE(manager.refreshGrid());
        EXPECT_EQ(manager.rowCount(), 2);
    }
    // At three characters the search filters.
    manager.setSearch({u"Terméknév"_s, u"Pro"_s});
    ASSERT_TRUE(manager.refreshGrid());
    EXPECT_EQ(listedColumn(manager.model(), u"rel_product_name"_s), QStringList{u"HP ProBook"_s});
    // The search runs against the column named by the first value, here the related product's id.
    manager.setSearch({u"Termék ID (Related)"_s, u"222"_s});
    manager.refreshGrid();
    EXPECT_EQ(manager.rowCount(), 0);

    // The search is cleared so deleteAll works on the full list of product 9.
    manager.setSearch({});
    manager.refreshGrid();
    io.answerConfirm(true);
    ASSERT_TRUE(manager.deleteAll());
    EXPECT_EQ(io.destructiveQuestions(), QStringList{u"Delete all Associations for this product?"_s});
    EXPECT_EQ(db->count(u"related_products"_s), 2); // the other product's and the type 1 row
}

TEST_F(SubRecordManagersTest, RelatedPicker_AddsOnlyWhatIsNotRelatedYet_AccessoriesSearchTheirName)
{
    // Laptop 2 is already related to product 9 by the row inserted below, so the picker must not
    // add it again.
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev) VALUES (1, '0001', 'HP', 'ProBook'), "
             u"(2, '0002', 'Dell', 'Latitude'), (3, '0003', 'Lenovo', 'ThinkPad');"_s);
    db->exec(u"INSERT INTO stuff_adatbazis (id, sorszam, gyarto, nev) VALUES (1, 'S1', 'Logitech', 'Egér'), "
             u"(2, 'S2', 'HP', 'Táska');"_s);
    db->exec(u"INSERT INTO related_products VALUES (NULL, 9, 0, 2, 0, 'Dell Latitude');"_s);
    managers::RelatedProductPicker picker(&db->connection(), io, managers::RelatedProductPicker::Kind::Products,
                                          u"9"_s);
    const testing_support::ModelChecks checks(&picker.model()); // the captions change with the columns
    EXPECT_EQ(picker.caption(), u"Add Related Product (Laptop, Minden egyben PC, Tablet) [9] <0>"_s);
    ASSERT_TRUE(picker.refreshGrid());
    // All three laptops are listed, highest id first, including the one that is already related.
    ASSERT_EQ(listedColumn(picker.model(), u"id"_s), (QStringList{u"3"_s, u"2"_s, u"1"_s}));
    // The columns as the main grid shows them; a field without a caption row keeps its name.
    db->exec(u"INSERT INTO fieldnames (fieldname, realname, width, visible) VALUES ('nev', 'Old', 10, 1), "
             u"('nev', 'Név', 120, 0);"_s);
    picker.refreshGrid();
    // The column is looked up by name because its position follows the table's own column order.
    const int nev = int(picker.model().columnNames().indexOf(u"nev"_s));
    EXPECT_EQ(picker.model().headerData(nev, Qt::Horizontal, Qt::DisplayRole).toString(), u"Név"_s);
    EXPECT_EQ(picker.model().layout().widths.at(nev), 120);
    EXPECT_FALSE(picker.model().layout().visible.at(nev));
    EXPECT_EQ(picker.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"id"_s);
    EXPECT_TRUE(picker.Exists(u"2"_s));
    EXPECT_EQ(picker.select({0, 1}, true), 1); // 2 is related already
    EXPECT_EQ(picker.select({}, false), 0);    // the current row, 3, now too
    // Exactly one row links 9 to 3, so the second select added no duplicate.
    EXPECT_EQ(db->count(u"related_products"_s, u"rel_product_id=9 AND rel_related_product_id=3"_s), 1);
    // The stored name is filled in from the product table.
    EXPECT_FALSE(db->scalar(u"SELECT rel_product_name FROM related_products WHERE rel_related_product_id=3;"_s)
                     .isEmpty());

    // The accessories picker reads stuff_adatbazis, and its rows are stored with related type 1.
    managers::RelatedProductPicker accessories(&db->connection(), io,
                                               managers::RelatedProductPicker::Kind::Accessories, u"9"_s);
    // The search column is given by its caption, Név.
    accessories.setSearch({u"Név"_s, u"Tás"_s});
    ASSERT_TRUE(accessories.refreshGrid());
    EXPECT_EQ(listedColumn(accessories.model(), u"id"_s), QStringList{u"2"_s});
    EXPECT_EQ(accessories.select({}, false), 1);
    EXPECT_EQ(db->rows(u"SELECT rel_related_product_id, rel_related_product_type_id FROM related_products "
                       u"WHERE rel_related_product_type_id=1;"_s),
              u"2|1"_s);

    accessories.setSearch({u"Név"_s, u"zzz"_s});
    accessories.refreshGrid();
    io.clear();
    // With nothing listed, select shows a message and adds nothing.
    EXPECT_FALSE(accessories.select({}, false));
    EXPECT_EQ(io.transcript(), QStringList{u"message: No records are listed"_s});
}

} // namespace
