/*
 * Tests the headless "list" and "status" commands by running the built program as a separate
 * process against a test database. Each test stores rows, writes a connection file for that
 * database and passes it with --config. It then compares standard output line by line. columnsOf
 * picks cells by the printed header's column names, so the expectations stay the same if the
 * listing adds or moves columns. CliFilterTest stores one small catalogue for all of its tests:
 * SetUpTestSuite fills the tables and writes the connection file once, and TearDownTestSuite frees
 * the path before the base suite drops the database.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// Some columns of the listed lines, picked by the printed header: "id\tsorszam\t...".
QStringList columnsOf(const QStringList& lines, const QStringList& columns)
{
    // The first listed line is taken as the header. On empty output the loop below never runs and
    // an empty list comes back.
    const QStringList header = lines.value(0).split(u'\t');
    QStringList picked;
    for (const QString& line : lines) {
        const QStringList cells = line.split(u'\t');
        // Each line, header included, must split into exactly as many cells as the header. A raw
        // tab inside a value would add a cell and fail here, so this also checks that tabs are
        // printed escaped.
        EXPECT_EQ(cells.size(), header.size()) << line.toStdString();
        QStringList row;
        for (const QString& column : columns)
            row.append(cells.value(header.indexOf(column), u"?"_s));
        // The header itself passes through too, so the first picked row is the requested names
        // joined by tabs, which is why the expected lists start with the header.
        picked.append(row.join(u'\t'));
    }
    return picked;
}

// The headless listing prints the window's rows, in its order, one escaped line each.
TEST(CliListTest, SelectorsPickAndOrderTheRows)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    // In these SQL literals "\t", "\n" and "\\" store a real tab, newline and backslash, and "\'"
    // a quote. The expected lines show each of the first three printed back as its two-character
    // escape, for example "Tab\there" and "back\\slash".
    db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, published) VALUES "
            u"(1, '0300', 'Asus', 'Tab\\there', 1), (2, '0100', 'O\\'Neil', 'back\\\\slash', 0), "
            u"(3, '0200', 'Asus', 'two\\nlines', 0), (4, '0050', 'o\\'neil mini', 'x', 1);"_s);
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());

    const QString header = u"id\tsorszam\tgyarto\tnev\tpublished"_s;
    struct Case {
        QStringList args;
        QStringList lines;
    };
    // Without options the rows come by id from 4 down to 1. Sorting on sorszam ascending gives
    // 0050, 0100, 0200, 0300, so ids 4, 2, 3, 1. Searching "o'n" finds both O'Neil rows whatever
    // the case. "--field=GYARTO" shows that a column name in capitals is accepted.
    const Case cases[] = {
        {{},
         {header, u"4\t0050\to'neil mini\tx\t1"_s, u"3\t0200\tAsus\ttwo\\nlines\t0"_s,
          u"2\t0100\tO'Neil\tback\\\\slash\t0"_s, u"1\t0300\tAsus\tTab\\there\t1"_s}},
        {{u"--sort"_s, u"sorszam"_s, u"--order"_s, u"0"_s, u"--limit"_s, u"10"_s},
         {header, u"4\t0050\to'neil mini\tx\t1"_s, u"2\t0100\tO'Neil\tback\\\\slash\t0"_s,
          u"3\t0200\tAsus\ttwo\\nlines\t0"_s, u"1\t0300\tAsus\tTab\\there\t1"_s}},
        {{u"--search"_s, u"o'n"_s, u"--field"_s, u"4"_s, u"--limit"_s, u"All"_s},
         {header, u"4\t0050\to'neil mini\tx\t1"_s, u"2\t0100\tO'Neil\tback\\\\slash\t0"_s}},
        {{u"--search=sus"_s, u"--field=GYARTO"_s, u"--sort=7"_s, u"--order=0"_s},
         {header, u"1\t0300\tAsus\tTab\\there\t1"_s, u"3\t0200\tAsus\ttwo\\nlines\t0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const testing_support::CliRun r =
            testing_support::runCli(QStringList{u"--config"_s, conf, u"list"_s} + c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // SkipEmptyParts drops the empty piece after the final newline. Stored newlines are
        // printed escaped, so each row stays one line.
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(columnsOf(lines, header.split(u'\t')), c.lines);
    }
}

// A NUL is a character of the value: the line goes on with the rest of the row.
TEST(CliListTest, NulInAStoredTextKeepsTheWholeLine)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, published) VALUES "
            u"(1, '0300', 'As\\0us', 'after', 1);"_s);
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());
    const testing_support::CliRun r = testing_support::runCli({u"--config"_s, conf, u"list"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Two lines, the header and the one row, show that the NUL ended neither the line nor the
    // output.
    ASSERT_EQ(lines.size(), 2);
    // The u""_s literal keeps the embedded NUL, so the expected cell is five characters long with
    // the NUL passed through unescaped.
    EXPECT_EQ(columnsOf(lines, {u"gyarto"_s, u"nev"_s, u"published"_s}).value(1), u"As\0us\tafter\t1"_s);
}

// A small catalogue for the filter options and the status panels.
class CliFilterTest : public testing_support::DatabaseSuite<CliFilterTest> {
protected:
    static void SetUpTestSuite()
    {
        // The base suite creates the test database; the rows below depend on it.
        DatabaseSuite::SetUpTestSuite();
        // Five products: ids 1, 3 and 4 are published, 2 and 5 are not, and only 4 is special.
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, published, special) VALUES "
                 u"(1, 'Asus', 1, 0), (2, 'HP', 0, 0), (3, 'O\\'Neil', 1, 0), (4, 'Lenovo', 1, 1), "
                 u"(5, 'Dell', 0, 0);"_s);
        db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', 0, -1), (11, 'Minden egyben PC', 0, -1), "
                 u"(12, 'Empty', 0, -1);"_s);
        // Type 1 is an accessory's assignment; product 99 does not exist.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 10), (NULL, 0, 3, 10), (NULL, 1, 2, 10), "
                 u"(NULL, 0, 99, 10);"_s);
        // Product 4 gets one a_betu row and, on the next line, one product_raktaron row. The
        // facets on those tables and the matching status panels count them.
        db->exec(u"INSERT INTO a_betu VALUES (NULL, 4);"_s);
        db->exec(u"INSERT INTO product_raktaron VALUES (NULL, 0, 4);"_s);
        // The path is heap-allocated in a static pointer so run() can reach it from every test of
        // the suite; TearDownTestSuite frees it.
        conf = new QString(testing_support::writeServerConf(dir()->filePath(u"server.conf"_s), db->settings()));
    }
    static void TearDownTestSuite()
    {
        // The pointer is freed and reset before the base suite tears down the database.
        delete conf;
        conf = nullptr;
        DatabaseSuite::TearDownTestSuite();
    }
    static QTemporaryDir* dir()
    {
        // As a function-local static, the directory and the connection files in it outlive every
        // test of the suite. The status test writes its own file there as well.
        static QTemporaryDir d;
        return &d;
    }
    static testing_support::CliRun run(const QStringList& args)
    {
        // Prepends "--config" and the suite's connection file to the given arguments.
        return testing_support::runCli(QStringList{u"--config"_s, *conf} + args);
    }
    static inline QString* conf = nullptr;
};

// The rows the filter panel would list for the same checks, in the window's order.
TEST_F(CliFilterTest, FacetsAndCategoriesListThePanelsRows)
{
    struct Case {
        QStringList args;
        QStringList ids;
    };
    // Two facets on gyarto give both makers' rows (2, 1). Adding published=0 narrows that to id 2,
    // and "--operator or" widens it to 5, 2, 1, since Dell is also unpublished. The operator is
    // accepted in any case ("OR"). A category combines with facets the same way: with HP under
    // "or" it gives 3, 2, 1.
    const Case cases[] = {
        {{u"--facet"_s, u"gyarto=O'Neil"_s}, {u"3"_s}},
        {{u"--facet"_s, u"gyarto=Asus"_s, u"--facet=gyarto=HP"_s}, {u"2"_s, u"1"_s}},
        {{u"--facet"_s, u"gyarto=Asus"_s, u"--facet"_s, u"gyarto=HP"_s, u"--facet"_s, u"published=0"_s},
         {u"2"_s}},
        {{u"--facet"_s, u"gyarto=Asus"_s, u"--facet"_s, u"gyarto=HP"_s, u"--facet"_s, u"published=0"_s,
          u"--operator"_s, u"or"_s},
         {u"5"_s, u"2"_s, u"1"_s}},
        {{u"--facet"_s, u"published=1"_s, u"--sort"_s, u"4"_s, u"--order"_s, u"0"_s},
         {u"1"_s, u"4"_s, u"3"_s}},
        {{u"--facet"_s, u"a_product_id=4"_s}, {u"4"_s}},
        {{u"--facet"_s, u"prod_rak_product_id=4"_s, u"--facet"_s, u"gyarto=Dell"_s, u"--operator=OR"_s},
         {u"5"_s, u"4"_s}},
        {{u"--category"_s, u"10"_s}, {u"3"_s, u"1"_s}},
        {{u"--category"_s, u"10"_s, u"--facet"_s, u"gyarto=HP"_s, u"--operator"_s, u"or"_s},
         {u"3"_s, u"2"_s, u"1"_s}},
        {{u"--category"_s, u"10"_s, u"--facet"_s, u"published=1"_s}, {u"3"_s, u"1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const testing_support::CliRun r = run(QStringList{u"list"_s} + c.args);
        // EXPECT rather than ASSERT, so one failing case still lets the remaining cases run.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList ids = columnsOf(r.out.split(u'\n', Qt::SkipEmptyParts), {u"id"_s});
        // Guarded because failed output may be empty, and removeFirst on an empty list is not
        // allowed.
        if (!ids.isEmpty())
            ids.removeFirst(); // the header
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(CliFilterTest, BadFilterOptionsAreUsageErrors)
{
    struct Case {
        QStringList args;
        QString message;
    };
    // Every bad option is a usage error with exit 1 and an empty standard output, so no partial
    // listing is ever printed before the message.
    const Case cases[] = {
        {{u"--facet"_s, u"colour=red"_s}, u"\"colour\" is not a facet column"_s},
        {{u"--facet"_s, u"gyarto"_s}, u"--facet needs COLUMN=VALUE"_s},
        {{u"--facet"_s, u"id=12abc"_s}, u"--facet id needs a product id (a whole number), not \"12abc\""_s},
        {{u"--operator"_s, u"xor"_s}, u"--operator needs and or or, not \"xor\""_s},
        {{u"--category"_s, u"1x"_s}, u"--category needs a category id (a whole number), not \"1x\""_s},
        {{u"--category"_s, u"777"_s}, u"no category with id 777"_s},
        // The panel drops it from the filter; a command would list everything.
        {{u"--category"_s, u"12"_s}, u"category 12 has no products"_s},
        {{u"--search"_s, u"Asus"_s, u"--facet"_s, u"gyarto=HP"_s}, u"--search cannot be combined"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const testing_support::CliRun r = run(QStringList{u"list"_s} + c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

TEST_F(CliFilterTest, StatusPrintsTheTenPanelsWithAnEmptyLineForAKeptOne)
{
    // The expected lines follow from the catalogue: 5 products, 3 published and 2 not, 1 special
    // and 4 not, and one row each in product_raktaron and a_betu. The last empty entry is what
    // split leaves after the final newline.
    const testing_support::CliRun r = run({u"status"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // No top-level "Tablet": the window would keep that panel's text.
    EXPECT_EQ(r.out.split(u'\n'),
              (QStringList{u"Termékek: 5db"_s, u"Publ: 3db"_s, u"Not publ: 2db"_s, u"Spec: 1db"_s,
                           u"Not Spec: 4db"_s, u"Laptop: 3db"_s, u"AiO: 0db"_s, QString(), u"Raktáron: 1db"_s,
                           u"A betû: 1db"_s, QString()}));
    // An extra argument after "status" is a usage error.
    EXPECT_EQ(run({u"status"_s, u"extra"_s}).exitCode, 1);
}

// A user who may read every table but a_betu: its panel's placeholder is no count.
TEST_F(CliFilterTest, StatusWithAnUnreadableTableFailsWithTheReason)
{
    // The user name is derived from the test database's name so that it does not clash with
    // another database's user.
    const QString user = db->name() + u"_status"_s;
    const QString account = u"'"_s + user + u"'@'127.0.0.1'"_s;
    db->exec(u"CREATE USER "_s + account + u" IDENTIFIED BY 'status';"_s);
    // db->rows returns its rows joined by ';', which is split back here into table names.
    const QStringList tables =
        db->rows(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s + db->name()
                 + u"' AND TABLE_NAME <> 'a_betu';"_s)
            .split(u';');
    // SELECT is granted table by table for every table but a_betu, so the panel that reads a_betu
    // is the only one that fails.
    for (const QString& table : tables)
        db->exec(u"GRANT SELECT ON "_s + db->name() + u'.' + table + u" TO "_s + account + u';');
    shell::ConnectionSettings settings = db->settings();
    settings.user = user;
    settings.password = u"status"_s;
    const QString conf = testing_support::writeServerConf(dir()->filePath(u"status.conf"_s), settings);

    const testing_support::CliRun r = testing_support::runCli({u"--config"_s, conf, u"status"_s});
    // The user is dropped right after the run and before any expectation. The checks are EXPECTs
    // and never return early, so the account is dropped even when one fails.
    db->exec(u"DROP USER "_s + account + u';');
    // Exit 2 with nothing on standard output means no panels are printed at all when one of them
    // cannot be read.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.startsWith(u"varnoka-cli: status: "_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"a_betu"_s)) << r.err.toStdString();
}

} // namespace
