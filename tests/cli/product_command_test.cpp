#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

class ProductCommandTest : public testing_support::CommandSuite<ProductCommandTest> {
protected:
    void SetUp() override
    {
        CommandSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s, u"categories"_s, u"product_categories"_s, u"fix_arak"_s,
                      u"product_valuta"_s, u"modules_hu"_s, u"a_betu"_s, u"laptop_adatbazis_forditasok"_s,
                      u"product_adatlap"_s, u"product_raktaron"_s});
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), (3, 'HP ProBook', 2, 2);"_s);
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, processzor, kijelzo, kulonlegessegek, "
                 u"published) VALUES (4, '0300', 'HP', 'ProBook 450', 'Intel|Core i5-8250U|||1||1|1', "
                 u"'not a record', 'Háttérvilágítás', 1);"_s);
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 4, 1), (NULL, 0, 4, 2), (NULL, 0, 4, 3);"_s);
        db->exec(u"INSERT INTO fix_arak VALUES (NULL, 4, 0, '199990', '0', '0');"_s);
        db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'c', 1, 't', 0, 4);"_s);
    }
};

TEST_F(ProductCommandTest, Show_PrintsTheFieldsAsTheWindowShowsThem)
{
    const CliRun r = run({u"product"_s, u"show"_s, u"4"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& expected : {u"ID\t4"_s, u"Sorszám:\t0300"_s, u"Published\t1"_s, u"VALUTA:\tEUR"_s,
                                    u"Processzor:\tIntel Core i5-8250U"_s, u"Kijelző:\tnot a record"_s,
                                    u"FIX ÁRAK: HU\t199990"_s, u"First LEVEL:\tLaptop"_s,
                                    u"Third LEVEL:\tHP ProBook"_s, u"Adatlap elkészítve\t0"_s})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << r.out.toStdString();

    for (const QStringList& bad : {QStringList{u"product"_s, u"show"_s, u"99"_s},
                                   QStringList{u"product"_s, u"show"_s, u"4x"_s},
                                   QStringList{u"product"_s, u"open"_s, u"4"_s}})
        EXPECT_EQ(run(bad).exitCode, 1) << bad.join(u' ').toStdString();
}

TEST_F(ProductCommandTest, Clone_SavesANewProductWithNewSerialAndCopiedSideRows)
{
    db->addTranslation(u"Háttérvilágítás"_s, u"HU"_s, u"Háttérvilágítás"_s);
    db->addTranslation(u"Háttérvilágítás"_s, u"SK"_s, u"Podsvietenie"_s);
    const CliRun r = run({u"product"_s, u"clone"_s, u"4"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"5\n"_s);
    EXPECT_EQ(db->rows(u"SELECT id, sorszam, nev, processzor, kijelzo FROM laptop_adatbazis ORDER BY id;"_s),
              u"4|0300|ProBook 450|Intel|Core i5-8250U|||1||1|1|not a record;"
              u"5|301|ProBook 450|Intel|Core i5-8250U|||1||1|1|not a record"_s);
    EXPECT_EQ(db->rows(u"SELECT mod_product_id FROM modules_hu ORDER BY mod_id;"_s), u"4;5"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_cat_category_id FROM product_categories WHERE prod_cat_product_id=5 "
                       u"ORDER BY 1;"_s),
              u"1;2;3"_s);
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_ar_hu FROM fix_arak ORDER BY fix_id;"_s), u"4|199990;5|199990"_s);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"5"_s);
    EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id<0"_s) + db->count(u"product_categories"_s, u"prod_cat_product_id<0"_s), 0);
}

TEST_F(ProductCommandTest, Clone_WithoutATranslationListsItAndLeavesNothingBehind)
{
    const CliRun r = run({u"product"_s, u"clone"_s, u"4"_s});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(u"missing translation: Háttérvilágítás (HU)"_s)) << r.err.toStdString();
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 1);
    EXPECT_EQ(db->count(u"modules_hu"_s), 1);
    EXPECT_EQ(db->count(u"product_categories"_s), 3);
}

} // namespace
