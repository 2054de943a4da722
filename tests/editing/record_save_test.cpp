/*
 * Tests writing a product record to the database. Adding, editing, rolling back when a write fails
 * midway, fixing category associations and discarding rows filed under a temporary id are all
 * covered. Loading and cloning records, refusing bad amounts and tildes, the row values and
 * translation prompts are tested too. Before each test RecordSaveTest empties the product,
 * category, price, currency, stock, data-sheet, translation and temporary-id side tables. It then
 * seeds a three-level category tree, a sale category, product 1 with serial 0100, and translations
 * of two form texts. A new product's side rows may wait under the temporary id -4242 until an Add
 * moves them to the product's real id. save() wraps writeProductRecord with conversion on and the
 * interaction the test scripts.
 */
#include <gtest/gtest.h>

#include "editing/product_record_io.h"
#include "editing/record_save.h"
#include "editing/side_records.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using editing::CategoryChoice;
using editing::ProductRecord;
using editing::RecordMode;
using editing::SaveRequest;
using testing_support::ScriptedInteraction;

namespace {

// This value must match the -4242 written literally in each insert below.
const QString temp = u"-4242"_s;

// The side tables a new product's rows may wait in, with their product-id column.
const struct {
    const char* table;
    const char* idColumn;
    const char* insertUnderTemp; // one row filed under the temporary id
} tempTables[] = {
    {"product_categories", "prod_cat_product_id", "INSERT INTO product_categories VALUES (NULL, 0, -4242, 1)"},
    {"extra_jellemzo", "ex_product_id", "INSERT INTO extra_jellemzo VALUES (NULL, 'hu', 'x', 0, -4242)"},
    {"modules", "mod_product_id", "INSERT INTO modules VALUES (NULL, 'top', 'c', 1, 't', 0, -4242)"},
    {"modules_hu", "mod_product_id", "INSERT INTO modules_hu VALUES (NULL, 'top', 'c', 1, 't', 0, -4242)"},
    {"modules_sk", "mod_product_id", "INSERT INTO modules_sk VALUES (NULL, 'top', 'c', 1, 't', 0, -4242)"},
    {"modules_cz", "mod_product_id", "INSERT INTO modules_cz VALUES (NULL, 'top', 'c', 1, 't', 0, -4242)"},
    {"product_custom_fields", "pcf_product_id", "INSERT INTO product_custom_fields VALUES (NULL, 1, 0, 'n', -4242, 'hu')"},
    {"product_blogs", "prod_blog_product_id", "INSERT INTO product_blogs VALUES (NULL, 1, 0, -4242, 'b')"},
    {"jellemzok", "jell_gep_id", "INSERT INTO jellemzok VALUES (NULL, -4242, 'all', 0, 0, 't', 'v')"},
    {"related_products", "rel_product_id", "INSERT INTO related_products VALUES (NULL, -4242, 0, 7, 0, 'n')"},
    {"parameters", "param_product_id", "INSERT INTO parameters VALUES (NULL, -4242, 0, 'k', 'v')"},
    {"related_categories", "rel_product_id", "INSERT INTO related_categories VALUES (NULL, -4242, 0, 3, 0, 'n')"},
};

class RecordSaveTest : public testing_support::DatabaseSuite<RecordSaveTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        QStringList tables{u"laptop_adatbazis"_s, u"categories"_s, u"fix_arak"_s, u"product_valuta"_s,
                           u"product_adatlap"_s, u"a_betu"_s, u"product_raktaron"_s,
                           u"laptop_adatbazis_forditasok"_s};
        for (const auto& t : tempTables)
            tables.append(QString::fromLatin1(t.table));
        db->truncate(tables);
        // Laptop > HP Laptop > HP ProBook, and the laptops' sale category.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
                 u"(3, 'HP ProBook', 2, 2), (4, 'Laptop AKCIÓ', 0, -1), (5, 'Dell Laptop', 1, 1);"_s);
        // With product 1 holding serial 0100, an added product is handed serial 101.
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, nev) VALUES (1, '0100', 'Other');"_s);
        // The free texts of the form are known to the dictionary.
        for (const QString& phrase : {u"Háttérvilágítás"_s, u"1 év"_s})
            for (const QString& language : {u"HU"_s, u"SK"_s})
                db->addTranslation(phrase, language, phrase + u" "_s + language);
    }

    static ProductRecord laptopForm()
    {
        // The form's values exercise the save's clean-up: the quote in nev is kept, the spaces
        // around kulonlegessegek and valuta are trimmed, and valuta is upper-cased. In extra_mezo
        // each single quote becomes a double quote, giving 17"".
        ProductRecord form = editing::NewRecord(u"0101"_s);
        // With the temporary id, an Add moves the rows waiting under -4242.
        form.id = temp;
        form.gyarto = u"HP"_s;
        form.nev = u"O'Brien ProBook"_s; // identity texts keep their quote
        form.processzor = u"Intel Core i5-8250U"_s;
        form.operacios_rendszer = u"Windows 10 Pro"_s;
        form.kulonlegessegek = u" Háttérvilágítás "_s;
        form.garancia = u"1 év"_s;
        form.extra_mezo = u"17'' kijelző"_s;
        // Spaces are dropped and the decimal comma becomes a point: "1 234,5" is stored as 1234.5.
        form.netto_darabar = u"1 234,5"_s;
        form.uj_netto_darabar = u"1 200"_s;
        // The empty third part is stored as 0, giving 10|2.5|0.
        form.tobbletnyeresegek = u"10| 2,5|"_s;
        // Stored as 199990|0|5.5.
        form.fix_ar = u"199 990|0|5,5"_s;
        form.valuta = u" huf "_s;
        form.raktaron = u"1"_s;
        form.adatlap = true;
        return form;
    }

    // With sale set, the sale category (id 4) is filed as well as the three levels.
    static CategoryChoice probook(bool sale = true) { return {u"Laptop"_s, u"HP Laptop"_s, u"HP ProBook"_s, sale}; }

    editing::SaveOutcome save(RecordMode mode, const ProductRecord& form, const CategoryChoice& categories = {})
    {
        SaveRequest request;
        request.mode = mode;
        request.form = form;
        request.categories = categories;
        request.temporaryId = temp;
        request.conversionOn = true;
        return editing::writeProductRecord(db->connection(), io, request, {});
    }

    static void fileUnderTemp()
    {
        for (const auto& t : tempTables)
            db->exec(QString::fromLatin1(t.insertUnderTemp) + u";"_s);
    }

    static int rowsOf(const QString& table, const QString& idColumn, const QString& id)
    {
        // Matches the id as a quoted string in the WHERE clause.
        return db->count(table, idColumn + u"='"_s + id + u"'"_s);
    }

    ScriptedInteraction io;
};

TEST_F(RecordSaveTest, Add_WritesTheRowAndEverySideRowAndMovesWhatWaitedUnderTheTemporaryId)
{
    fileUnderTemp();
    const editing::SaveOutcome outcome = save(RecordMode::Add, laptopForm(), probook());
    ASSERT_TRUE(outcome.saved) << io.transcript().join(u'\n').toStdString();
    const QString id = outcome.id;
    // Product 1 already exists, so the new product gets id 2.
    EXPECT_EQ(id, u"2"_s);

    // The components are stored converted, for example the processor as Intel|Core i5-8250U|||1|.
    // Because the columns are joined with '|', the three-part tobbletnyeresegek and the default
    // kedvezmenyek 0|0|0 each take three slots in the expected string.
    EXPECT_EQ(db->rows(u"SELECT sorszam, gyarto, nev, processzor, operacios_rendszer, kulonlegessegek, garancia, "
                       u"extra_mezo, netto_darabar, uj_netto_darabar, tobbletnyeresegek, kedvezmenyek, published, "
                       u"special, `status` FROM laptop_adatbazis WHERE id='2';"_s).toStdString(),
              QString(u"101|HP|O'Brien ProBook|Intel|Core i5-8250U|||1||1|1|Windows 10 Pro|1|Háttérvilágítás|1 év|"
              u"17\"\" kijelző|1234.5|1200|10|2.5|0|0|0|0|1|0|elérhetõ"_s).toStdString());
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_ar_hu, fix_ar_sk, fix_ar_cz FROM fix_arak;"_s), u"2|199990|0|5.5"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_val_product_id, prod_val_valuta FROM product_valuta;"_s), u"2|HUF"_s);
    EXPECT_EQ(db->rows(u"SELECT pa_product_id, pa_adatlap FROM product_adatlap;"_s), u"2|1"_s);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"2"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_rak_product_id FROM product_raktaron;"_s), u"2"_s);
    // The three chosen levels and the sale category replace what the manager filed.
    EXPECT_EQ(db->rows(u"SELECT prod_cat_category_id FROM product_categories ORDER BY prod_cat_category_id;"_s),
              u"1;2;3;4"_s);
    for (const auto& t : tempTables) {
        const QString table = QString::fromLatin1(t.table);
        const QString column = QString::fromLatin1(t.idColumn);
        // The temporary-id row in modules is expected to remain. product_categories is left out of
        // the new-id check because its rows were checked above.
        EXPECT_EQ(rowsOf(table, column, temp), table == u"modules"_s ? 1 : 0) << t.table;
        if (table != u"modules"_s && table != u"product_categories"_s) {
            EXPECT_EQ(rowsOf(table, column, id), 1) << t.table;
        }
    }
    EXPECT_TRUE(io.transcript().contains(u"message: Association FIX Completed"_s)) << io.transcript().join(u'\n').toStdString();
}

TEST_F(RecordSaveTest, Add_SerialIsHandedOutAtSaveTimeUnlessItIsAnAkcSerial)
{
    const struct {
        QString typed;
        QString stored;
    } cases[] = {{u"0100"_s, u"101"_s}, {u"55"_s, u"101"_s}, {u"akc-7"_s, u"akc-7"_s}};
    for (const auto& c : cases) {
        // Other products are removed so that every case is handed the same next serial.
        db->exec(u"DELETE FROM laptop_adatbazis WHERE id<>1;"_s);
        ProductRecord form = laptopForm();
        form.sorszam = c.typed;
        const editing::SaveOutcome outcome = save(RecordMode::Add, form);
        ASSERT_TRUE(outcome.saved);
        EXPECT_EQ(db->scalar(u"SELECT sorszam FROM laptop_adatbazis WHERE id='"_s + outcome.id + u"';"_s), c.stored)
            << c.typed.toStdString();
    }
}

TEST_F(RecordSaveTest, Edit_UpdatesAndInsertsMissingPriceAndCurrencyRowsWithoutDoublingMarkers)
{
    // Product 1 has no fixed prices, currency, stock or data-sheet rows yet.
    ProductRecord form = laptopForm();
    form.id = u"1"_s;
    form.sorszam = u"0100"_s;
    ASSERT_TRUE(save(RecordMode::Edit, form).saved);
    // Saving twice must not add a second marker, stock or data-sheet row.
    ASSERT_TRUE(save(RecordMode::Edit, form).saved);
    EXPECT_EQ(db->rows(u"SELECT sorszam, nev, published FROM laptop_adatbazis WHERE id='1';"_s),
              u"0100|O'Brien ProBook|1"_s);
    // An Edit keeps the typed serial 0100.
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_ar_hu, fix_ar_cz FROM fix_arak;"_s), u"1|199990|5.5"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_val_valuta FROM product_valuta;"_s), u"HUF"_s);
    EXPECT_EQ(db->count(u"a_betu"_s), 1);
    EXPECT_EQ(db->count(u"product_raktaron"_s), 1);
    EXPECT_EQ(db->count(u"product_adatlap"_s), 1);

    form.raktaron = u"0"_s;
    form.valuta = u"czk"_s;
    form.fix_ar = u"1|2|3"_s;
    form.adatlap = false;
    ASSERT_TRUE(save(RecordMode::Edit, form).saved);
    // A raktaron of 0 removes the stock row, while a cleared adatlap keeps its row with 0.
    EXPECT_EQ(db->count(u"product_raktaron"_s), 0);
    EXPECT_EQ(db->rows(u"SELECT fix_ar_hu, fix_ar_sk, fix_ar_cz FROM fix_arak;"_s), u"1|2|3"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_val_valuta FROM product_valuta;"_s), u"CZK"_s);
    EXPECT_EQ(db->rows(u"SELECT pa_adatlap FROM product_adatlap;"_s), u"0"_s);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 1);
}

TEST_F(RecordSaveTest, AFailureHalfWayLeavesEverythingAsItWas)
{
    fileUnderTemp();
    // The existing fixed price for product 1 must survive the failed Edit.
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, 1, 0, '5', '5', '5');"_s);
    // With a_betu renamed, a write fails partway, so both the Add and the Edit fail.
    db->exec(u"RENAME TABLE a_betu TO a_betu_away;"_s);
    ProductRecord edited = laptopForm();
    edited.id = u"1"_s;
    const editing::SaveOutcome added = save(RecordMode::Add, laptopForm(), probook());
    const editing::SaveOutcome updated = save(RecordMode::Edit, edited, probook());
    db->exec(u"RENAME TABLE a_betu_away TO a_betu;"_s);

    EXPECT_FALSE(added.saved);
    EXPECT_FALSE(updated.saved);
    EXPECT_EQ(db->rows(u"SELECT id, nev FROM laptop_adatbazis;"_s), u"1|Other"_s);
    EXPECT_EQ(db->rows(u"SELECT fix_ar_hu FROM fix_arak;"_s), u"5"_s);
    for (const auto& t : tempTables)
        EXPECT_EQ(rowsOf(QString::fromLatin1(t.table), QString::fromLatin1(t.idColumn), temp), 1) << t.table;
    // No currency row remains, although the failure came from another table.
    EXPECT_EQ(db->count(u"product_valuta"_s), 0);
    // The Edit report carries its own note behind the server message.
    EXPECT_TRUE(io.transcript().filter(u"queryError:"_s).filter(u"Error checking existing entry"_s).size() == 1)
        << io.transcript().join(u'\n').toStdString();
}

TEST_F(RecordSaveTest, Fix_ALevelThatCannotBeFoundKeepsTheProductsCategories)
{
    // Product 1 starts filed under categories 1 and 5.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 1, 5);"_s);
    const struct {
        CategoryChoice choice;
        const char* told;
    } cases[] = {
        {{u"Nincs"_s, u"HP Laptop"_s, u"HP ProBook"_s, false}, "message: Cant't find First LEVEL category ID"},
        {{u"Laptop"_s, u"Nincs"_s, u"HP ProBook"_s, false}, "message: Can't find Second LEVEL Category ID"},
        {{u"Laptop"_s, u"HP Laptop"_s, u"Nincs"_s, false}, "message: Can't find Third LEVEL Category ID"},
    };
    ProductRecord form = laptopForm();
    form.id = u"1"_s;
    for (const auto& c : cases) {
        // The save goes on without the FIX; the product keeps the categories it had.
        io.clear();
        // The save still succeeds, and the missing level is the only message.
        EXPECT_TRUE(save(RecordMode::Edit, form, c.choice).saved);
        EXPECT_EQ(io.transcript(), QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(db->rows(u"SELECT prod_cat_category_id FROM product_categories ORDER BY 1;"_s), u"1;5"_s);
        io.clear();
        // Called directly, the fix reports failure and leaves the categories unchanged.
        EXPECT_FALSE(editing::FixCategoryAssociations(db->connection(), io, u"1"_s, c.choice, {}));
        EXPECT_EQ(db->rows(u"SELECT prod_cat_category_id FROM product_categories ORDER BY 1;"_s), u"1;5"_s);
    }
    io.clear();
    // With all three levels found and no sale category, the old category 5 is replaced by 1;2;3.
    EXPECT_TRUE(editing::FixCategoryAssociations(db->connection(), io, u"1"_s, probook(false), {}));
    EXPECT_EQ(db->rows(u"SELECT prod_cat_category_id FROM product_categories ORDER BY 1;"_s), u"1;2;3"_s);
    EXPECT_EQ(io.transcript().last(), u"message: Association FIX Completed"_s);
}

TEST_F(RecordSaveTest, Discard_CleansEveryTableOfTheTemporaryIdOnly)
{
    fileUnderTemp();
    // These rows belong to product 1 and must survive the discard.
    db->exec(u"INSERT INTO parameters VALUES (NULL, 1, 0, 'k', 'v');"_s);
    db->exec(u"INSERT INTO related_categories VALUES (NULL, 1, 0, 3, 0, 'n');"_s);
    ASSERT_TRUE(editing::DeleteWithId(db->connection(), io, temp));
    for (const auto& t : tempTables)
        EXPECT_EQ(rowsOf(QString::fromLatin1(t.table), QString::fromLatin1(t.idColumn), temp), 0) << t.table;
    EXPECT_EQ(db->count(u"parameters"_s), 1);
    EXPECT_EQ(db->count(u"related_categories"_s), 1);
}

TEST_F(RecordSaveTest, EditRecord_LoadsSideRowsAndClearsTheBufferForAProductThatIsGone)
{
    // Product 1 is given values for the load to read back.
    db->exec(u"UPDATE laptop_adatbazis SET published=1, special=0, kedvezmenyek='1|2|3' WHERE id=1;"_s);
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, 1, 0, '10', '20', '30');"_s);
    db->exec(u"INSERT INTO product_valuta VALUES (NULL, 0, 1, 'HUF');"_s);
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, 0, 1);"_s);
    db->exec(u"INSERT INTO product_adatlap VALUES (NULL, 1, 0, 1);"_s);
    shell::Query query(db->connection());
    ProductRecord record;
    ASSERT_EQ(editing::EditRecord(query, io, u"1"_s, record), editing::RecordRead::Loaded);
    EXPECT_EQ(record.id, u"1"_s);
    EXPECT_EQ(record.nev, u"Other"_s);
    EXPECT_EQ(record.publish, u"1"_s);
    // The published and special columns are loaded into publish and onspecial.
    EXPECT_EQ(record.onspecial, u"0"_s);
    EXPECT_EQ(record.kedvezmenyek, u"1|2|3"_s);
    // The three fixed prices are joined in HU, SK, CZ order.
    EXPECT_EQ(record.fix_ar, u"10|20|30"_s);
    EXPECT_EQ(record.valuta, u"HUF"_s);
    EXPECT_EQ(record.raktaron, u"1"_s);
    EXPECT_TRUE(record.adatlap);

    // A product without side rows gets the defaults; one that is gone leaves nothing.
    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (9, 'Bare');"_s);
    ASSERT_EQ(editing::EditRecord(query, io, u"9"_s, record), editing::RecordRead::Loaded);
    // Missing side rows give the defaults: zero prices, EUR, no stock and no data sheet.
    EXPECT_EQ(record.fix_ar, u"0|0|0"_s);
    EXPECT_EQ(record.valuta, u"EUR"_s);
    EXPECT_EQ(record.raktaron, u"0"_s);
    EXPECT_FALSE(record.adatlap);
    EXPECT_EQ(editing::EditRecord(query, io, u"77"_s, record), editing::RecordRead::Missing);
    // For a missing id the record is reset to the default-constructed one.
    EXPECT_EQ(record, ProductRecord{});
}

TEST_F(RecordSaveTest, AnAmountThePriceRulesCannotHandleIsRefusedAndNothingIsWritten)
{
    fileUnderTemp();
    const struct {
        QString ProductRecord::*field;
        const char* text;
        const char* caption;
    } cases[] = {
        {&ProductRecord::netto_darabar, "99999999999999999999", "Nettó darabár:"},
        {&ProductRecord::uj_netto_darabar, "1e13", "Új nettó darabár:"},
        {&ProductRecord::fix_ar, "0|0|inf", "FIX ÁRAK: CZ"},
        {&ProductRecord::kedvezmenyek, "0|12a|0", "Kedvezmények: SK"},
    };
    for (const auto& c : cases) {
        io.clear();
        ProductRecord form = laptopForm();
        // The member pointer puts the bad text into the field the case names.
        form.*c.field = QString::fromUtf8(c.text);
        EXPECT_FALSE(save(RecordMode::Add, form, probook()).saved) << c.text;
        // Exactly one message is shown, naming the field's caption followed by the rejected text
        // in quotes.
        ASSERT_EQ(io.transcript().size(), 1) << c.text;
        EXPECT_TRUE(io.transcript().first().startsWith(u"message: "_s + QString::fromUtf8(c.caption) + u" \""_s))
            << io.transcript().first().toStdString();
    }
    // Neither the product nor its marker is written, and the rows under the temporary id stay in
    // place.
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 1);
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
    for (const auto& t : tempTables)
        EXPECT_EQ(rowsOf(QString::fromLatin1(t.table), QString::fromLatin1(t.idColumn), temp), 1) << t.table;
}

TEST_F(RecordSaveTest, ATildeInATextIsRefusedNamingTheFieldAndNothingIsWritten)
{
    fileUnderTemp();
    const struct {
        QString ProductRecord::*field;
        const char* caption;
    } cases[] = {
        {&ProductRecord::nev, "Név:"},
        {&ProductRecord::kulonlegessegek, "Különlegességek:"},
        {&ProductRecord::processzor, "Processzor:"},
    };
    for (const auto& c : cases) {
        io.clear();
        ProductRecord form = laptopForm();
        // Appends a tilde to a field that is otherwise valid.
        form.*c.field += u" ~ x"_s;
        EXPECT_FALSE(save(RecordMode::Add, form, probook()).saved) << c.caption;
        // chopped(1) drops the caption's trailing colon, so "Név:" becomes "Név".
        EXPECT_EQ(io.transcript(), QStringList{u"message: "_s + QString::fromUtf8(c.caption).chopped(1)
                                               + u" holds a \"~\": the shops' importer would cut the product's "
                                                 u"line there. Please remove it."_s});
    }
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 1);
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
}

TEST_F(RecordSaveTest, CloneThenSave_MakesANewProductWithCopiedSideRows)
{
    // Product 1 gets three categories, a module whose text holds an escaped quote, and a fixed
    // price.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 1, 2), (NULL, 0, 1, 3);"_s);
    db->exec(u"INSERT INTO modules_sk VALUES (NULL, 'top', 'c', 1, 'it''s', 0, 1);"_s);
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, 1, 0, '10', '20', '30');"_s);
    shell::Query query(db->connection());
    ProductRecord record;
    // Loads product 1 under the temporary id and serial 0101.
    ASSERT_EQ(editing::CloneRecord(query, io, u"1"_s, temp, u"0101"_s, record), editing::RecordRead::Loaded);
    EXPECT_EQ(record.id, temp);
    editing::copySideRecords(query, io, u"1"_s, temp);
    // The category choice is read back from the copied rows under the temporary id.
    const CategoryChoice choice = editing::productCategoryChoice(db->connection(), io, temp);
    EXPECT_EQ(choice.first + u'/' + choice.second + u'/' + choice.third, u"Laptop/HP Laptop/HP ProBook"_s);

    // The loaded record is passed through readableRecord before the save, which runs with
    // conversion on.
    const editing::SaveOutcome outcome = save(RecordMode::Add, editing::readableRecord(record, true), choice);
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(db->rows(u"SELECT id, sorszam, nev FROM laptop_adatbazis ORDER BY id;"_s), u"1|0100|Other;2|101|Other"_s);
    // The copied module keeps its quote unchanged.
    EXPECT_EQ(db->rows(u"SELECT mod_product_id, mod_text FROM modules_sk ORDER BY mod_id;"_s), u"1|it's;2|it's"_s);
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id='2'"_s), 3);
    EXPECT_EQ(db->rows(u"SELECT fix_ar_hu FROM fix_arak WHERE fix_product_id='2';"_s), u"10"_s);
}

TEST(RecordRowValues, ConversionDecidesTheComponentsAndMagicQuotesOnlyTheFreeTexts)
{
    ProductRecord form;
    form.sorszam = u"ignored"_s;
    form.tipus = u"it's"_s;
    form.processzor = u"Intel Core i5"_s;
    form.operacios_rendszer = u"Win 'Pro'"_s;
    form.status = u"'raktáron' "_s;
    form.kedvezmenyek = u"1,5"_s;
    form.publish = u"1"_s;
    // Finds a value by its column's place in recordColumns; an unknown column name returns "?" so
    // the comparison fails.
    const auto value = [](const QStringList& values, const char* column) {
        for (qsizetype i = 0; i < editing::recordColumns().size(); ++i) {
            if (editing::recordColumns().at(i).column == QString::fromLatin1(column))
                return values.at(i);
        }
        return u"?"_s;
    };
    const QStringList on = editing::productRowValues(form, u"0200"_s, true);
    const QStringList off = editing::productRowValues(form, u"0200"_s, false);
    // One value for each of the 41 record columns.
    ASSERT_EQ(on.size(), 41);
    // The serial passed in replaces the form's sorszam.
    EXPECT_EQ(value(on, "sorszam"), u"0200"_s);
    EXPECT_EQ(value(on, "tipus"), u"it's"_s);
    EXPECT_EQ(value(on, "processzor"), u"Intel|Core i5|||1|"_s);
    EXPECT_EQ(value(off, "processzor"), u"Intel Core i5"_s);
    // Single quotes in component and status texts become double quotes, while the identity text
    // tipus keeps its own.
    EXPECT_EQ(value(off, "operacios_rendszer"), u"Win \"Pro\""_s);
    // The status is trimmed as well as having its quotes replaced.
    EXPECT_EQ(value(on, "status"), u"\"raktáron\""_s);
    // The comma becomes a point and the missing parts become 0.
    EXPECT_EQ(value(on, "kedvezmenyek"), u"1.5|0|0"_s);
    EXPECT_EQ(value(on, "published"), u"1"_s);
    // An empty special is stored as 0.
    EXPECT_EQ(value(on, "special"), u"0"_s);
}

} // namespace

namespace {

TEST_F(RecordSaveTest, SavingAsksForTheMissingTranslationsOfTheFreeTextsInHuAndSk)
{
    ProductRecord form;
    // After trimming, this text matches a known phrase and is not asked about.
    form.kulonlegessegek = u" Háttérvilágítás "_s; // known in both languages
    form.kiegeszitok = u"Táska"_s;
    // A blank text is not asked about.
    form.garancia = u"  "_s;
    io.answerText(u"Táska"_s);
    io.answerText(u"Taška"_s);
    model::LiveCatalogueReader reader(db->connection(), io);
    editing::checkFreeTextTranslations(reader, form);
    // Only the unknown text is asked about, once for HU and once for SK.
    EXPECT_EQ(io.transcript().size(), 2);
    EXPECT_TRUE(io.allAnswersUsed());
    // The answers are stored as the translations of that text.
    EXPECT_EQ(db->rows(u"SELECT `language`, forditas FROM laptop_adatbazis_forditasok WHERE szocikk='Táska' "
                       u"ORDER BY id;"_s),
              u"HU|Táska;SK|Taška"_s);
}

} // namespace
