/*
 * Checks the demo catalogue in two ways. The first loads the shipped demo SQL into a fresh
 * TestDatabase and measures what it holds. The second runs the generator twice against a database
 * that already holds two products. Each test stops at once if the database is not usable or the
 * load or generation fails.
 */
#include <gtest/gtest.h>

#include "model/demo_catalogue.h"
#include "model/product_columns.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::TestDatabase;

namespace {

TEST(DemoCatalogueTest, ShippedCatalogueIsSomethingToExplore)
{
    TestDatabase db;
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE(db.loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s)));

    EXPECT_GE(db.count(u"laptop_adatbazis"_s), 40);
    EXPECT_GE(db.scalar(u"SELECT COUNT(DISTINCT gyarto) FROM laptop_adatbazis;"_s).toInt(), 6);
    // The total count minus the distinct count is zero only when no serial number appears twice.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) - COUNT(DISTINCT sorszam) FROM laptop_adatbazis;"_s), u"0"_s);
    for (const char* top : {"Laptop", "Minden egyben PC - AIO PC", "Tablet"})
        EXPECT_EQ(db.count(u"categories"_s, u"cat_category_level='0' AND cat_category_parent_id='-1' "
                                            u"AND cat_category_name='"_s + QString::fromUtf8(top) + u"'"_s), 1)
            << top;
    // Every product sits in a top category and has a currency.
    EXPECT_EQ(db.count(u"laptop_adatbazis"_s,
                       u"id NOT IN (SELECT prod_cat_product_id FROM product_categories c JOIN categories k "
                       u"ON k.cat_id=c.prod_cat_category_id WHERE k.cat_category_level='0' AND prod_cat_type_id='0')"_s),
              0);
    EXPECT_EQ(db.count(u"laptop_adatbazis"_s,
                       u"id NOT IN (SELECT prod_val_product_id FROM product_valuta WHERE prod_val_product_type_id='0')"_s),
              0);
    // Each product column the program knows needs exactly one fieldnames row, and its realname
    // must not be 'NA'.
    for (int i = 0; i < model::productColumnCount; ++i)
        EXPECT_EQ(db.count(u"fieldnames"_s, u"fieldname='"_s + model::productColumnName(i) + u"' AND realname<>'NA'"_s), 1)
            << model::productColumnName(i).toStdString();
    for (const char* table : {"exchange_rates", "taxes", "profit_margins", "nagyraktarak", "product_raktaron",
                              "a_betu", "product_adatlap"})
        EXPECT_GT(db.count(QString::fromUtf8(table)), 0) << table;
    // Each translation language needs at least as many rows as the product minimum checked above.
    for (const char* language : {"SK", "CZ"})
        EXPECT_GE(db.count(u"laptop_adatbazis_forditasok"_s, u"language='"_s + QString::fromUtf8(language) + u"'"_s), 40);
}

TEST(DemoCatalogueTest, GeneratorAddsProductsWithSideRowsAfterExistingSerials)
{
    TestDatabase db;
    ASSERT_TRUE(db.ok());
    // Two existing products set the ground for new serials: one has the plain number 4711, the
    // other a serial ending in letters.
    db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam) VALUES (NULL, '4711'), (NULL, '9999AKC');"_s);

    QString error;
    // The generator reports failure by returning false and fills error, which is printed with the
    // failed assertion.
    ASSERT_TRUE(model::generateDemoCatalogue(db.connection(), 1200, nullptr, &error)) << error.toStdString();
    ASSERT_TRUE(model::generateDemoCatalogue(db.connection(), 10, nullptr, &error)) << error.toStdString();

    // 1200 plus 10 generated products and the 2 existing ones make 1212 rows, and all 1212 serials
    // must differ.
    EXPECT_EQ(db.count(u"laptop_adatbazis"_s), 1212);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(DISTINCT sorszam) FROM laptop_adatbazis;"_s), u"1212"_s);
    // Rows with id above 2 are the generated ones; their lowest serial is 4712, one past 4711, so
    // the serial ending in letters is not taken as a number to continue from.
    EXPECT_EQ(db.scalar(u"SELECT MIN(CAST(sorszam AS UNSIGNED)) FROM laptop_adatbazis WHERE id>2;"_s), u"4712"_s);
    // Side rows point at the generated products, type "0".
    EXPECT_EQ(db.count(u"product_valuta"_s, u"prod_val_product_type_id='0'"_s), 1210);
    // Each of the 1210 generated products gets three category rows, and none of those rows points
    // at a product that does not exist.
    EXPECT_EQ(db.count(u"product_categories"_s), 3 * 1210);
    EXPECT_EQ(db.count(u"product_categories"_s,
                       u"prod_cat_product_id NOT IN (SELECT id FROM laptop_adatbazis)"_s), 0);
    EXPECT_GT(db.count(u"product_raktaron"_s), 0);
    // Stored records have their field counts.
    EXPECT_EQ(db.count(u"laptop_adatbazis"_s,
                       u"id>2 AND (processzor NOT LIKE '%|%|%|%|%|%' OR kijelzo NOT LIKE '%|%|%|%|%|%|%')"_s), 0);
    // After two runs there is still a single top-level Laptop category, so the second run does not
    // make it again.
    EXPECT_EQ(db.count(u"categories"_s, u"cat_category_name='Laptop' AND cat_category_level='0'"_s), 1);
}

} // namespace
