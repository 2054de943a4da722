// The four HU feeds of an export compared with files written by hand. The component
// summary, the descriptions and the short descriptions come from their own generators
// (tested with their own golden files): {SUMn}, {DESCn} and {SDESCn} stand for them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDevice>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_driver.h"
#include "export/export_format.h"
#include "export/feed_generators.h"
#include "export/file_kinds.h"
#include "export/product_lines.h"
#include "categories/category_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/app_state.h"
#include "shell/site_addresses.h"
#include "support/file_bytes.h"
#include "support/scripted_interaction.h"
#include "support/sheet_cells.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;
using testing_support::SheetCell;

namespace {

using testing_support::fileBytes;

// Each test gets a new scripted interaction and two new temporary folders, since gtest builds the
// fixture anew for every test, while the database rows are loaded once for the whole suite; a test
// that changes rows puts them back before it ends.
class FeedFilesGolden : public testing_support::DatabaseSuite<FeedFilesGolden> {
protected:
    // Runs the base suite setup, then loads the description fixture and the two export SQL files
    // in that order; a failing load ends the setup at that assertion.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // With no usable database nothing is loaded.
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/fixture.sql"_s)));
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/feeds.sql"_s)));
    }

    // Switches off the SK site and the product, filter and related-product files, so a run writes
    // only the given feeds, as the first test's file list checks.
    exporting::ExportOptions feedOptions(QSet<exporting::FileKind> feeds) const
    {
        exporting::ExportOptions options;
        options.sk = false;
        options.products = false;
        options.filters = false;
        options.relatedProducts = false;
        options.feeds = std::move(feeds);
        // This path lies in an empty temporary folder and never exists, so the workbook stays
        // unconverted and the run only reports the missing converter.
        options.converter = dir.filePath(u"no-such-converter"_s);
        return options;
    }

    exporting::ExportOutcome exportAll(const exporting::ExportOptions& options)
    {
        // Drops what an earlier run in the same test left in the interaction, and queues the one
        // confirmation before the questions are asked, so the All command gets its request.
        io.clear();
        io.answerConfirm(true);
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        const std::optional<exporting::ExportRequest> request =
            exporting::askExportQuestions(io, exporting::ExportCommand::All);
        return driver.run(*request);
    }

    // The expected bytes: lines ending in CR LF, placeholders filled; in CSV files the
    // generated texts have their quotes doubled, as they stand inside quoted fields.
    std::string expected(const QString& file, bool csv)
    {
        // An empty text flags a golden file name that reads as nothing.
        QString text = testing_support::crlfText(testing_support::sourcePath(u"tests/export/fixture/hu/"_s + file));
        EXPECT_FALSE(text.isEmpty()) << file.toStdString();
        // The generators read through the same connection and interaction as the export, so the
        // placeholders are filled from the same data the run read.
        model::LiveCatalogueReader live(db->connection(), io);
        categories::LiveCategoryReader categories(db->connection(), io);
        exporting::LineSources sources{live, categories, {}, false};
        // Only CSV values get their quotes doubled: a generated a "b" becomes a ""b"" for a CSV
        // golden file and stays as it is for the XML one.
        const auto quoted = [csv](QString value) { return csv ? value.replace(u"\""_s, u"\"\""_s) : value; };
        // Only products 1, 2, 3, 4 and 6 have placeholders; replacing a {SUMn} or {SDESCn} that a
        // file lacks does nothing, while the description generator is called only when the file
        // holds its placeholder.
        for (const char* id : {"1", "2", "3", "4", "6"}) {
            const QString n = QLatin1String(id);
            text.replace(u"{SUM"_s + n + u'}', quoted(textgen::Termeknev_generator(live, n, u"hu"_s)));
            if (text.contains(u"{DESC"_s + n + u'}'))
                text.replace(u"{DESC"_s + n + u'}',
                             quoted(exporting::Generate_Arukereso_description(sources, n, u"hu"_s)));
            text.replace(u"{SDESC"_s + n + u'}', quoted(exporting::Generate_product_s_desc(live, n, u"hu"_s)));
        }
        // The golden files name the vertical tab as {VT}; it becomes the U+000B character before
        // the comparison.
        text.replace(u"{VT}"_s, u"\u000B"_s);
        // toStdString gives UTF-8, which is then compared byte for byte with what fileBytes reads
        // from the written file.
        return text.toStdString();
    }

    // Path of a file in the hu subfolder of the run's output.
    QString file(const QString& name) const { return QDir(out.path()).filePath(u"hu/"_s + name); }

    testing_support::ScriptedInteraction io;
    QTemporaryDir dir;
    QTemporaryDir out;
};

TEST_F(FeedFilesGolden, AllFourFeedsByteForByte)
{
    const exporting::ExportOutcome outcome =
        exportAll(feedOptions({exporting::FileKind::Arukereso, exporting::FileKind::Argep,
                               exporting::FileKind::ShopMania, exporting::FileKind::Olcsobbat}));
    EXPECT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
    EXPECT_EQ(outcome.report.problems, QStringList());
    EXPECT_EQ(outcome.report.feedFailures, QStringList());
    // entryList sorts by name by default, so the expected list is alphabetical, not in the run's
    // feed order.
    EXPECT_EQ(QDir(out.path() + u"/hu"_s).entryList(QDir::Files),
              (QStringList{u"argep.xml"_s, u"arukereso.csv"_s, u"olcsobbat.xlsx"_s, u"shopmania.csv"_s}));

    // The two CSV feeds are compared with quote-doubled texts, the XML feed with the texts as
    // generated.
    EXPECT_EQ(fileBytes(file(u"arukereso.csv"_s)), expected(u"arukereso.csv"_s, true));
    EXPECT_EQ(fileBytes(file(u"shopmania.csv"_s)), expected(u"shopmania.csv"_s, true));
    EXPECT_EQ(fileBytes(file(u"argep.xml"_s)), expected(u"argep.xml"_s, false));

    // The workbook: unpublished products too, the AKC one left out; plain numbers as numbers.
    const QString site = shell::GetSiteURL(u"hu"_s);
    model::LiveCatalogueReader live(db->connection(), io);
    // The workbook is compared cell by cell, from a map keyed by cell reference such as A2 that
    // holds each cell's type and text.
    const QMap<QString, SheetCell> cells = testing_support::readSheetCells(file(u"olcsobbat.xlsx"_s));
    const auto text = [](const QString& value) { return SheetCell{u"inlineStr"_s, value}; };
    const QStringList header{u"category"_s, u"manufacturer"_s, u"name"_s,       u"id"_s,         u"describe"_s,
                             u"properties"_s, u"urlsite"_s,    u"urlpicture"_s, u"grossprice"_s, u"warranty"_s};
    // Row 1 is the header: QChar(u'A' + c) walks A to J, so c = 8 checks that I1 reads grossprice.
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(cells.value(QChar(u'A' + c) + u"1"_s).text, header.at(c));
    EXPECT_EQ(cells.value(u"A2"_s), text(u"Számítógép/Komplett Számítógépek/Notebook"_s));
    EXPECT_EQ(cells.value(u"B2"_s), text(u"Lenovo"_s));
    EXPECT_EQ(cells.value(u"C2"_s), text(u"Yoga \"Pro\" ]]> & Co"_s)); // trimmed: the vertical tab goes
    EXPECT_EQ(cells.value(u"D2"_s), text(u"11400/Lenovo"_s));
    // The sheet keeps the vertical tab in the workbook format's own escape.
    EXPECT_EQ(cells.value(u"E2"_s),
              text(u"Yoga \"Pro\" ]]> & Co_x000B_ - "_s + textgen::Termeknev_generator(live, u"6"_s, u"hu"_s)
                   + u", Táska,Egér"_s));
    EXPECT_FALSE(cells.contains(u"F2"_s)); // properties: always empty
    // The link is the site address, the product's path and the tracking query, with olcsobbat as
    // source and the SKU from D2 as medium, its slash turned into a dash and its letters
    // lowercased.
    EXPECT_EQ(cells.value(u"G2"_s),
              text(site + u"/laptop/lenovo-z510-11400-elado/?utm_source=olcsobbat&utm_medium=11400-lenovo"
                          u"&utm_campaign=konverzio"_s));
    EXPECT_EQ(cells.value(u"H2"_s),
              text(site + u"/images/stories/virtuemart/product/LENOVO-Z510-59-01-"_s + shell::GetSiteName(u"hu"_s)
                   + u".jpg"_s));
    // Price and warranty are numeric cells of type n, not inline strings.
    EXPECT_EQ(cells.value(u"I2"_s), (SheetCell{u"n"_s, u"249990"_s}));
    EXPECT_EQ(cells.value(u"J2"_s), (SheetCell{u"n"_s, u"12"_s}));
    // Rows 3 to 6 are checked only by their SKU column, which fixes the order of the products in
    // the sheet.
    const QString rows[][2] = {{u"D3"_s, u"11200/Dell"_s}, {u"D4"_s, u"11129/HP"_s}, {u"D5"_s, u"11130/HP"_s},
                               {u"D6"_s, u"11001/Lenovo"_s}};
    for (const auto& [cell, sku] : rows)
        EXPECT_EQ(cells.value(cell), text(sku)) << cell.toStdString();
    // An empty A7 bounds the sheet to five product rows, rows 2 to 6.
    EXPECT_FALSE(cells.contains(u"A7"_s));
    EXPECT_EQ(cells.value(u"J6"_s), (SheetCell{u"n"_s, u"24"_s}));

    // Progress windows and logs as the staff know them.
    const QStringList transcript = io.transcript();
    for (const QString& line : {u"progress: :: EXPORT :: Progress windows (Type: ARUKERESO :: Site: HU)"_s,
                                u"progress: :: EXPORT :: Progress windows (Type: ARGEP :: Site: HU)"_s,
                                u"progress: Progress windows (site export) ..."_s,
                                u"progress: Progress windows (filter export) ..."_s})
        EXPECT_TRUE(transcript.contains(line)) << line.toStdString();
    // The missing converter is only a message: feedFailures stayed empty above, and the message
    // names both the converter path and the workbook.
    EXPECT_TRUE(transcript.contains(u"message: No converter at "_s + dir.filePath(u"no-such-converter"_s) + u": "_s
                                    + file(u"olcsobbat.xlsx"_s) + u" is left as it is."_s))
        << transcript.filter(u"message"_s).join(u"\n"_s).toStdString();
}

// "Export Only Listed Items" switches the details tables per feed: on for Árukereső,
// off for ShopMania, whatever the menu said.
TEST_F(FeedFilesGolden, ListedExportSetsTheToggleScriptPerFeed)
{
    // Only the two CSV feeds, with the toggle script off in the options, so a details table in the
    // output can come only from the Listed command's per-feed setting.
    exporting::ExportOptions options =
        feedOptions({exporting::FileKind::Arukereso, exporting::FileKind::ShopMania});
    options.description.toggleScript = false;
    exporting::ExportDriver driver(db->connection(), io, options, out.path());
    // The request is built by hand, so no questions are asked and no answers need to be queued.
    exporting::ExportRequest request;
    request.command = exporting::ExportCommand::Listed;
    request.listedIds = {u"1"_s};
    const exporting::ExportOutcome outcome = driver.run(request);
    ASSERT_TRUE(outcome.filesOk);
    // The class attribute stands with doubled quotes, as it sits inside a quoted CSV field.
    const QString details = u"class=\"\"table_main_custom\"\""_s;
    EXPECT_TRUE(QString::fromStdString(fileBytes(file(u"arukereso.csv"_s))).contains(details));
    EXPECT_FALSE(QString::fromStdString(fileBytes(file(u"shopmania.csv"_s))).contains(details));
}

// The converter gets the workbook's path, the program's folder and the feed's name as
// three arguments, with no shell between; its failure is the run's failure.
TEST_F(FeedFilesGolden, TheConverterGetsItsArgumentsAndItsFailureIsReported)
{
    // The blank in the script's name would split it into two words under a shell.
    const QString record = dir.filePath(u"arguments"_s);
    const QString converter = dir.filePath(u"conv erter"_s);
    // Writes a shell script that appends each argument it gets, one per line, to the arguments
    // file and exits with the given code, then makes it executable by its owner; rewriting the
    // script leaves the arguments file's earlier lines in place.
    const auto writeConverter = [&](int exitCode) {
        QFile script(converter);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.toUtf8()
                     + "'; done\nexit " + QByteArray::number(exitCode) + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    };
    exporting::ExportOptions options = feedOptions({exporting::FileKind::Olcsobbat});
    options.converter = converter;

    // First run, exit code 0: no feed failure, and the file holds three lines: the workbook path,
    // the application path and the feed name.
    writeConverter(0);
    exporting::ExportOutcome outcome = exportAll(options);
    EXPECT_EQ(outcome.report.feedFailures, QStringList());
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(recorded.readAll()),
              file(u"olcsobbat.xlsx"_s) + u'\n' + shell::appState().applicationpath + u"\nolcsobbat\n"_s);
    recorded.close();

    // Second run into the same output folder: exit code 3 becomes one feed failure naming the
    // code, and the workbook stays in place.
    writeConverter(3);
    outcome = exportAll(options);
    EXPECT_EQ(outcome.report.feedFailures,
              QStringList{u"The converter "_s + converter + u" ended with exit code 3; "_s + file(u"olcsobbat.xlsx"_s)
                          + u" is kept."_s});
    EXPECT_TRUE(QFile::exists(file(u"olcsobbat.xlsx"_s)));

    // Present but not a program: it cannot be started, which is no success either.
    QFile::setPermissions(converter, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With the owner's execute permission gone, the script is present but cannot be started.
    outcome = exportAll(options);
    // The text after the colon is not fixed by the test, so only the start is compared; the same
    // failure must also appear as a message in the transcript.
    ASSERT_EQ(outcome.report.feedFailures.size(), 1);
    EXPECT_TRUE(outcome.report.feedFailures.first().startsWith(u"The converter "_s + converter
                                                               + u" could not be started: "_s))
        << outcome.report.feedFailures.first().toStdString();
    EXPECT_TRUE(io.transcript().contains(u"message: "_s + outcome.report.feedFailures.first()));
}

} // namespace

// Held a window of two products at a time, the catalogue gives every file of every
// command byte for byte as held whole, with the same questions and reports; the helper
// threads get each window before they need it (none of their products is left to the
// run's thread).
TEST_F(FeedFilesGolden, ACatalogueHeldAWindowAtATimeWritesWhatAWholeOneWrites)
{
    // Default options with the CZ site and custom fields on, plus every kind the table marks as a
    // feed.
    exporting::ExportOptions options;
    options.cz = true;
    options.customFields = true;
    for (const exporting::FileKindInfo& info : exporting::fileKinds()) {
        if (info.feed)
            options.feeds.insert(info.kind);
    }
    options.converter = dir.filePath(u"no-such-converter"_s);
    db->exec(u"INSERT INTO b_betu (a_product_id) VALUES (6), (2), (1), (4), (3);"_s);
    db->exec(u"INSERT INTO a_betu (a_product_id) VALUES (4), (1);"_s);
    // The guard empties a_betu and b_betu when the test ends, whichever assertion stops it.
    const auto cleanUp = qScopeGuard([&] { db->truncate({u"a_betu"_s, u"b_betu"_s}); });

    // What a run leaves: its outcome, its transcript without progress lines, and each written file
    // keyed by its path relative to the output folder.
    struct Run {
        exporting::ExportOutcome outcome;
        QStringList transcript;
        QMap<QString, std::string> files;
    };
    const auto exportWith = [&](const exporting::ExportRequest& request, bool windows) {
        io.clear();
        // The same number of exit answers is queued before every run, so both runs of a pair start
        // from the same queue.
        for (int i = 0; i < 5000; ++i)
            io.answerText(u"exit"_s); // the phrases the fixture lacks (CZ most): each run asks them
        // A fresh output folder per run; it is removed when the lambda returns, so every file is
        // read into memory first.
        QTemporaryDir into;
        exporting::ExportDriver driver(db->connection(), io, options, into.path());
        // Both runs use two helper threads, so only the product windows differ between them.
        driver.setHelperThreads(2);
        if (windows)
            driver.setProductWindows(0, 2);
        // The negative lookahead drops each line that begins with "progress: " and keeps the rest,
        // such as "ask: " lines.
        Run result{driver.run(request), io.transcript().filter(QRegularExpression(u"^(?!progress: )"_s)), {}};
        // Each temporary folder has its own path; replacing it with OUT lets the two transcripts
        // compare equal.
        result.transcript.replaceInStrings(into.path(), u"OUT"_s);
        QDirIterator files(into.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // A workbook holds the time it was made: its cells are what it says.
            std::string content;
            if (path.endsWith(u".xlsx"_s)) {
                const QMap<QString, SheetCell> cells = testing_support::readSheetCells(path);
                // Each cell becomes a line such as A2=inlineStr:text; QMap walks its keys in
                // sorted order, so the same cells always give the same string.
                for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell)
                    content += QString(cell.key() + u'=' + cell->type + u':' + cell->text + u'\n').toStdString();
            } else {
                content = testing_support::fileBytes(path);
            }
            result.files.insert(QDir(into.path()).relativeFilePath(path), content);
        }
        return result;
    };
    // Each command runs whole and then windowed with the same request; the listed ids come in a
    // mixed order.
    for (const auto command : {exporting::ExportCommand::All, exporting::ExportCommand::Marked,
                               exporting::ExportCommand::Listed}) {
        SCOPED_TRACE(int(command));
        exporting::ExportRequest request;
        request.command = command;
        request.listedIds = {u"6"_s, u"1"_s, u"4"_s, u"2"_s, u"3"_s};
        const Run whole = exportWith(request, false);
        const Run windowed = exportWith(request, true);
        ASSERT_TRUE(whole.outcome.started);
        // At least ten files must be written, so the comparison below covers real output.
        EXPECT_GE(whole.files.size(), 10);
        EXPECT_EQ(whole.files.keys(), windowed.files.keys());
        for (const QString& name : whole.files.keys())
            EXPECT_TRUE(whole.files.value(name) == windowed.files.value(name)) << name.toStdString();
        EXPECT_EQ(whole.transcript, windowed.transcript);
        EXPECT_EQ(whole.outcome.report.problems, windowed.outcome.report.problems);
    }
    // No product is left to the run's thread but the one that asks the missing phrase.
    options = exporting::ExportOptions{};
    // Second part: default options with only the SK site off, and one windowed run of the All
    // command.
    options.sk = false;
    exporting::ExportRequest all;
    all.command = exporting::ExportCommand::All;
    const Run products = exportWith(all, true);
    EXPECT_TRUE(products.outcome.filesOk);
    // filter matches by substring, so every line holding "ask: " counts; exactly one must be
    // there.
    EXPECT_EQ(products.transcript.filter(u"ask: "_s).size(), 1);
    EXPECT_LE(products.outcome.regenerated, 1);
}
