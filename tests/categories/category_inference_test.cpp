/*
 * Tests for inferring a product's categories from its description. A pure check covers which maker
 * and model-line pairs count as business laptops. The database tests then seed a fixed category
 * table and one exchange rate for the whole suite. Each test loads the full tree, starts from a
 * description that qualifies for nothing, changes one field and runs InferCategories. It then
 * checks the rows written and that the assigned tree equals a reload from the table.
 */
#include <gtest/gtest.h>

#include "categories/category_inference.h"
#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::CategoryTree;
using categories::CatInfo;

namespace {

TEST(BusinessLaptop, AcceptedMakersAndModelLines)
{
    struct Case {
        const char* manufacturer;
        const char* name;
        bool business;
    };
    // Makers match in any case, and a misspelt model line is accepted. A one-letter line must
    // stand as its own word, so p before a dash matches but the p inside Pavilion does not. An
    // accepted line under another maker is false, as is an empty maker or name.
    const Case cases[] = {
        {"HP", "ProBook 450 G1", true},
        {"hp", "EliteBook 840", true},
        {"Dell", "Latitude E6430", true},
        {"Dell", "Lattitude E5430", true},
        {"Sony", "VAIO SV-S1311", true},
        {"Sony", "VAIO P", true},
        {"Acer", "TravelMate B113", true},
        {"Toshiba", "Portege Z30", true},
        {"Sony", "VAIO p-series", true},    // "p" before a dash is a word of its own
        {"HP", "Pavilion 15", false},       // "p" inside a word is no model line
        {"Asus", "Transformer Book T100", false},
        {"Lenovo", "ThinkPad P50 probook", false},
        {"HP", "", false},
        {"", "ProBook", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(categories::IsBusinessLaptop(QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.name)),
                  c.business)
            << c.manufacturer << " " << c.name;
}

class CategoryInferenceTest : public testing_support::DatabaseSuite<CategoryInferenceTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // Seeding stops when the database is not usable, so no statements are sent to it.
        if (!db->ok())
            return;
        // Ids 17 and 21 are inserted before their parents 18 and 22, so row order does not have to
        // follow the hierarchy.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Tablet', 0, -1), "
                 u"(3, 'Minden egyben PC - AIO PC', 0, -1), (4, 'Laptop olcsón', 0, -1), (5, 'Gamer laptop', 0, -1), "
                 u"(6, 'Laptop windows 7 rendszerrel', 0, -1), (7, 'Laptop windows 8 rendszerrel', 0, -1), "
                 u"(8, 'Laptop SSD-vel', 0, -1), (9, 'Laptop i3 processzorral', 0, -1), "
                 u"(10, 'Laptop i5 processzorral', 0, -1), (11, 'Laptop i7 processzorral', 0, -1), "
                 u"(12, 'Tablet billentyűzettel', 0, -1), (13, 'Érintőképernyős pc', 0, -1), "
                 u"(14, 'Üzleti laptop', 1, 1), (15, 'Laptop kijelző méret szerint', 0, -1), "
                 u"(16, '15 laptop kijelző', 1, 15), (18, 'Érintőképernyős laptop', 0, -1), "
                 u"(17, 'HP érintõképernyős laptop', 1, 18), (19, 'Ultrabook', 0, -1), (20, 'HP Ultrabook', 1, 19), "
                 u"(22, 'Érintőképernyős ultrabook', 0, -1), (21, 'HP érintőképernyős ultrabook', 1, 22), "
                 u"(23, 'Női laptopok', 0, -1), (24, 'HP Női laptopok', 1, 23), (25, 'HP Laptop', 1, 1), "
                 u"(26, 'HP ProBook', 2, 25);"_s);
        // 300 EUR is 114 390 Ft (cheap), 400 EUR 152 490 Ft.
        db->exec(u"INSERT INTO exchange_rates VALUES (NULL, 'EUR', 'HUF', '300');"_s);
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        categories::LiveCategoryReader reader(db->connection(), io);
        // The full tree is reloaded for each test, so edits made through it in one test do not
        // carry over.
        ASSERT_TRUE(categories::LoadCategories(all, categories::AllCategories, {}, reader));
    }
    // A laptop that qualifies for nothing beyond its series.
    static CatInfo plain()
    {
        // Each field stays just outside its rule: a 10.1-inch non-touch display, a card with no
        // memory size, no Windows, a non-SSD disk, an unmatched processor family, an empty
        // keyboard language and a price above the cheap limit.
        CatInfo info;
        info.manufacturer = u"HP"_s;
        info.productName = u"Pavilion 15"_s;
        info.display = u"10.1\"|HD|1366x768|1|1|0|"_s;
        info.graphicsCard = u"1|Intel|HD Graphics 4000||DDR3|1"_s;
        info.operatingSystem = u"1|1|Linux|1"_s;
        info.hardDisk = u"1|500 GB|SATA|5400rpm|1"_s;
        info.processor = u"AMD|A6-5200|2GHz|2GHz|4|2MB"_s;
        info.keyboard = u"1||1"_s;
        info.currency = u"EUR"_s;
        info.newNetPrice = u"400"_s;
        return info;
    }
    // The names of the product's laptop categories, oldest assignment first.
    QString assigned(const QString& productId)
    {
        // Only type-0 rows are listed, by name, so each case's expectation is one readable string.
        return db->scalar(u"SELECT GROUP_CONCAT(cat_category_name ORDER BY prod_cat_id SEPARATOR ', ') "
                          u"FROM product_categories JOIN categories ON cat_id=prod_cat_category_id "
                          u"WHERE prod_cat_type_id=0 AND prod_cat_product_id="_s
                          + productId);
    }
    QStringList reloadedPaths(const QString& productId)
    {
        categories::LiveCategoryReader reader(db->connection(), io);
        CategoryTree tree;
        categories::LoadCategories(tree, categories::ProductCategories, productId, reader);
        QStringList paths;
        for (CategoryTree::NodeId node : tree.displayOrder())
            paths.append(tree.path(node));
        return paths;
    }

    testing_support::ScriptedInteraction io;
    CategoryTree all;
};

TEST_F(CategoryInferenceTest, EachRuleAssignsItsCategory)
{
    struct Case {
        const char* rule;
        int type;
        std::function<void(CatInfo&)> change;
        QString added; // after "Laptop, HP Laptop, HP ProBook"
    };
    using namespace categories;
    // Each rule appends its categories after the type root and the series path, with parents
    // before children. For example, the size rule writes the size group and then its 15-inch
    // child. With two Windows entries, both categories are added.
    const Case cases[] = {
        {"nothing", LaptopType, [](CatInfo&) {}, {}},
        {"business", LaptopType, [](CatInfo& i) { i.productName = u"ProBook 450"_s; }, u", Üzleti laptop"_s},
        {"touch", LaptopType, [](CatInfo& i) { i.display = u"10.1\"|||||1"_s; }, u", Érintőképernyős laptop, HP érintõképernyős laptop"_s},
        {"cheap", LaptopType, [](CatInfo& i) { i.newNetPrice = u" 300 "_s; }, u", Laptop olcsón"_s},
        {"gamer", LaptopType, [](CatInfo& i) { i.graphicsCard += u"^1|AMD|Radeon HD 8750M|1GB|DDR3|1"_s; },
         u", Gamer laptop"_s},
        {"size", LaptopType, [](CatInfo& i) { i.display = u"15,6\"|HD|1366x768|1|1|0|"_s; },
         u", Laptop kijelző méret szerint, 15 laptop kijelző"_s},
        {"windows", LaptopType,
         [](CatInfo& i) { i.operatingSystem = u"1|1|Windows 8.1 64 bit|1^1|1|Microsoft WINDOWS 7 Pro|1"_s; },
         u", Laptop windows 7 rendszerrel, Laptop windows 8 rendszerrel"_s},
        {"ssd", LaptopType, [](CatInfo& i) { i.hardDisk = u"1|256 GB|ssd|1"_s; }, u", Laptop SSD-vel"_s},
        {"processor", LaptopType, [](CatInfo& i) { i.processor = u"Intel|Core I5-3317U|1.7GHz"_s; },
         u", Laptop i5 processzorral"_s},
        {"ultrabook", UltrabookType, [](CatInfo& i) { i.display = u"13.3\"|||||1"_s; },
         u", Érintőképernyős laptop, HP érintõképernyős laptop, Ultrabook, HP Ultrabook, "
         u"Érintőképernyős ultrabook, HP érintőképernyős ultrabook"_s},
        {"women", WomensLaptopType, [](CatInfo&) {}, u", Női laptopok, HP Női laptopok"_s},
        // A tablet is only asked about its keyboard, however cheap and touchy it is.
        {"tablet", TabletType,
         [](CatInfo& i) {
             i.keyboard = u"1|HU|1"_s;
             i.display = u"10.1\"|||||1"_s;
             i.newNetPrice = u"300"_s;
         },
         u", Tablet billentyűzettel"_s},
        {"aio", AioType,
         [](CatInfo& i) {
             i.display = u"23\"|||||1"_s;
             i.processor = u"Intel|Core i7|3GHz"_s;
         },
         u", Érintőképernyős pc"_s},
    };
    // Ids start at 101 and rise with each case, so rows from earlier cases never mix in, since the
    // tables are not emptied between them.
    int product = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const QString id = QString::number(++product);
        CatInfo info = plain();
        c.change(info);
        CategoryTree assignedTree;
        // A stale root is planted. The final comparison with a reload shows that the tree was
        // rebuilt from what was stored.
        assignedTree.addRoot(u"left from before"_s);
        model::LiveCatalogueReader prices(db->connection(), io);
        // Cleared so that only this call's messages are compared.
        io.clear();
        categories::InferCategories(all, assignedTree, id, info, c.type, u"ProBook"_s, db->connection(), prices, io);
        EXPECT_EQ(io.transcript(), QStringList{u"message: VÉGEZTEM!\r\rAzért még ellenõrizd Te is!"_s});
        EXPECT_EQ(assigned(id), QString(u"Laptop, HP Laptop, HP ProBook"_s + c.added));
        QStringList paths;
        for (CategoryTree::NodeId node : assignedTree.displayOrder())
            paths.append(assignedTree.path(node));
        QStringList stored = reloadedPaths(id);
        // Both lists are sorted, so only the set of paths is compared, not their order.
        paths.sort();
        stored.sort();
        EXPECT_EQ(paths, stored) << "the tree shows what was stored";
    }
}

TEST_F(CategoryInferenceTest, TypeAndSeriesComeFirst)
{
    model::LiveCatalogueReader prices(db->connection(), io);
    CategoryTree assignedTree;
    const CatInfo info = plain();
    // SelectType, or an empty series, stops with a request to pick a category first. A series with
    // no category stops with a message giving the path it looked for: the type root, the
    // manufacturer's type category, then manufacturer plus series.
    categories::InferCategories(all, assignedTree, u"200"_s, info, categories::SelectType, u"ProBook"_s,
                                db->connection(), prices, io);
    categories::InferCategories(all, assignedTree, u"200"_s, info, categories::LaptopType, QString(),
                                db->connection(), prices, io);
    categories::InferCategories(all, assignedTree, u"200"_s, info, categories::UltrabookType, u"Spectre"_s,
                                db->connection(), prices, io);
    EXPECT_EQ(io.transcript(),
              (QStringList{u"message: Elõször válassz ki egy kategóriát!"_s,
                           u"message: Elõször válassz ki egy kategóriát!"_s,
                           u"message: Elõször létre kell hoznod ezt a kategóriát manuálisan mert nem találom a "
                           u"lentebbi listában\r\rURL: Ultrabook/HP Ultrabook/HP Spectre"_s}));
    // None of the three calls writes an assignment for the product.
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=200"_s), 0);
}

} // namespace
