/*
 * Checks the supplier refresh chain. A semicolon-separated price list is read into entries, and
 * every line or field that cannot be used is named. Settings come from an ini file. A report
 * matches list entries to catalogue products by product number. Chosen price or stock changes are
 * applied all or nothing, and every changed product is marked in a_betu. Price changes beyond a
 * percentage are held back. refreshAll runs download, unpacking, review and applying in turn, and
 * the refresh command does the same from the command line. Database tests start from the same
 * seeded five-product catalogue and compare catalogueState strings.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "import/price_jump.h"
#include "import/supplier_refresh.h"
#include "support/command_suite.h"
#include "support/qt_printers.h"
#include "support/scripted_http_server.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "support/zip_writer.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedHttpServer;

namespace {

TEST(PriceListTest, FieldsAreReadFromTheirColumns_WhatCannotBeUsedIsNamed)
{
    // The list shows the byte-order mark, CRLF endings, a blank line, a header row, quoted fields,
    // thousands spaces with a decimal comma, a lower-case duplicate, text where numbers belong, a
    // missing number and a negative stock.
    const QByteArray bytes = "\xEF\xBB\xBFStock;Code;Price\r\n"
                             "12;AAA-1;1 299,90\r\n"
                             "\r\n"
                             ">10;\"BBB-2\";15.5\r\n"
                             "0;aaa-1;3\r\n"
                             "many;CCC-3;n/a\r\n"
                             "5;;7\n"
                             "-2;DDD-4;0\n";
    // The columns are given as number, price and stock fields: number in 2, price in 3, stock in
    // 1.
    const import::PriceList list = import::readPriceList(bytes, {2, 3, 1});
    EXPECT_EQ(list.lines, 8);
    EXPECT_EQ(list.headerLine, 1);
    ASSERT_EQ(list.entries.size(), 4);
    EXPECT_EQ(list.entries[0].number, u"AAA-1"_s);
    // "1 299,90" loses its space and takes a decimal point, becoming "1299.90".
    EXPECT_EQ(list.entries[0].price, u"1299.90"_s);
    EXPECT_EQ(list.entries[0].inStock, true);
    EXPECT_EQ(list.entries[1].number, u"BBB-2"_s);
    EXPECT_EQ(list.entries[1].price, u"15.5"_s);
    // A stock of ">10" counts as in stock.
    EXPECT_EQ(list.entries[1].inStock, true);
    EXPECT_EQ(list.entries[2].number, u"CCC-3"_s);
    EXPECT_EQ(list.entries[2].price, QString());
    EXPECT_EQ(list.entries[2].inStock, std::nullopt);
    // A stock of -2 reads as out of stock without any complaint, while the price 0 is dropped and
    // named.
    EXPECT_EQ(list.entries[3].inStock, false);
    EXPECT_EQ(list.entries[3].price, QString());
    // Messages use the file's own line numbers. The duplicate aaa-1 is caught case-insensitively
    // and its whole line is dropped; a bad price or stock keeps the entry with that field unset.
    EXPECT_EQ(list.rejected,
              (QStringList{u"line 5: product number aaa-1 is already on line 2"_s,
                           u"line 6: the price \"n/a\" of CCC-3 is not a price; it is left as it is"_s,
                           u"line 6: the stock \"many\" of CCC-3 is not a quantity; it is left as it is"_s,
                           u"line 7: no product number in field 2"_s,
                           u"line 8: the price \"0\" of DDD-4 is not a price; it is left as it is"_s}));

    import::PriceListColumns columns;
    // parseColumns returns an empty text on success and changes only the columns it names:
    // stock=7,number=2 leaves the price in its default field 2.
    EXPECT_EQ(import::parseColumns(u"stock=7,number=2"_s, columns), QString());
    EXPECT_EQ(columns, (import::PriceListColumns{2, 2, 7}));
    // Field 0 and an unknown key both fail with a message.
    EXPECT_FALSE(import::parseColumns(u"price=0"_s, columns).isEmpty());
    EXPECT_FALSE(import::parseColumns(u"ean=3"_s, columns).isEmpty());
}

// Lines that end in CR alone are lines; prices the price rules cannot use are named
// and left out, line by line.
TEST(PriceListTest, CrOnlyLinesAndPricesOutsideTheUsableAmounts)
{
    // Lines end in CR alone. Default columns read number, price and stock from fields 1, 2 and 3.
    const QByteArray bytes = "AAA-1;100;1\rBBB-2;99999999999999999999999999;1\rCCC-3;0.0000001;1\r"
                             "DDD-4;0.01;1\rEEE-5;1000000000000;0\r";
    const import::PriceList list = import::readPriceList(bytes, {});
    EXPECT_EQ(list.lines, 5);
    QStringList prices;
    for (const import::PriceListEntry& e : list.entries)
        prices.append(e.number + u'=' + e.price);
    // A rejected price keeps its entry with an empty price. Both ends of the usable range, 0.01
    // and 10^12, are accepted.
    EXPECT_EQ(prices, (QStringList{u"AAA-1=100"_s, u"BBB-2="_s, u"CCC-3="_s, u"DDD-4=0.01"_s, u"EEE-5=1000000000000"_s}));
    EXPECT_EQ(list.rejected,
              (QStringList{u"line 2: the price \"99999999999999999999999999\" of BBB-2 is outside the prices the "
                           u"catalogue takes (0.01 to 10^12); it is left as it is"_s,
                           u"line 3: the price \"0.0000001\" of CCC-3 is outside the prices the catalogue takes "
                           u"(0.01 to 10^12); it is left as it is"_s}));
}

TEST(RefreshSettingsTest, ReadFromTheSettingsFile_BadPositionsKeepTheirDefault)
{
    // A settings file that does not exist gives an empty address rather than a failure.
    EXPECT_EQ(import::readRefreshSettings(u"/nonexistent/varnoka.ini"_s).atcAddress, QString());
    QTemporaryDir dir;
    const QString path = import::refreshSettingsPath(dir.path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The comma inside the address must stay part of it. price_column=x is not a field number.
    file.write("[ATC]\naddress=https://b2b.example/list.zip?code=a1,b2\nnumber_column=4\nprice_column=x\n"
               "warehouse=ATC Slovakia\n");
    file.close();
    const import::RefreshSettings settings = import::readRefreshSettings(path);
    EXPECT_EQ(settings.atcAddress, u"https://b2b.example/list.zip?code=a1,b2"_s);
    // The number column comes from the file, the bad price column keeps its default 2, and the
    // stock column its default 3.
    EXPECT_EQ(settings.atcColumns, (import::PriceListColumns{4, 2, 3}));
    EXPECT_EQ(settings.atcWarehouse, u"ATC Slovakia"_s);
    ASSERT_EQ(settings.problems.size(), 1);
    // The single problem names the section and key, then the file.
    EXPECT_TRUE(settings.problems.first().startsWith(u"ATC/price_column in "_s));
}

// Five products: 1, 2, 4 and 5 bought from ATC, 3 from Asbis; 1 and 5 in stock. 3 has
// no model and 4 no maker.
const char* const catalogue =
    "INSERT INTO laptop_adatbazis (id, sorszam, nagyraktar, product_number, uj_netto_darabar, published, gyarto, nev) "
    "VALUES (1, 'S1', 'ATC|3', 'AAA-1', '100', '1', 'HP', 'ProBook 450'),"
    "(2, 'S2', 'ATC|3', 'bbb-2', '200', '0', 'Lenovo', 'ThinkPad T440s'),"
    "(3, 'S3', 'Asbis|5', 'CCC-3', '300', '1', 'Dell', ''),"
    "(4, 'S4', 'ATC|3', 'DDD-4', '400', '1', '', 'Latitude E5540'),"
    "(5, 'S5', 'ATC|3', 'EEE-5', '50', '1', ' Acer ', 'Aspire''s 5');";
// Each test starts from the same rows: the three tables are emptied, the five products inserted,
// and products 1 and 5 marked in stock.
void seedCatalogue(testing_support::TestDatabase& db)
{
    db.truncate({u"laptop_adatbazis"_s, u"product_raktaron"_s, u"a_betu"_s});
    db.exec(QString::fromLatin1(catalogue));
    db.exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '1'), (NULL, '0', '5');"_s);
}

// Net prices / products in stock / A markers.
QString catalogueState(testing_support::TestDatabase& db)
{
    // The output has three parts joined by " / ": id|price pairs separated by ";", then the ids in
    // stock, then the ids marked in a_betu.
    return db.rows(u"SELECT id, uj_netto_darabar FROM laptop_adatbazis ORDER BY id;"_s) + u" / "_s
        + db.rows(u"SELECT prod_rak_product_id FROM product_raktaron WHERE prod_rak_product_type_id='0' "
                  u"ORDER BY prod_rak_product_id;"_s)
        + u" / "_s
        + db.rows(u"SELECT a_product_id FROM a_betu ORDER BY a_product_id;"_s);
}

const QString downloading = u"progress: Downloading the ATC price list"_s;
// Against the seeded catalogue: AAA-1 drops from 100 to 90 and goes out of stock. BBB-2 keeps its
// price (200.00 equals 200) and comes into stock. CCC-3 belongs to another warehouse. EEE-5 is
// unchanged. ZZZ-9 matches nothing, and DDD-4 is absent.
const QByteArray priceList = "AAA-1;90;0\nBBB-2;200.00;5\nCCC-3;250;9\nEEE-5;50;3\nZZZ-9;10;1\n";

// The catalogue is reseeded on every test, so writes made by one test never reach the next.
class SupplierRefreshTest : public testing_support::DatabaseSuite<SupplierRefreshTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        seedCatalogue(*db);
    }
    import::RefreshReport report()
    {
        // A failed build is reported by the expectation and turns into an empty report, so callers
        // go on without crashing.
        std::optional<import::RefreshReport> r =
            import::buildRefreshReport(io, db->connection(), import::readPriceList(priceList, {}), u"ATC"_s);
        EXPECT_TRUE(r.has_value());
        return r.value_or(import::RefreshReport{});
    }
    QString state() { return catalogueState(*db); }
    // Records every confirm, progress and message as transcript lines, and answers confirmations
    // as each test sets.
    testing_support::ScriptedInteraction io;
};

TEST_F(SupplierRefreshTest, Report_ListsMatchedUnmatchedAndMissing)
{
    const import::RefreshReport r = report();
    QStringList matched;
    for (const import::MatchedProduct& m : r.matched)
        matched.append(m.id + u':' + (m.ofWarehouse ? u"atc"_s : u"other"_s));
    // Product 3 matches by number but is held by another warehouse, so it is matched with
    // ofWarehouse false and is left alone.
    EXPECT_EQ(matched, (QStringList{u"1:atc"_s, u"2:atc"_s, u"3:other"_s, u"5:atc"_s}));
    ASSERT_EQ(r.unmatched.size(), 1);
    EXPECT_EQ(r.unmatched.first().number, u"ZZZ-9"_s);
    // Product 4 is stocked by the named warehouse but absent from the list, so it is reported
    // missing with its number.
    EXPECT_EQ(r.missing, (QList<std::pair<QString, QString>>{{u"4"_s, u"DDD-4"_s}}));
    // ApplyChoice is {prices, stock}. Both chosen gives AAA-1 and BBB-2; prices alone gives only
    // AAA-1, since 200.00 equals the stored 200.
    EXPECT_EQ(r.changeCount({true, true}), 2);
    EXPECT_EQ(r.changeCount({true, false}), 1);
    EXPECT_EQ(r.changeCount({false, false}), 0);

    // Each product with its maker and model beside its numbers.
    const QStringList lines = import::reportLines(r, {true, true});
    // The columns are id, number, maker and model, published flag, stored price, listed price,
    // listed stock, and the action taken.
    EXPECT_TRUE(lines.contains(u"1\tAAA-1\tHP ProBook 450\t1\t100\t90\t0\tprice 100 -> 90, out of stock"_s))
        << lines.join(u'\n').toStdString();
    // With no model only the maker is shown, and the action names the product's stored warehouse
    // entry.
    EXPECT_TRUE(lines.contains(u"3\tCCC-3\tDell\t1\t300\t250\t9\tleft as it is: bought from Asbis|5"_s));
    // The maker's surrounding spaces are trimmed, and the doubled quote in the SQL reads back as
    // one apostrophe.
    EXPECT_TRUE(lines.contains(u"5\tEEE-5\tAcer Aspire's 5\t1\t50\t50\t3\tno change"_s));
    EXPECT_TRUE(lines.contains(u"line 5\tZZZ-9"_s));
    // A missing product is shown by its model alone, since it has no maker.
    EXPECT_TRUE(lines.contains(u"4\tDDD-4\tLatitude E5540"_s));
}

// What could not be used comes first, not after hundreds of product lines; the
// products follow under their headings, the chosen changes last.
TEST_F(SupplierRefreshTest, Report_UnusedLinesComeFirst)
{
    const std::optional<import::RefreshReport> r = import::buildRefreshReport(
        io, db->connection(), import::readPriceList(priceList + ";7;1\n", {}), u"ATC"_s);
    ASSERT_TRUE(r.has_value());
    const QStringList lines = import::reportLines(*r, {});
    const qsizetype notUsed = lines.indexOf(u"Lines or fields not used: 1"_s);
    ASSERT_GE(notUsed, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.value(notUsed + 1), u"line 6: no product number in field 1"_s);
    const qsizetype matched = lines.indexOf(u"Matched products: 4"_s);
    const qsizetype unmatched = lines.indexOf(u"Product numbers matching no product: 1"_s);
    const qsizetype missing = lines.indexOf(u"Products of warehouse ATC missing from the list: 1"_s);
    EXPECT_LT(notUsed, matched);
    EXPECT_LT(matched, unmatched);
    EXPECT_LT(unmatched, missing);
    // With no change chosen the report still ends with a chosen-changes line saying none.
    EXPECT_EQ(lines.last(), u"Changes chosen: none"_s);
}

TEST_F(SupplierRefreshTest, Apply_WritesOnlyTheChosenChangesAndMarksThem)
{
    const QString before = state();
    import::ApplyOutcome outcome = import::applyRefresh(io, db->connection(), report(), {true, false});
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.products, 1);
    EXPECT_EQ(state(), u"1|90;2|200;3|300;4|400;5|50 / 1;5 / 1"_s) << before.toStdString();

    // Now both are chosen against the updated catalogue: product 1 goes out of stock and product 2
    // comes in, so two products change and both are marked.
    outcome = import::applyRefresh(io, db->connection(), report(), {true, true});
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.products, 2);
    EXPECT_EQ(state(), u"1|90;2|200;3|300;4|400;5|50 / 2;5 / 1;2"_s);
    // A successful apply writes nothing to the interaction.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(SupplierRefreshTest, Apply_AFailureLeavesEveryProductAsItWas)
{
    // The trigger makes every stock insert fail, so product 2's stock change cannot be written.
    db->exec(u"CREATE TRIGGER refuse_stock BEFORE INSERT ON product_raktaron FOR EACH ROW "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no stock today';"_s);
    const QString before = state();
    const import::ApplyOutcome outcome = import::applyRefresh(io, db->connection(), report(), {true, true});
    // The trigger is dropped straight after the call, before any assertion can end the test, so it
    // never outlives this test.
    db->exec(u"DROP TRIGGER refuse_stock;"_s);
    EXPECT_FALSE(outcome.ok);
    // Product 1's price and stock changes are undone along with the failed insert, and exactly one
    // message carries the database's error text.
    EXPECT_EQ(state(), before);
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().first().contains(u"no stock today"_s)) << io.transcript().first().toStdString();
}

TEST(PriceJumpTest, ChangeBeyondTheLimitIsAJump)
{
    struct Case {
        const char* stored;
        const char* listed;
        double limit;
        bool jump;
    } cases[] = {
        {"299", "1299", 30, true}, {"100", "130", 30, false}, {"100", "130.01", 30, true},
        {"100", "70", 30, false},  {"100", "69.99", 30, true}, {"100", "112", 10, true},
        {"0", "1299", 30, false},  {"", "1299", 30, false},    {"kalkul", "5", 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.listed);
        EXPECT_EQ(import::isPriceJump(QString::fromLatin1(c.stored), QString::fromLatin1(c.listed), c.limit), c.jump);
    }
    // (1299 − 299) / 299 = 3.3445, shown as +334.4 % against the limit.
    EXPECT_EQ(import::priceJumpText(u"299"_s, u"1299"_s, 30), u"+334.4 % > ±30 %"_s);
    EXPECT_EQ(import::parseMaxChange(u"12.5%"_s), std::optional<double>(12.5));
    // A trailing per cent sign is accepted, and zero is refused.
    EXPECT_EQ(import::parseMaxChange(u"0"_s), std::nullopt);
}

// A price jump is marked in the report; applying prices leaves that product whole
// (its stock too) and lists it, unless jumps are allowed or the limit is wider.
TEST_F(SupplierRefreshTest, Apply_PriceJumpIsHeldBackUnlessAllowed)
{
    // 100 to 131 is +31 %, beyond the default 30 %. 200 to 259 is +29.5 %, within it. EEE-5 is
    // unchanged.
    const QByteArray jumpy = "AAA-1;131;0\nBBB-2;259;5\nEEE-5;50;3\n";
    const auto build = [&] {
        return import::buildRefreshReport(io, db->connection(), import::readPriceList(jumpy, {}), u"ATC"_s).value();
    };
    import::ApplyChoice choice{true, true};
    const QStringList lines = import::reportLines(build(), choice);
    EXPECT_TRUE(lines.contains(
        u"1\tAAA-1\tHP ProBook 450\t1\t100\t131\t0\tprice 100 -> 131 (+31.0 % > ±30 %, held back), out of stock"_s))
        << lines.join(u'\n').toStdString();
    // Product 2 is within the limit, so its price and stock change are listed plainly.
    EXPECT_TRUE(lines.contains(u"2\tbbb-2\tLenovo ThinkPad T440s\t0\t200\t259\t5\tprice 200 -> 259, in stock"_s));
    // Everything from the change heading to the end: one product changes, one is held back, and
    // the held-back table follows with its header.
    EXPECT_EQ(lines.mid(lines.indexOf(u"Products to change (prices, availability): 1"_s)),
              (QStringList{u"Products to change (prices, availability): 1"_s,
                           u"Held back, price change beyond ±30 % (left as they are; --allow-jumps writes them): 1"_s,
                           u"id\tproduct number\tname\tprice\tchange"_s,
                           u"1\tAAA-1\tHP ProBook 450\t100 -> 131\t+31.0 % > ±30 %"_s}));
    // Only the stock is chosen: the price is not written, so nothing is held back.
    EXPECT_EQ(build().changeCount({false, true}), 2);

    import::ApplyOutcome outcome = import::applyRefresh(io, db->connection(), build(), choice);
    // Only product 2 is written. Product 1 keeps its price of 100 and also stays in stock, because
    // a held-back product is left whole.
    EXPECT_EQ(outcome.products, 1);
    EXPECT_EQ(state(), u"1|100;2|259;3|300;4|400;5|50 / 1;2;5 / 2"_s);

    choice.maxChangePercent = 31.5;
    // The catalogue now holds product 2's new values, so at a 31.5 % limit only product 1 remains
    // to change.
    EXPECT_EQ(build().changeCount(choice), 1);
    choice.maxChangePercent = 30;
    choice.allowJumps = true;
    // With jumps allowed nothing is held back even at 30 %. Product 1 then takes 131, goes out of
    // stock and is marked.
    EXPECT_TRUE(import::heldBackLines(build(), choice).isEmpty());
    outcome = import::applyRefresh(io, db->connection(), build(), choice);
    EXPECT_EQ(outcome.products, 1);
    EXPECT_EQ(state(), u"1|131;2|259;3|300;4|400;5|50 / 2;5 / 1;2"_s);
}

TEST_F(SupplierRefreshTest, RefreshAll_DownloadsUnpacksReportsAndAppliesWhenAgreed)
{
    QTemporaryDir work;
    QTemporaryDir packer;
    const QString zip = packer.filePath(u"atc.zip"_s);
    // The list sits in a subfolder inside the archive, and the scripted server serves the packed
    // bytes.
    testing_support::writeZip(zip, {{u"export/atc_pricelist.csv"_s, priceList}});
    QFile packed(zip);
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    ScriptedHttpServer server(ScriptedHttpServer::Answer::Ok, packed.readAll());

    import::RefreshRun run;
    run.settings.atcAddress = server.url();
    run.workDirectory = work.path();
    // Stock only is applied. The review hook records the report lines and returns true to agree to
    // the changes.
    run.choice = {false, true};
    QStringList shown;
    run.review = [&shown](const import::RefreshReport& r) {
        shown = import::reportLines(r, {false, true});
        return true;
    };
    io.answerConfirm(true);
    import::refreshAll(io, db->connection(), {false, true, false, false}, run);
    // After the confirmation come the download progress line and the closing count; the stock
    // changes of products 1 and 2 are all that is written.
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Proceed With REFRESH?"_s, downloading,
                                            u"message: Finished: 2 products changed and marked \"A\"."_s}));
    EXPECT_TRUE(shown.contains(u"Products to change (availability): 2"_s)) << shown.join(u'\n').toStdString();
    EXPECT_EQ(state(), u"1|100;2|200;3|300;4|400;5|50 / 2;5 / 1;2"_s);
    // The downloaded archive is deleted, and no unpacked file is left in the work folder either.
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath(u"atc.zip"_s)));
    // Unpacked elsewhere and removed: nothing of the archive is left in the work folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // Declined: the report is shown, nothing is written.
    io.clear();
    // Clearing the marks first shows that a declined review adds none.
    db->exec(u"DELETE FROM a_betu;"_s);
    run.choice = {true, true};
    // A review that returns false stops the run before any write or closing message.
    run.review = [](const import::RefreshReport&) { return false; };
    io.answerConfirm(true);
    import::refreshAll(io, db->connection(), {true, true, true, true}, run);
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Proceed With REFRESH?"_s, downloading}));
    EXPECT_EQ(state(), u"1|100;2|200;3|300;4|400;5|50 / 2;5 / "_s);
}

TEST_F(SupplierRefreshTest, RefreshAll_NoSupplierOrNoAddressOrNoServer)
{
    QTemporaryDir work;
    import::RefreshRun run;
    // The settings path is only quoted in the not-configured message; no file is read from it.
    run.workDirectory = work.path();
    run.settingsPath = u"/opt/shop/varnoka.ini"_s;
    run.review = [](const import::RefreshReport&) {
        ADD_FAILURE() << "no report expected";
        return false;
    };
    io.answerConfirm(true);
    import::refreshAll(io, db->connection(), {}, run);
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Proceed With REFRESH?"_s});

    io.clear();
    io.answerConfirm(true);
    import::refreshAll(io, db->connection(), {false, true, false, false}, run);
    // Without an address, the run stops with the not-configured text after the confirmation.
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Proceed With REFRESH?"_s,
                                            u"message: "_s + import::notConfiguredText(run.settingsPath)}));

    io.clear();
    ScriptedHttpServer server(ScriptedHttpServer::Answer::NotFound);
    run.settings.atcAddress = server.url();
    io.answerConfirm(true);
    import::refreshAll(io, db->connection(), {false, true, false, false}, run);
    // After its four attempts the failed download is reported with CR-separated lines quoting the
    // address.
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Proceed With REFRESH?"_s, downloading,
                                            u"message: Can't download: \r\r"_s + server.url()
                                                + u"\r\rMaybe network is down?"_s}));
    EXPECT_EQ(server.requests().size(), 4);

    io.clear();
    // Refusing the confirmation stops the run before any request, so the server's count stays at
    // 4.
    io.answerConfirm(false);
    import::refreshAll(io, db->connection(), {false, true, false, false}, run);
    EXPECT_EQ(server.requests().size(), 4);
}

class RefreshCommandTest : public testing_support::CommandSuite<RefreshCommandTest> {
protected:
    void SetUp() override
    {
        CommandSuite::SetUp();
        seedCatalogue(*db);
        // Each test writes the shared price list to list.csv in the suite's folder, for the --file
        // option.
        listPath = dir.filePath(u"list.csv"_s);
        QFile file(listPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(priceList);
    }
    QString state() { return catalogueState(*db); }
    QString listPath;
};

TEST_F(RefreshCommandTest, DryRun_PrintsTheReportAndWritesNothing)
{
    const QString before = state();
    const testing_support::CliRun run =
        this->run({u"refresh"_s, u"atc"_s, u"--file"_s, listPath, u"--apply"_s, u"prices,stock"_s, u"--dry-run"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n');
    EXPECT_TRUE(lines.contains(u"Matched products: 4"_s)) << run.out.toStdString();
    // Not a terminal: tab-separated, for the next program.
    EXPECT_TRUE(lines.contains(u"2\tbbb-2\tLenovo ThinkPad T440s\t0\t200\t200.00\t5\tin stock"_s))
        << run.out.toStdString();
    const qsizetype notUsed = lines.indexOf(u"Lines or fields not used: 0"_s);
    EXPECT_GE(notUsed, 0);
    EXPECT_LT(notUsed, lines.indexOf(u"Matched products: 4"_s));
    EXPECT_TRUE(lines.contains(u"Product numbers matching no product: 1"_s));
    EXPECT_TRUE(lines.contains(u"Products of warehouse ATC missing from the list: 1"_s));
    EXPECT_TRUE(lines.contains(u"Products to change (prices, availability): 2"_s));
    EXPECT_TRUE(lines.contains(u"Dry run: nothing was written"_s));
    EXPECT_EQ(state(), before);
}

TEST_F(RefreshCommandTest, Apply_FromAPackedListWithOtherColumns)
{
    const QString zip = dir.filePath(u"atc.zip"_s);
    testing_support::writeZip(zip, {{u"list.CSV"_s, "90;AAA-1;0\n200;BBB-2;5\n"}});
    const testing_support::CliRun run = this->run(
        {u"refresh"_s, u"atc"_s, u"--file"_s, zip, u"--columns"_s, u"number=2,price=1"_s, u"--apply"_s, u"prices,stock"_s});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"columns: product number 2, price 1, stock 3"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"Changed and marked A: 2 products"_s));
    EXPECT_EQ(state(), u"1|90;2|200;3|300;4|400;5|50 / 2;5 / 1;2"_s);
    // A list given with --file is read and unpacked but never deleted.
    EXPECT_TRUE(QFile::exists(zip)); // the user's own file stays
}

TEST_F(RefreshCommandTest, Apply_PriceJumpHeldBackExitsFourUntilAllowed)
{
    QFile file(listPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AAA-1;299;1\nBBB-2;210;5\n");
    file.close();
    const QStringList apply{u"refresh"_s, u"atc"_s, u"--file"_s, listPath, u"--apply"_s, u"prices"_s};
    testing_support::CliRun run = this->run(apply);
    // 100 to 299 is +199 %, beyond 30 %, so it is held back and the exit code is 4. Product 2's
    // price of 210 (+5 %) is still written and marked.
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"\n1\tAAA-1\tHP ProBook 450\t100 -> 299\t+199.0 % > ±30 %\n"_s)) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(u"Changed and marked A: 1 products"_s));
    EXPECT_EQ(state(), u"1|100;2|210;3|300;4|400;5|50 / 1;5 / 2"_s);

    // At a 200 % limit, +199 % is allowed: product 1 takes 299, the exit code is 0, and both
    // products end up marked.
    run = this->run(apply + QStringList{u"--max-change"_s, u"200%"_s});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(state(), u"1|299;2|210;3|300;4|400;5|50 / 1;5 / 1;2"_s);
}

TEST_F(RefreshCommandTest, Refusals)
{
    const struct {
        QStringList args;
        int exitCode;
        const char* said;
    } cases[] = {
        {{u"refresh"_s, u"atc"_s}, 1, "The ATC download address is not configured"},
        {{u"refresh"_s, u"agem"_s}, 1, "only atc has a price list"},
        {{u"refresh"_s, u"atc"_s, u"--apply"_s, u"everything"_s}, 1, "--apply takes prices, stock or both"},
        {{u"refresh"_s, u"atc"_s, u"--columns"_s, u"number=x"_s}, 1, "number=N"},
        {{u"refresh"_s, u"atc"_s, u"--max-change"_s, u"-5"_s}, 1, "--max-change takes a per cent above 0"},
        {{u"refresh"_s, u"atc"_s, u"--max-change"_s, u"1e2"_s}, 1, "--max-change takes a per cent above 0"},
    };
    for (const auto& c : cases) {
        const testing_support::CliRun run = this->run(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.said;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.said))) << run.err.toStdString();
    }
    // An archive of several lists: the report names the one used; an empty one is no list.
    const QString zip = dir.filePath(u"two.zip"_s);
    // Of two CSV members the last, new.csv, is used, and the report's first line names it together
    // with all the members it chose from.
    testing_support::writeZip(zip, {{u"old.csv"_s, "AAA-1;1;1\n"}, {u"new.csv"_s, "AAA-1;95;1\n"}});
    const testing_support::CliRun two = this->run({u"refresh"_s, u"atc"_s, u"--file"_s, zip, u"--dry-run"_s});
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_TRUE(two.out.startsWith(u"ATC price list: "_s + zip
                                   + u", member new.csv (the last of its 2 CSV members: old.csv, new.csv); 1 lines"_s))
        << two.out.toStdString();
    const QString empty = dir.filePath(u"empty.zip"_s);
    // An empty member reads zero lines; with nothing to compare, the command exits with 4.
    testing_support::writeZip(empty, {{u"list.csv"_s, ""}});
    const testing_support::CliRun none = this->run({u"refresh"_s, u"atc"_s, u"--file"_s, empty, u"--apply"_s, u"prices"_s});
    EXPECT_EQ(none.exitCode, 4) << none.err.toStdString();
    EXPECT_TRUE(none.err.contains(u"holds no line that could be used (0 lines read); nothing was compared."_s))
        << none.err.toStdString();

    QFile bad(listPath);
    ASSERT_TRUE(bad.open(QIODevice::Append));
    bad.write(";1;1\n");
    bad.close();
    // One line with no product number makes the exit code 4, even with nothing chosen to apply.
    EXPECT_EQ(this->run({u"refresh"_s, u"atc"_s, u"--file"_s, listPath}).exitCode, 4);
}

} // namespace
