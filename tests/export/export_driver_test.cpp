#include <functional>
#include <stdexcept>
#include <thread>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_driver.h"
#include "export/export_texts.h"
#include "export/generation_threads.h"
#include "categories/category_reader.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "model/forwarding_catalogue_reader.h"
#include "model/marker_texts.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;
using exporting::ExportCommand;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The product ids of a written products file, in line order (the SKU's serial part
// identifies the product in the fixture).
QStringList serials(const QString& path)
{
    QStringList result;
    const QList<QByteArray> lines = readFile(path).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QString line = QString::fromUtf8(lines.at(i));
        result.append(line.mid(1, line.indexOf(u'/') - 1));
    }
    return result;
}

// The golden fixture: 1 and 2 with a data sheet, 3 with stored texts, 4 with neither,
// 5 an AKC serial.
class ExportDriverTest : public testing_support::DatabaseSuite<ExportDriverTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/fixture.sql"_s)));
        // The golden files show what a "~" does; here it would only add product 3 to
        // every run's problems.
        db->exec(u"UPDATE laptop_description SET lt_description = REPLACE(lt_description, '~ ', '');"_s);
    }
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"a_betu"_s, u"b_betu"_s});
        root = out.path();
    }
    void mark(const QString& table, const QString& ids)
    {
        for (const QString& id : ids.split(u' '))
            db->exec(u"INSERT INTO "_s + table + u" (a_product_id) VALUES ("_s + id + u");"_s);
    }
    exporting::ExportOutcome run(const exporting::ExportRequest& request, const exporting::ExportOptions& options)
    {
        exporting::ExportDriver driver(db->connection(), io, options, root);
        return driver.run(request);
    }
    static exporting::ExportOptions huOnly()
    {
        exporting::ExportOptions options;
        options.sk = false;
        return options;
    }
    QString huFile(const QString& name) const { return QDir(root).filePath(u"hu/"_s + name); }

    testing_support::ScriptedInteraction io;
    QTemporaryDir out;
    QString root;
};

TEST_F(ExportDriverTest, EachCommandTakesItsOwnList)
{
    // The B set is the normal export's; the A set only decides whether "all" runs.
    mark(u"b_betu"_s, u"4 3 5"_s);
    mark(u"a_betu"_s, u"1"_s);
    exporting::ExportRequest marked;
    marked.withoutSheet = false;
    EXPECT_TRUE(run(marked, huOnly()).filesOk);
    EXPECT_EQ(serials(huFile(u"products.csv"_s)), QStringList{u"11129"_s}); // 4 has no sheet, 5 is AKC
    EXPECT_FALSE(QFile::exists(huFile(u"no_adatlap_products.csv"_s)));

    exporting::ExportRequest listed;
    listed.command = ExportCommand::Listed;
    listed.listedIds = {u"4"_s, u"5"_s, u"1"_s, u"3"_s};
    EXPECT_TRUE(run(listed, huOnly()).filesOk);
    EXPECT_EQ(serials(huFile(u"products.csv"_s)), (QStringList{u"11200"_s, u"11001"_s, u"11129"_s}));

    // "All" is every product, newest first, AKC serials included.
    exporting::ExportRequest all;
    all.command = ExportCommand::All;
    EXPECT_TRUE(run(all, huOnly()).filesOk);
    EXPECT_EQ(serials(huFile(u"products.csv"_s)),
              (QStringList{u"11300AKC"_s, u"11200"_s, u"11129"_s, u"11130"_s, u"11001"_s}));
}

TEST_F(ExportDriverTest, ASiteWithNothingToWriteGetsNoFolder)
{
    mark(u"b_betu"_s, u"4"_s); // no data sheet and no stored texts: not in the sheet set
    exporting::ExportRequest marked;
    marked.withoutSheet = false;
    const exporting::ExportOutcome outcome = run(marked, huOnly());
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.written.isEmpty());
    EXPECT_FALSE(QDir(root).exists(u"hu"_s));
}

TEST_F(ExportDriverTest, DataSheetSplitTakesTheOtherSideOnlyWithBothStoredTexts)
{
    // 2 has a sheet and both HU texts; 1 a sheet only; 3 both texts only; 4 neither.
    db->exec(u"INSERT INTO laptop_description (lt_id, lt_laptop_id, lt_site, lt_description, lt_description_type) "
             u"VALUES (100, 2, 'HU', 'r', 'SD'), (101, 2, 'HU', 'h', 'LD');"_s);
    model::LiveCatalogueReader reader(db->connection(), io);
    const QStringList ids{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    QString report;
    EXPECT_EQ(exporting::FilterIDList(reader, ids, u"hu"_s, &report), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(report, u"3|4|"_s);
    EXPECT_EQ(exporting::FilterIDList2(reader, ids, u"hu"_s, &report), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(report, u"1|2|"_s);
    // The stored texts are the site's own: none of them is SK.
    EXPECT_EQ(exporting::FilterIDList(reader, ids, u"sk"_s, &report), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(exporting::FilterIDList2(reader, ids, u"sk"_s, &report), (QStringList{u"3"_s, u"4"_s}));
    EXPECT_EQ(report, u"1|2|"_s);
    // The reports are the run's summary's: the split itself shows no box of ids.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
    db->exec(u"DELETE FROM laptop_description WHERE lt_id >= 100;"_s);
}

// Each question says how many products it concerns, after the question users know:
// the marked products without the AKC serials, as the run takes them, and of
// those the ones with and without a data sheet (the newest flag of a laptop counts).
TEST_F(ExportDriverTest, QuestionsSayHowManyProductsTheyConcern)
{
    mark(u"b_betu"_s, u"3 1 5 4"_s);
    struct Case {
        ExportCommand command;
        QStringList listed;
        QStringList asked;
    };
    const Case cases[] = {
        {ExportCommand::Marked, {},
         {u"confirm: Export products? (3 products)"_s, u"confirm: Export products with adatlap? (1 of 3 products)"_s,
          u"confirm: Export products without adatlap? (2 of 3 products)"_s}},
        {ExportCommand::Listed, {u"4"_s}, {u"confirm: Export only listed items? (1 product)"_s}},
        {ExportCommand::All, {}, {u"confirm: Export products? [ALL] (5 products)"_s}},
    };
    for (const Case& c : cases) {
        io.clear();
        for (qsizetype i = 0; i < c.asked.size(); ++i)
            io.answerConfirm(true);
        const exporting::QuestionCounts counts =
            exporting::countQuestionProducts(db->connection(), c.command, c.listed);
        EXPECT_TRUE(exporting::askExportQuestions(io, c.command, counts).has_value());
        EXPECT_EQ(io.transcript(), c.asked);
    }
    // Without counts the questions are asked as they are.
    io.clear();
    io.answerConfirm(false);
    EXPECT_FALSE(exporting::askExportQuestions(io, ExportCommand::All).has_value());
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: "_s + exporting::texts::askAll});
}

// A run tells its results once, at its end: per site the folder, what each product file
// got, which marked products the data-sheet split kept out of it and why; the split's
// counts and id lists only when every id is asked for.
TEST_F(ExportDriverTest, MarkedRunEndsWithOneSummaryOfEachSite)
{
    mark(u"b_betu"_s, u"3 1 5 4"_s);
    exporting::ExportOptions options = huOnly();
    options.filters = false;
    options.relatedProducts = false;
    const exporting::ExportOutcome outcome = run({}, options);
    ASSERT_TRUE(outcome.filesOk) << outcome.failure.toStdString();
    EXPECT_TRUE(io.transcript().filter(u"message: "_s).isEmpty()) << io.transcript().join(u'\n').toStdString();

    const QString site = u"Site HU: files in "_s + QDir(root).filePath(u"hu"_s);
    const QStringList products{u"  products.csv: 2 products"_s,
                               u"    1 left out: no data sheet, and not both stored descriptions of the site: 4"_s,
                               u"  no_adatlap_products.csv: 2 products"_s,
                               u"    1 left out: a data sheet, and not both stored descriptions of the site: 1"_s};
    const QString grando = u"1 product(s) left out: their serial (AKC) keeps them for the Grando feed only"_s;
    EXPECT_EQ(exporting::exportSummary(outcome, false), QStringList{site} + products + QStringList{grando});
    const QStringList verbose = QStringList{site, u"  Original List (lista): 3"_s, u"  Filtered List (lista): 2"_s,
                                            u"  Filtered List (No Adatlap): 2"_s, u"  Original List (full_list): 0"_s,
                                            u"  Filtered List (full_list): 0"_s, u"  marked, without a data sheet: 3|4|"_s,
                                            u"  marked, with a data sheet: 1|"_s}
        + products + QStringList{grando};
    EXPECT_EQ(exporting::exportSummary(outcome, true), verbose);
    EXPECT_EQ(serials(huFile(u"products.csv"_s)), (QStringList{u"11129"_s, u"11001"_s}));
}

// A long list of left-out products shows ten of them; every one only when asked for.
TEST_F(ExportDriverTest, ManyLeftOutProductsShowTenIdsUnlessEveryIdIsAsked)
{
    QStringList rows;
    QStringList ids;
    for (int id = 1001; id <= 1012; ++id) {
        rows.append(u"(%1, '%2', 'Acer', 'Aspire', 'A%1')"_s.arg(id).arg(20000 + id));
        ids.append(QString::number(id));
    }
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, tipus) VALUES "_s + rows.join(u", "_s) + u';');
    const auto remove = qScopeGuard([] { db->exec(u"DELETE FROM laptop_adatbazis WHERE id > 1000;"_s); });
    mark(u"b_betu"_s, u"1 "_s + ids.join(u' '));
    exporting::ExportRequest sheetOnly;
    sheetOnly.withoutSheet = false;
    exporting::ExportOptions options = huOnly();
    options.filters = false;
    options.relatedProducts = false;
    const exporting::ExportOutcome outcome = run(sheetOnly, options);
    ASSERT_TRUE(outcome.filesOk) << outcome.failure.toStdString();

    const QString reason = u"    12 left out: no data sheet, and not both stored descriptions of the site: "_s;
    EXPECT_TRUE(exporting::exportSummary(outcome, false)
                    .contains(reason + ids.mid(0, 10).join(u", "_s) + u" and 2 more"_s))
        << exporting::exportSummary(outcome, false).join(u'\n').toStdString();
    EXPECT_TRUE(exporting::exportSummary(outcome, true).contains(reason + ids.join(u", "_s)));
}

// A ticked file that the command writes for some sites or lists only is named with the
// reason, never left out without a word; where it is written, nothing is said.
TEST_F(ExportDriverTest, TickedFilesTheCommandDoesNotWriteAreNamedWithTheReason)
{
    mark(u"b_betu"_s, u"3 1"_s);
    struct Case {
        const char* name;
        ExportCommand command;
        bool hu;
        bool related;
        bool customFields;
        QSet<exporting::FileKind> feeds;
        QString note; // empty: nothing to say
        QString file; // written, or not, beside the note
    };
    const Case cases[] = {
        {"listed_related", ExportCommand::Listed, true, true, false, {}, u"  "_s + exporting::texts::relatedOnlyForMarked,
         u"hu/related_products.csv"_s},
        {"all_related", ExportCommand::All, true, true, false, {}, u"  "_s + exporting::texts::relatedOnlyForMarked,
         u"hu/related_products.csv"_s},
        {"marked_related", ExportCommand::Marked, true, true, false, {}, QString(), u"hu/related_products.csv"_s},
        {"marked_sk_custom_fields", ExportCommand::Marked, false, false, true, {},
         u"  "_s + exporting::texts::customFieldsOnlyForHu, u"sk/custom_fields.csv"_s},
        {"heureka_without_sk", ExportCommand::Marked, true, false, false, {exporting::FileKind::Heureka},
         u"heureka.xml: not written: the SK feeds are written with the SK site only"_s, u"sk/heureka.xml"_s},
        {"hu_feed_without_hu", ExportCommand::Marked, false, false, false, {exporting::FileKind::Arukereso},
         u"arukereso.csv: not written: the HU feeds are written with the HU site only"_s, u"hu/arukereso.csv"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        root = dir.path();
        exporting::ExportOptions options;
        options.hu = c.hu;
        options.sk = !c.hu;
        options.products = false;
        options.filters = false;
        options.relatedProducts = c.related;
        options.customFields = c.customFields;
        options.feeds = c.feeds;
        exporting::ExportRequest request;
        request.command = c.command;
        request.listedIds = {u"3"_s, u"1"_s};
        io.clear();
        const exporting::ExportOutcome outcome = run(request, options);
        const QStringList summary = exporting::exportSummary(outcome, false);
        if (c.note.isEmpty()) {
            EXPECT_TRUE(outcome.filesOk) << outcome.failure.toStdString();
            EXPECT_TRUE(QFile::exists(huFile(u"related_products.csv"_s)));
            EXPECT_TRUE(summary.filter(u"not written"_s).isEmpty()) << summary.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(summary.count(c.note), 1) << summary.join(u'\n').toStdString();
            EXPECT_FALSE(QFile::exists(QDir(root).filePath(c.file)));
        }
    }
    root = out.path();
}

TEST_F(ExportDriverTest, NothingMarkedOrListedWritesNothing)
{
    struct Case {
        ExportCommand command;
        QString marks; // table and ids
        QString message;
    };
    const Case cases[] = {
        {ExportCommand::Marked, u"a_betu 1"_s, exporting::texts::noMarkedProduct}, // A is not B
        {ExportCommand::Marked, u"b_betu 5"_s, exporting::texts::noMarkedProduct}, // only an AKC serial
        {ExportCommand::Listed, u"a_betu 1"_s, exporting::texts::nothingToExport},
    };
    for (const Case& c : cases) {
        db->truncate({u"a_betu"_s, u"b_betu"_s});
        const QStringList marks = c.marks.split(u' ');
        mark(marks.at(0), marks.at(1));
        exporting::ExportRequest request;
        request.command = c.command;
        request.listedIds = {u"5"_s};
        io.clear();
        const exporting::ExportOutcome outcome = run(request, huOnly());
        EXPECT_FALSE(outcome.started);
        EXPECT_EQ(io.transcript(), QStringList{u"message: "_s + c.message});
        EXPECT_FALSE(QDir(root).exists(u"hu"_s));
    }
}

TEST_F(ExportDriverTest, ExportAllWithoutAMarkersExportsEveryProductAndSaysWhatItSkips)
{
    mark(u"b_betu"_s, u"1"_s);
    exporting::ExportRequest all;
    all.command = ExportCommand::All;
    exporting::ExportOptions options = huOnly();
    options.deleteMarkers = true;
    const exporting::ExportOutcome outcome = run(all, options);
    EXPECT_TRUE(outcome.filesOk);
    EXPECT_EQ(serials(huFile(u"products.csv"_s)).size(), 5);
    EXPECT_TRUE(io.transcript().contains(u"message: "_s + exporting::texts::noAMarkerForAll))
        << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(db->count(u"b_betu"_s), 1);
}

TEST_F(ExportDriverTest, AnUnreadableTableStopsTheRunBeforeAnyFileIsReplaced)
{
    struct Case {
        ExportCommand command;
        QString table;
    };
    const Case cases[] = {
        {ExportCommand::All, u"taxes"_s},                        // read for every price
        {ExportCommand::Marked, u"laptop_adatbazis_forditasok"_s}, // the dictionary
        {ExportCommand::All, u"a_betu"_s},
        {ExportCommand::Marked, u"b_betu"_s},
    };
    mark(u"b_betu"_s, u"3 1"_s);
    mark(u"a_betu"_s, u"3"_s);
    ASSERT_TRUE(QDir(root).mkpath(u"hu"_s));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        QFile old(huFile(u"products.csv"_s));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous");
        old.close();
        db->exec(u"RENAME TABLE "_s + c.table + u" TO hidden_table;"_s);
        exporting::ExportRequest request;
        request.command = c.command;
        io.clear();
        const exporting::ExportOutcome outcome = run(request, huOnly());
        db->exec(u"RENAME TABLE hidden_table TO "_s + c.table + u";"_s);

        EXPECT_TRUE(outcome.failure.startsWith(exporting::texts::readFailed)) << outcome.failure.toStdString();
        EXPECT_FALSE(outcome.filesOk);
        EXPECT_TRUE(outcome.written.isEmpty());
        EXPECT_EQ(readFile(huFile(u"products.csv"_s)), "previous");
        EXPECT_EQ(QDir(huFile({})).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // The failed statement is told once, however many products would read it.
        EXPECT_EQ(io.transcript().filter(u"queryError: "_s).size(), 1) << io.transcript().join(u'\n').toStdString();
    }
}

TEST(ExportStatementKind, QuotedValuesDoNotMakeAnotherKind)
{
    struct Case {
        QString sql;
        QString kind;
    };
    const Case cases[] = {
        {u"SELECT a FROM t WHERE id='12';"_s, u"SELECT a FROM t WHERE id='?';"_s},
        {u"SELECT a FROM t WHERE n='it''s' AND m='a\\'b' AND k='';"_s,
         u"SELECT a FROM t WHERE n='?' AND m='?' AND k='?';"_s},
        {u"SELECT 1;"_s, u"SELECT 1;"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::statementKind(c.sql), c.kind) << c.sql.toStdString();
    EXPECT_EQ(exporting::statementKind(u"SELECT a FROM t WHERE id='1';"_s),
              exporting::statementKind(u"SELECT a FROM t WHERE id='20000';"_s));
}

TEST_F(ExportDriverTest, MarkersSetWhileTheRunWentOnStay)
{
    mark(u"b_betu"_s, u"3 1"_s);
    mark(u"a_betu"_s, u"3 1 2"_s);
    exporting::ExportOptions options = huOnly();
    options.deleteMarkers = true;
    io.answerConfirm(true);
    exporting::ExportDriver driver(db->connection(), io, options, root);
    // Once the run has read the markers, product 1's marker is taken away (another
    // export) and the product edited and marked again: a new marker row.
    driver.setBeforeCommit([] {
        db->exec(u"DELETE FROM a_betu WHERE a_product_id=1;"_s);
        db->exec(u"INSERT INTO a_betu (a_product_id) VALUES (1);"_s);
        return true;
    });
    const exporting::ExportOutcome outcome = driver.run({});
    EXPECT_TRUE(outcome.filesOk);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s), u"2;1"_s);
}

// The loaded products answer as the table does, whether they came in one page or in
// several (the last one short or empty).
TEST_F(ExportDriverTest, ProductsLoadedInPagesAnswerAsTheTable)
{
    model::LiveCatalogueReader live(db->connection(), io);
    const QStringList columns{u"id"_s, u"sorszam"_s, u"gyarto"_s, u"tipusmegnevezes"_s, u"published"_s};
    const QStringList ids = db->rows(u"SELECT id FROM laptop_adatbazis ORDER BY id;"_s).split(u';');
    ASSERT_EQ(ids.size(), 5);
    for (const int pageRows : {1, 2, 5, 20000}) {
        SCOPED_TRACE(pageRows);
        model::CachingCatalogueReader caching(db->connection(), io);
        ASSERT_TRUE(caching.loadProducts(pageRows));
        for (const QString& id : ids) {
            const model::FieldsLookup loaded = caching.productFields(id, columns);
            ASSERT_TRUE(loaded.found()) << id.toStdString();
            EXPECT_EQ(loaded.values, live.productFields(id, columns).values) << id.toStdString();
        }
        EXPECT_FALSE(caching.productFields(u"999"_s, columns).found());
    }
}

// Held a window at a time, the products answer as the table does, those of the window
// from memory and the others live; a column of a long list takes one statement.
TEST_F(ExportDriverTest, ProductsHeldAWindowAtATimeAnswerAsTheTable)
{
    // Every statement of the session, this one's own included.
    const auto statements = [&] {
        return db->rows(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "_s
                        u"WHERE VARIABLE_NAME = 'QUESTIONS';"_s)
            .toLongLong();
    };
    model::LiveCatalogueReader live(db->connection(), io);
    const QStringList columns{u"id"_s, u"sorszam"_s, u"published"_s};
    const QStringList ids = db->rows(u"SELECT id FROM laptop_adatbazis ORDER BY id;"_s).split(u';');
    ASSERT_EQ(ids.size(), 5);
    model::CachingCatalogueReader caching(db->connection(), io);
    ASSERT_TRUE(caching.holdProductsInWindows(0, 2));
    ASSERT_TRUE(caching.loadProducts());
    EXPECT_EQ(caching.productWindow(), 2);

    const auto column = [&] {
        QStringList values;
        caching.productColumn(ids + QStringList{u"999"_s}, u"sorszam"_s,
                              [&](qsizetype, const model::FieldsLookup& row) {
                                  values.append(row.found() ? row.value(0) : u"-"_s);
                              });
        return values;
    };
    QStringList expected;
    for (const QString& id : ids)
        expected.append(live.productFields(id, {u"sorszam"_s}).value(0));
    expected.append(u"-"_s);

    qint64 before = statements();
    EXPECT_EQ(column(), expected);
    EXPECT_EQ(statements() - before, 2); // no window yet: one statement for all of them

    ASSERT_TRUE(caching.loadProductWindow(ids.mid(1, 2)));
    before = statements();
    for (const QString& id : ids.mid(1, 2))
        EXPECT_EQ(caching.productFields(id, columns).values, live.productFields(id, columns).values);
    EXPECT_EQ(statements() - before, 1 + 2); // the window's from memory; the live reader's two
    for (const QString& id : {ids.at(0), ids.at(3), u"999"_s})
        EXPECT_EQ(caching.productFields(id, columns).values, live.productFields(id, columns).values);
    before = statements();
    EXPECT_EQ(column(), expected);
    EXPECT_EQ(statements() - before, 2); // the three outside the window in one statement
}

TEST_F(ExportDriverTest, AFaultOnAHelperThreadReachesTheRunsThread)
{
    model::CachingCatalogueReader caching(db->connection(), io);
    ASSERT_TRUE(caching.loadProducts());
    categories::CachedCategoryReader categories(db->connection(), io);
    ASSERT_TRUE(categories.load());
    exporting::GenerationThreads threads(caching, categories, 2);
    exporting::LineSources own{caching, categories, {}, false};
    const std::thread::id runThread = std::this_thread::get_id();
    QList<qsizetype> consumed;
    const auto generate = [&](exporting::LineSources&, qsizetype i) {
        // Only a helper meets the fault: done again here, it would pass unnoticed.
        if (i == 17 && std::this_thread::get_id() != runThread)
            throw std::runtime_error("helper fault");
    };
    EXPECT_THROW(exporting::generateInOrder(&threads, own, 40, generate, [&](qsizetype i) { consumed.append(i); }),
                 std::runtime_error);
    EXPECT_EQ(consumed.size(), 17);
}

TEST_F(ExportDriverTest, ExportAllWritesEveryPieceIntoOneFileWithOneHeader)
{
    // 1,200 more products: two pieces of the HU list.
    QStringList rows;
    QStringList prices;
    for (int id = 1001; id <= 2200; ++id) {
        rows.append(u"(%1, '%2', 'Acer', 'Aspire', 'A%1')"_s.arg(id).arg(20000 + id));
        prices.append(u"(%1, 0, '1000', '10', '0')"_s.arg(id));
    }
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, tipus) VALUES "_s + rows.join(u", "_s) + u';');
    db->exec(u"INSERT INTO fix_arak (fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) VALUES "_s
             + prices.join(u", "_s) + u';');
    mark(u"a_betu"_s, u"1"_s);
    exporting::ExportRequest all;
    all.command = ExportCommand::All;
    const auto statements = [] {
        return db->scalar(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                          u"WHERE VARIABLE_NAME = 'QUESTIONS';"_s).toInt();
    };
    const int before = statements();
    const exporting::ExportOutcome outcome = run(all, huOnly());
    // The catalogue is read once for the run, not per product.
    EXPECT_LT(statements() - before, 40);
    db->exec(u"DELETE FROM laptop_adatbazis WHERE id > 1000;"_s);
    db->exec(u"DELETE FROM fix_arak WHERE fix_product_id > 1000;"_s);

    EXPECT_TRUE(outcome.filesOk);
    const QStringList lines = serials(huFile(u"products.csv"_s));
    ASSERT_EQ(lines.size(), 1205);
    EXPECT_EQ(lines.first(), u"22200"_s);
    EXPECT_EQ(lines.at(999), u"21201"_s);
    EXPECT_EQ(lines.at(1000), u"21200"_s); // the second piece follows the first
    EXPECT_EQ(lines.last(), u"11001"_s);
    EXPECT_EQ(readFile(huFile(u"pictures04.csv"_s)).count("~product_sku~"), 1);
    EXPECT_EQ(readFile(huFile(u"pictures04.csv"_s)).count("\r\n"), 1206);
}

// Counts how often each product's description is made: the description reads the
// product's extra texts once each time. A phrase the fixture lacks stands for itself.
class DescriptionCounter final : public model::ForwardingCatalogueReader {
public:
    using ForwardingCatalogueReader::ForwardingCatalogueReader;
    model::TranslationLookup translation(const QString& phrase, const QString& language) override
    {
        const model::TranslationLookup found = ForwardingCatalogueReader::translation(phrase, language);
        return found.found() ? found : model::TranslationLookup{model::TranslationLookup::Status::Found, phrase};
    }
    model::RowsLookup extraTexts(const QString& id, const QString& site) override
    {
        ++made[id + u'/' + site];
        return ForwardingCatalogueReader::extraTexts(id, site);
    }
    // Each price starts with the product's fixed price.
    model::Lookup fixPrice(const QString& id, const QString& language) override
    {
        ++prices[id + u'/' + language];
        return ForwardingCatalogueReader::fixPrice(id, language);
    }
    QMap<QString, int> made;
    QMap<QString, int> prices;
};

TEST_F(ExportDriverTest, EachDescriptionIsMadeOncePerProductSiteAndForm)
{
    mark(u"a_betu"_s, u"1"_s);
    exporting::ExportOptions options; // HU and SK
    options.feeds = {exporting::FileKind::Arukereso, exporting::FileKind::ShopMania, exporting::FileKind::Grando,
                     exporting::FileKind::Vatera};
    const auto count = [&](const exporting::ExportRequest& request) {
        exporting::ExportDriver driver(db->connection(), io, options, root);
        driver.setHelperThreads(0);
        std::unique_ptr<DescriptionCounter> counter;
        driver.setReaderWrapper([&](model::CatalogueReader& loaded) -> model::CatalogueReader& {
            counter = std::make_unique<DescriptionCounter>(loaded);
            return *counter;
        });
        EXPECT_TRUE(driver.run(request).filesOk) << io.transcript().join(u'\n').toStdString();
        return counter ? std::pair{counter->made, counter->prices} : std::pair<QMap<QString, int>, QMap<QString, int>>{};
    };
    // Product 1 has a data sheet and is published: products.csv and the four HU feeds
    // write its HU description in one form, products.csv the SK one; the four feeds
    // write one price, made once.
    exporting::ExportRequest all;
    all.command = ExportCommand::All;
    const auto [made, prices] = count(all);
    EXPECT_EQ(made.value(u"1/hu"_s), 1);
    EXPECT_EQ(made.value(u"1/sk"_s), 1);
    // HU: the products file's price, the four feeds' one and Grando's previous price.
    EXPECT_EQ(prices.value(u"1/hu"_s), 3);
    EXPECT_EQ(prices.value(u"1/sk"_s), 1);
}

TEST_F(ExportDriverTest, AStoppedOrFailedRunLeavesThePreviousFilesAsTheyWere)
{
    mark(u"b_betu"_s, u"3 1"_s);
    ASSERT_TRUE(QDir(root).mkpath(u"hu"_s));
    const QStringList names{u"products.csv"_s, u"pictures01.csv"_s, u"no_adatlap_products.csv"_s};
    for (const QString& name : names) {
        QFile old(huFile(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous " + name.toUtf8());
    }
    const auto untouched = [&] {
        for (const QString& name : names)
            EXPECT_EQ(readFile(huFile(name)), "previous " + name.toUtf8()) << name.toStdString();
        // no temporary, staging or backup files left
        EXPECT_EQ(QDir(huFile({})).entryList(QDir::Files | QDir::Hidden).size(), names.size());
    };

    // Stopped once everything was generated (a phrase was missing on the command line).
    exporting::ExportDriver stopped(db->connection(), io, huOnly(), root);
    stopped.setBeforeCommit([] { return false; });
    const exporting::ExportOutcome first = stopped.run({});
    EXPECT_TRUE(first.stopped);
    EXPECT_TRUE(first.written.isEmpty());
    untouched();

    // One file cannot take its place (a folder has its name) after the files before it
    // in name order took theirs: every previous file is put back, no new one stays.
    ASSERT_TRUE(QDir(root).mkpath(u"hu/pictures03.csv"_s));
    io.clear();
    const exporting::ExportOutcome second = run({}, huOnly());
    EXPECT_FALSE(second.filesOk);
    EXPECT_FALSE(second.fileErrors.isEmpty());
    EXPECT_TRUE(io.transcript().last().startsWith(u"message: The export files were not written"_s));
    QDir(root).rmdir(u"hu/pictures03.csv"_s);
    untouched();
}

TEST_F(ExportDriverTest, MarkersOfProductsExportedWithAnErrorStay)
{
    // 4 has no fixed price and HU has no tax: its price cannot be calculated.
    db->exec(u"DELETE FROM fix_arak WHERE fix_product_id = 4;"_s);
    db->exec(u"DELETE FROM taxes WHERE tax_country = 'HU';"_s);
    mark(u"b_betu"_s, u"3 1 4"_s);
    mark(u"a_betu"_s, u"3 1 4 2"_s);
    exporting::ExportOptions options = huOnly();
    options.deleteMarkers = true;
    io.answerConfirm(true);
    const exporting::ExportOutcome outcome = run({}, options);
    db->exec(u"INSERT INTO fix_arak (fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) "
             u"VALUES (4, 0, '99990', '349.99', '0');"_s);
    db->exec(u"INSERT INTO taxes (tax_country, tax_value) VALUES ('HU', '27');"_s);

    EXPECT_TRUE(outcome.filesOk);
    EXPECT_EQ(outcome.report.failedIds, QSet<QString>{u"4"_s});
    ASSERT_FALSE(outcome.report.problems.isEmpty());
    EXPECT_TRUE(outcome.report.problems.last().startsWith(u"Product 4 (HU) left out: "_s));
    // Left out, never written with a price of 0.
    EXPECT_EQ(serials(huFile(u"no_adatlap_products.csv"_s)), QStringList{u"11129"_s});
    EXPECT_EQ(serials(huFile(u"no_adatlap_pictures01.csv"_s)), QStringList{u"11129"_s});
    EXPECT_TRUE(io.transcript().contains(
        u"confirm: Delete A Markers?\r\r1 marker(s) are kept, their products were not exported without an "
        u"error: 4"_s))
        << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s), u"4;2"_s);
    // The summary counts what the file got and points to the problem below it.
    const QStringList summary = exporting::exportSummary(outcome, false);
    const qsizetype noSheet = summary.indexOf(u"  no_adatlap_products.csv: 1 product"_s);
    ASSERT_GE(noSheet, 0) << summary.join(u'\n').toStdString();
    EXPECT_EQ(summary.value(noSheet + 1),
              u"    1 left out: a data sheet, and not both stored descriptions of the site: 1"_s);
    EXPECT_EQ(summary.value(noSheet + 2), u"    1 left out on an error, each told below"_s);
}

// A serial that is no whole number gives the product no page address: it is left out
// of the product files and of the feeds that link its page, told as a product without a
// price is, and the rest of the set is written.
TEST_F(ExportDriverTest, ProductWhoseSerialIsNoWholeNumberIsLeftOutAndTheSetIsWritten)
{
    db->exec(u"UPDATE laptop_adatbazis SET sorszam = 'NB-003' WHERE id = 3;"_s);
    const auto restore =
        qScopeGuard([&] { db->exec(u"UPDATE laptop_adatbazis SET sorszam = '11129' WHERE id = 3;"_s); });
    exporting::ExportRequest listed;
    listed.command = ExportCommand::Listed;
    listed.listedIds = {u"1"_s, u"3"_s, u"4"_s};
    exporting::ExportOptions options = huOnly();
    options.filters = false;
    options.feeds = {exporting::FileKind::Arukereso};
    const exporting::ExportOutcome outcome = run(listed, options);

    EXPECT_TRUE(outcome.failure.isEmpty()) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.filesOk);
    EXPECT_EQ(outcome.report.failedIds, QSet<QString>{u"3"_s});
    const QString why = u"left out: the serial 'NB-003' is not a whole number: its page address cannot be made"_s;
    EXPECT_TRUE(outcome.report.problems.contains(u"Product 3 (HU) "_s + why))
        << outcome.report.problems.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.report.problems.contains(u"Product 3 (HU, arukereso.csv) "_s + why));
    EXPECT_EQ(serials(huFile(u"products.csv"_s)), (QStringList{u"11001"_s, u"11200"_s}));
    EXPECT_EQ(serials(huFile(u"pictures01.csv"_s)), (QStringList{u"11001"_s, u"11200"_s}));
    const QByteArray feed = readFile(huFile(u"arukereso.csv"_s));
    EXPECT_FALSE(feed.isEmpty());
    EXPECT_FALSE(feed.contains("NB-003"));
    EXPECT_TRUE(io.transcript().filter(u"queryError: "_s).isEmpty()) << io.transcript().join(u'\n').toStdString();
}

// Runs atPump whenever the run lets messages through.
class PumpHook final : public testing_support::ScriptedInteraction {
public:
    std::function<void()> atPump;
    void pump() override
    {
        if (atPump)
            atPump();
    }
};

// Cancel stops the run wherever it is until its files go into place: no previous file is
// replaced, nothing of the run stays beside them, and the run says so. Once the files
// are in place, the run goes to its end whatever is pressed.
TEST_F(ExportDriverTest, ACancelledRunReplacesNoFileAndLeavesNothingBehind)
{
    mark(u"a_betu"_s, u"1"_s);
    // A converter that takes a while: the run turns a few times with its files in place.
    QTemporaryDir tools;
    const QString converter = tools.filePath(u"slow-converter"_s);
    {
        QFile script(converter);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 0.3\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    exporting::ExportOptions options = huOnly();
    options.filters = false;
    options.feeds = {exporting::FileKind::Olcsobbat};
    options.converter = converter;
    exporting::ExportRequest all;
    all.command = ExportCommand::All;
    const QStringList names{u"olcsobbat.xlsx"_s, u"products.csv"_s};

    enum class When { AtOnce, AfterTwoProducts, WithTheRunsFilesBeside, OnceInPlace };
    struct Case {
        const char* name;
        When when;
        bool cancelled;
    };
    const Case cases[] = {
        {"at once", When::AtOnce, true},
        {"after two products", When::AfterTwoProducts, true},
        {"with the run's files beside the targets", When::WithTheRunsFilesBeside, true},
        {"once the files are in place", When::OnceInPlace, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        root = dir.path();
        ASSERT_TRUE(QDir(root).mkpath(u"hu"_s));
        for (const QString& name : names) {
            QFile previous(huFile(name));
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("previous " + name.toUtf8());
        }
        const auto inPlace = [&] { return readFile(huFile(u"products.csv"_s)) != "previous products.csv"; };
        const auto beside = [&] { return QDir(huFile({})).entryList(QDir::Files | QDir::Hidden).size() > names.size(); };
        PumpHook hooked;
        int turnsInPlace = 0;
        hooked.atPump = [&] {
            if (inPlace())
                ++turnsInPlace;
        };
        bool sawBeside = false;
        exporting::ExportDriver driver(db->connection(), hooked, options, root);
        driver.setCancelCheck([&] {
            switch (c.when) {
            case When::AtOnce:
                return true;
            case When::AfterTwoProducts:
                return hooked.transcript().filter(u"log: Exporting product With ID: "_s).size() >= 2;
            case When::WithTheRunsFilesBeside:
                sawBeside = sawBeside || beside();
                return sawBeside;
            case When::OnceInPlace:
                return inPlace();
            }
            return false;
        });
        const exporting::ExportOutcome outcome = driver.run(all);
        const QStringList messages = hooked.transcript().filter(QRegularExpression(u"^message: "_s));
        const QString cancelled = u"message: "_s + exporting::texts::cancelled;
        if (!c.cancelled) {
            EXPECT_FALSE(outcome.cancelled);
            EXPECT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
            EXPECT_GT(turnsInPlace, 0); // asked nothing, or ignored, once the files were in
            EXPECT_FALSE(messages.contains(cancelled)) << messages.join(u'\n').toStdString();
            EXPECT_NE(readFile(huFile(u"olcsobbat.xlsx"_s)), "previous olcsobbat.xlsx");
            continue;
        }
        if (c.when == When::WithTheRunsFilesBeside) {
            EXPECT_TRUE(sawBeside);
        }
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_FALSE(outcome.filesOk);
        EXPECT_TRUE(outcome.written.isEmpty());
        EXPECT_EQ(messages, QStringList{cancelled});
        EXPECT_TRUE(exporting::exportSummary(outcome, false).isEmpty());
        for (const QString& name : names)
            EXPECT_EQ(readFile(huFile(name)), "previous " + name.toUtf8()) << name.toStdString();
        EXPECT_EQ(QDir(huFile({})).entryList(QDir::Files | QDir::Hidden), names);
        EXPECT_EQ(QDir(root).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    root = out.path();
}

// Runs atMarkerQuestion when the marker removal is asked about, then answers from the queue.
class MarkerQuestionHook final : public testing_support::ScriptedInteraction {
public:
    std::function<void()> atMarkerQuestion;
    bool confirm(const QString& text) override
    {
        if (atMarkerQuestion && text.startsWith(model::texts::confirmDeleteAMarkersAfterExport))
            atMarkerQuestion();
        return ScriptedInteraction::confirm(text);
    }
};

// The run's session is lost just before the markers are removed, once after another
// session removed them (only the answer was lost) and once before anything was removed:
// a new session looks them up and the run says what it found; only markers found still
// there are a failure.
TEST_F(ExportDriverTest, MarkerRemovalWhoseSessionIsLostIsLookedUpAgain)
{
    struct Case {
        const char* name;
        bool removedBeforeTheLoss;
        int markerErrors;
        const char* told;
        const char* markersLeft;
    };
    const Case cases[] = {
        {"removed", true, 0, "a new connection finds them removed.", "2"},
        {"kept", false, 1, "a new connection finds 2 of them still there: they are kept.", "3;1;2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->truncate({u"a_betu"_s, u"b_betu"_s});
        mark(u"b_betu"_s, u"3 1"_s);
        mark(u"a_betu"_s, u"3 1 2"_s);
        MarkerQuestionHook hooked;
        hooked.answerConfirm(true);
        hooked.atMarkerQuestion = [&] {
            const qint64 session = db->connection().serverThreadId();
            const std::unique_ptr<shell::Connection> other = db->connection().openWorkingConnection();
            shell::Query q(*other);
            if (c.removedBeforeTheLoss) {
                ASSERT_TRUE(q.exec(u"DELETE FROM a_betu WHERE a_product_id IN (3, 1);"_s)) << q.errorText().toStdString();
            }
            ASSERT_TRUE(q.exec(u"KILL "_s + QString::number(session) + u";"_s)) << q.errorText().toStdString();
        };
        exporting::ExportOptions options = huOnly();
        options.deleteMarkers = true;
        exporting::ExportDriver driver(db->connection(), hooked, options, root);
        const exporting::ExportOutcome outcome = driver.run({});

        EXPECT_TRUE(outcome.filesOk);
        EXPECT_EQ(outcome.markerErrors, c.markerErrors);
        EXPECT_TRUE(hooked.transcript().contains(u"message: The connection was lost while 2 \"A\" marker(s) were "
                                                 u"removed; "_s + QString::fromUtf8(c.told)))
            << hooked.transcript().join(u'\n').toStdString();
        EXPECT_EQ(hooked.transcript().filter(u"queryError: "_s).size(), c.markerErrors);
        EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s), QString::fromUtf8(c.markersLeft));
    }
}

TEST_F(ExportDriverTest, HelperThreadsWriteWhatOneThreadWritesAndAskEachMissingPhraseOnce)
{
    // 80 more products; 1040 has no fixed price and a net price that is no number (left
    // out, with a report), and the HU shop-title phrase is missing: the first product
    // that needs it asks for it.
    QStringList rows;
    QStringList prices;
    for (int id = 1001; id <= 1080; ++id) {
        rows.append(u"(%1, '%2', 'Acer', 'Aspire %1', 'A%1', '%3')"_s.arg(id).arg(20000 + id)
                        .arg(id == 1040 ? u"sok"_s : u"100"_s));
        if (id != 1040)
            prices.append(u"(%1, 0, '%2', '10', '0')"_s.arg(id).arg(1000 + id));
    }
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, tipus, uj_netto_darabar) VALUES "_s
             + rows.join(u", "_s) + u';');
    db->exec(u"INSERT INTO fix_arak (fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) VALUES "_s
             + prices.join(u", "_s) + u';');
    mark(u"a_betu"_s, u"1"_s);
    const QString title = u"SELECT forditas FROM laptop_adatbazis_forditasok WHERE language = 'HU' AND "_s
                          u"szocikk = 'MERIDANT laptop bolt és webáruház';"_s;
    const QString storedTitle = db->rows(title);
    exporting::ExportRequest all;
    all.command = ExportCommand::All;

    struct Run {
        exporting::ExportOutcome outcome;
        QStringList transcript;
        QMap<QString, QByteArray> files;
    };
    const auto exportWith = [&](int helpers) {
        db->exec(u"DELETE FROM laptop_adatbazis_forditasok WHERE language = 'HU' AND "_s
                 u"szocikk = 'MERIDANT laptop bolt és webáruház';"_s);
        io.clear();
        io.answerText(u"bolt"_s);
        QTemporaryDir dir;
        exporting::ExportDriver driver(db->connection(), io, huOnly(), dir.path());
        driver.setHelperThreads(helpers);
        // What the user saw, without the progress captions and their clock.
        Run result{driver.run(all), io.transcript().filter(QRegularExpression(u"^(?!progress: )"_s)), {}};
        for (const QString& name : QDir(dir.filePath(u"hu"_s)).entryList(QDir::Files))
            result.files.insert(name, readFile(dir.filePath(u"hu/"_s + name)));
        return result;
    };
    const Run one = exportWith(0);
    const Run helped = exportWith(2);
    db->exec(u"DELETE FROM laptop_adatbazis WHERE id > 1000;"_s);
    db->exec(u"DELETE FROM fix_arak WHERE fix_product_id > 1000;"_s);
    db->exec(u"DELETE FROM laptop_adatbazis_forditasok WHERE language = 'HU' AND "_s
             u"szocikk = 'MERIDANT laptop bolt és webáruház';"_s);
    db->exec(u"INSERT INTO laptop_adatbazis_forditasok (szocikk, language, forditas) VALUES "_s
             u"('MERIDANT laptop bolt és webáruház', 'HU', '"_s + storedTitle + u"');"_s);

    ASSERT_TRUE(one.outcome.filesOk);
    ASSERT_TRUE(helped.outcome.filesOk);
    EXPECT_EQ(one.files.keys(), helped.files.keys());
    for (const QString& name : one.files.keys())
        EXPECT_TRUE(one.files.value(name) == helped.files.value(name)) << name.toStdString();
    EXPECT_TRUE(helped.files.value(u"products.csv"_s).contains(" | bolt~"));
    EXPECT_TRUE(helped.transcript == one.transcript) << helped.transcript.join(u'\n').toStdString();
    EXPECT_EQ(helped.transcript.filter(u"ask: AddNewTranslation"_s).size(), 1);
    EXPECT_EQ(helped.outcome.report.problems, one.outcome.report.problems);
    EXPECT_EQ(helped.outcome.report.failedIds, QSet<QString>{u"1040"_s});
    // The phrase, once stored, reaches the helpers: each of them left at most the
    // product that asked for it and the one without a price to this thread.
    EXPECT_EQ(one.outcome.regenerated, 0);
    EXPECT_GE(helped.outcome.regenerated, 2);
    EXPECT_LE(helped.outcome.regenerated, 4);
}

} // namespace
