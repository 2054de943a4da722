// Times the catalogue workbook import:
//   import_bench SERVER_CONF [ROWS]            (default 10000 rows)
//   import_bench SERVER_CONF --read FILE     (only read a workbook, timed)
//   import_bench SERVER_CONF --dry-run FILE  (a dry run of the import of FILE: time, peak memory)
//   import_bench SERVER_CONF --numbers ROWS  (a workbook of ROWS rows of a serial and 24
//                                             numbers, then a dry run of its import)
//   import_bench SERVER_CONF --workbook OUT [ROWS]   (only write the workbook: the
//                                                    catalogue in the import's layout)
// Reads the database's laptops with their side rows and writes them as workbook rows in
// the import's layout (components readable, prices, stock, translations, category
// paths). With ROWS it repeats them under new serials up to ROWS rows, then times
// writing, reading and a clean import of that workbook into the same database (give it
// a database of its own: the import empties the laptops first).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

#include <sys/resource.h>

#include "bench_support.h"
#include "common/text.h"
#include "components/component_records.h"
#include "import/catalogue_import.h"
#include "shell/connection.h"
#include "shell/terminal_interaction.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;

namespace {

// Every workbook row is this many cells wide; put() takes 1-based columns, so the third discount
// at column 184 fills the last cell.
constexpr int columnCount = 184;

// Progress on standard error once a second, not once a row.
class SecondsProgress final : public shell::Progress {
public:
    SecondsProgress() { m_shown.start(); }
    void setCaption(const QString& caption) override
    {
        // The clock starts at construction and restarts with each caption shown, so captions that
        // come in the first second, or less than 1000 ms after the last one shown, are dropped
        // rather than held.
        if (m_shown.elapsed() < 1000)
            return;
        m_shown.restart();
        std::fprintf(stderr, "%s\n", qPrintable(caption));
    }
    void setRange(int, int) override {}
    void setValue(int) override {}
    void log(const QString& line) override
    {
        if (line.startsWith(u"ERROR - "_s))
            std::fprintf(stderr, "%s\n", qPrintable(line));
    }

private:
    QElapsedTimer m_shown;
};

// Peak resident size of the process so far, which getrusage gives in kilobytes on Linux; callers
// divide by 1024 for megabytes. A peak never falls, so a before and after pair only shows whether
// a step raised it.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns every row with each column as text. A failing statement is printed with its error and
// gives an empty list, which callers treat like an empty table.
QList<QStringList> selectAll(shell::Connection& connection, const QString& sql)
{
    QList<QStringList> rows;
    shell::Query query(connection);
    if (!query.exec(sql)) {
        std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(sql), qPrintable(query.errorText()));
        return rows;
    }
    const int columns = query.sqlQuery().record().count();
    while (query.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(query.text(c));
        rows.append(row);
    }
    return rows;
}

// A text the warehouse converter turns back into the stored name, or the name itself.
QString warehouseText(const QString& stored, const QString& link)
{
    // The part before the first |, lower-cased: a stored Foo|bar gives foo.
    const QString name = stored.section(u'|', 0, 0).toLower();
    const QString host = QUrl(link).host();
    // Candidates go in this order: the link's host, the bare name, then the name with .sk, .hu and
    // .de. The first non-empty one that the converter maps back to exactly the stored value is
    // written.
    for (const QString& candidate : QStringList{host, name, name + u".sk"_s, name + u".hu"_s, name + u".de"_s})
        if (!candidate.isEmpty() && components::Template_Nagyraktar(candidate) == stored)
            return candidate;
    // When no candidate converts back, the stored value itself is written.
    return stored;
}

// The catalogue's laptops as rows of the import's layout, serial first.
QList<QStringList> catalogueRows(shell::Connection& connection)
{
    // value() below reads these rows by position, so the code relies on the table's column order:
    // the id first and at least 42 columns, up to value(41).
    const QList<QStringList> products = selectAll(connection, u"SELECT * FROM laptop_adatbazis ORDER BY id"_s);
    QHash<QString, QStringList> fix;
    // Fixed prices per product as hu, sk and cz. Rows come in fix_id order and insert() replaces,
    // so a product with several rows keeps the one with the highest fix_id.
    for (const QStringList& r : selectAll(connection, u"SELECT fix_product_id, fix_ar_hu, fix_ar_sk, fix_ar_cz "
                                                      u"FROM fix_arak WHERE fix_product_type_id='0' ORDER BY fix_id"_s))
        fix.insert(r.at(0), r.mid(1));
    QSet<QString> inStock;
    for (const QStringList& r : selectAll(connection, u"SELECT prod_rak_product_id FROM product_raktaron "
                                                      u"WHERE prod_rak_product_type_id='0'"_s))
        inStock.insert(r.at(0));
    QHash<QString, QString> dictionary; // phrase + language -> newest translation
    // The language is upper-cased in the key, so the SK and CZ lookups below match whatever case
    // the table stores.
    for (const QStringList& r : selectAll(connection, u"SELECT szocikk, language, forditas FROM "
                                                      u"laptop_adatbazis_forditasok ORDER BY id"_s))
        dictionary.insert(r.at(0) + u'\t' + r.at(1).toUpper(), r.at(2));
    struct Category {
        QString name;
        QString parent;
    };
    QHash<QString, Category> categories;
    for (const QStringList& r : selectAll(connection, u"SELECT cat_id, cat_category_name, cat_category_parent_id "
                                                      u"FROM categories"_s))
        categories.insert(r.at(0), {r.at(1), r.at(2)});
    QHash<QString, QStringList> assigned;
    // Category ids per product in prod_cat_id order; a category assigned twice appears twice.
    for (const QStringList& r : selectAll(connection, u"SELECT prod_cat_product_id, prod_cat_category_id FROM "
                                                      u"product_categories WHERE prod_cat_type_id='0' ORDER BY prod_cat_id"_s))
        assigned[r.at(0)].append(r.at(1));

    // Walks up the parent chain, prepending each name, until the id is not a known category or 16
    // levels are taken, which also ends a chain that loops. Example: category 7 named Gaming under
    // category 3 named Laptops, whose parent is not a category, gives Laptops/Gaming.
    const auto path = [&](QString id) {
        QStringList names;
        for (int guard = 0; categories.contains(id) && guard < 16; ++guard) {
            names.prepend(categories.value(id).name);
            id = categories.value(id).parent;
        }
        return names.join(u'/');
    };
    // A column known to the component table with a build function is written through it, with
    // textOr falling back to the stored record; any other column gets the record unchanged.
    const auto readable = [](const QString& column, const QString& record) {
        const components::ComponentColumn* c = components::componentColumn(column);
        return c && c->build ? c->build(record).textOr(record) : record;
    };

    QList<QStringList> rows;
    for (const QStringList& p : products) {
        const auto value = [&](int index) { return p.at(index); };
        // A row of 184 empty cells; put() turns the 1-based column into a list index, so put(1, …)
        // fills the serial cell.
        QStringList row(columnCount);
        const auto put = [&](int column, const QString& text) { row[column - 1] = text; };
        const QString id = value(0);
        put(1, value(1));
        put(4, warehouseText(value(2), value(3)));
        put(8, value(3));
        put(7, value(4));
        put(15, value(5));
        put(16, value(6));
        put(19, value(7));
        put(27, value(8));
        const char* components[] = {"processzor", "kijelzo",  "memoria", "merevlemez", "grafikus_kartya",
                                    "optikai_meghajto", "wifi", "usb",     "kartyaolvaso", "hdmi",
                                    "vga",        "webkamera", "esata",   "express_card", "bluetooth",
                                    "lan",        "tv",        "3g",      "ujjlenyomat_olvaso"};
        // Paired with the names above by position and read from table columns 9 to 27. Both arrays
        // must keep 19 entries to match the loop bound.
        const int componentColumns[] = {36, 38, 41, 42, 43, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58};
        for (int i = 0; i < 19; ++i)
            put(componentColumns[i], readable(QString::fromLatin1(components[i]), value(9 + i)));
        put(59, value(28));
        put(65, value(29));
        put(72, readable(u"akkumulator"_s, value(30)));
        put(76, readable(u"operacios_rendszer"_s, value(31)));
        put(79, value(32));
        put(78, value(33));
        put(85, value(34));
        put(86, value(35));
        // Per-site values separated by |, for three sites. value(site) gives an empty text for a
        // missing part, so 5|7 puts 5 and 7 in columns 87 and 88 and leaves 89 empty.
        const QStringList extra = value(36).split(u'|');
        const QStringList discount = value(37).split(u'|');
        for (int site = 0; site < 3; ++site) {
            put(87 + site, extra.value(site));
            put(182 + site, discount.value(site));
        }
        // Only the stored text 1 becomes Yes; anything else, empty included, becomes No.
        put(156, value(38) == u"1"_s ? u"Yes"_s : u"No"_s);
        put(163, value(39) == u"1"_s ? u"Yes"_s : u"No"_s);
        put(77, readable(u"billentyuzet"_s, value(40)));
        put(21, value(41));
        put(10, inStock.contains(id) ? u"Raktáron"_s : u"Nincs"_s);
        // A product without a fixed-price row gets 0 for all three sites.
        const QStringList prices = fix.value(id, {u"0"_s, u"0"_s, u"0"_s});
        for (int site = 0; site < 3; ++site)
            put(142 + site, prices.value(site));
        // Translations of the four free texts, as the dictionary holds them.
        for (int group : {59, 65, 79, 21}) {
            // Each group has its text in its own column, the SK translation in the next and the CZ
            // one in the one after, so 59 fills 60 and 61 and 21 fills 22 and 23. The trimmed text
            // is the lookup key, and a missing translation leaves its cell empty.
            const QString word = common::trim(row.at(group - 1));
            if (word.isEmpty())
                continue;
            put(group + 1, dictionary.value(word + u"\tSK"_s));
            put(group + 2, dictionary.value(word + u"\tCZ"_s));
        }
        // The deepest categories only: their paths name the levels above them too.
        const QStringList ids = assigned.value(id);
        QStringList paths;
        for (const QString& category : ids) {
            // A category is skipped when another assigned category names it as parent: with 3 and
            // 7 assigned and 7 under 3, only the path of 7 is written.
            const bool parentOfAnother = std::any_of(ids.cbegin(), ids.cend(), [&](const QString& other) {
                return categories.value(other).parent == category;
            });
            if (!parentOfAnother && categories.contains(category))
                paths.append(path(category));
        }
        put(118, paths.join(u'|'));
        rows.append(row);
    }
    return rows;
}

// Writes a heading row C1 to C184, then count rows taken from rows in turn, so rows must not be
// empty because of the modulo. Example: three catalogue rows and a count of 5 give rows 0, 1, 2,
// 0, 1 with serials 900000 to 900004.
bool writeWorkbook(const QString& path, const QList<QStringList>& rows, int count)
{
    workbook::WorkbookWriter writer(path);
    QString error;
    if (!writer.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QStringList heading;
    for (int c = 1; c <= columnCount; ++c)
        heading.append(u"C"_s + QString::number(c));
    writer.appendRow(heading);
    for (int r = 0; r < count; ++r) {
        QStringList row = rows.at(r % rows.size());
        // Serials are replaced whenever the count differs from the catalogue size, also when fewer
        // rows are asked for; only an exact match keeps the stored serials.
        if (count != rows.size())
            row[0] = QString::number(900000 + r); // a serial (a whole number) of its own per copy
        if (!writer.appendRow(row)) {
            std::fprintf(stderr, "%s\n", qPrintable(writer.error()));
            return false;
        }
    }
    // A commit failure counts as a failed write and is reported like an open failure.
    if (!writer.commit(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// A workbook of a serial and 24 numbers a row (prices, profits, discounts, fixed
// prices and a few more): the shape of a large price sheet.
bool writeNumbersWorkbook(const QString& path, int rows)
{
    static const int numberColumns[] = {2, 3, 5, 6, 9, 11, 12, 13, 14, 17, 85, 86, 87, 88, 89, 90,
                                        142, 143, 144, 150, 160, 182, 183, 184};
    workbook::WorkbookWriter writer(path);
    QString error;
    if (!writer.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QStringList cells(columnCount);
    for (int c = 0; c < columnCount; ++c)
        cells[c] = u"Column %1"_s.arg(c + 1);
    bool ok = writer.appendRow(cells);
    for (int r = 0; r < rows && ok; ++r) {
        // The previous row's cells are cleared, so each data row holds only the serial and the 24
        // numbers.
        cells.fill(QString());
        cells[0] = QString::number(100000 + r);
        for (int i = 0; i < 24; ++i)
            cells[numberColumns[i] - 1] = QString::number((r * 31 + i * 7) % 100000 + 1);
        ok = writer.appendRow(cells);
    }
    // A failed append leaves ok false and skips commit; its message then comes from the writer,
    // otherwise from commit's error.
    if (!ok || !writer.commit(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(ok ? error : writer.error()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(argc, argv, "import_bench SERVER_CONF [ROWS | --workbook OUT [ROWS] | --read FILE]",
                                                    connection))
        return failed;
    // Drops the program name and SERVER_CONF, so args.value(0) is the mode or the row count.
    const QStringList args = app.arguments().mid(2);
    if (args.value(0) == u"--read"_s) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        // A null reader means open failed and error holds the reason. A read error during next()
        // is read from the reader instead, so both cases are checked after the loop.
        const std::unique_ptr<workbook::SheetReader> sheet = workbook::SheetReader::open(args.value(1), &error);
        int rows = 0;
        workbook::SheetRow row;
        while (sheet && sheet->next(row))
            ++rows;
        if (!sheet || !sheet->error().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(sheet ? sheet->error() : error));
            return 1;
        }
        std::printf("read %d rows in %.2f s; peak memory %ld MB\n", rows, timer.elapsed() / 1000.0,
                    peakKilobytes() / 1024);
        return 0;
    }
    // Both modes share the dry run. --numbers first writes its own workbook, with argument 1 as
    // the row count, into a temporary directory that lives until main returns.
    if (args.value(0) == u"--dry-run"_s || args.value(0) == u"--numbers"_s) {
        QTemporaryDir dir;
        QString path = args.value(1);
        QElapsedTimer timer;
        timer.start();
        if (args.value(0) == u"--numbers"_s) {
            path = dir.filePath(u"numbers.xlsx"_s);
            if (!writeNumbersWorkbook(path, args.value(1).toInt()))
                return 1;
            std::printf("wrote %s rows of a serial and 24 numbers in %.2f s (%lld bytes); peak memory %ld MB\n",
                        qPrintable(args.value(1)), timer.elapsed() / 1000.0,
                        static_cast<long long>(QFileInfo(path).size()), peakKilobytes() / 1024);
            // The timer restarts, so the dry-run time leaves out writing the workbook.
            timer.restart();
        }
        const long before = peakKilobytes();
        QString error;
        const std::unique_ptr<workbook::SheetReader> sheet = workbook::SheetReader::open(path, &error);
        if (!sheet) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        shell::TerminalInteraction io;
        SecondsProgress progress;
        import::ImportOptions options;
        options.dryRun = true;
        const import::ImportOutcome outcome = import::importSheet(io, connection, *sheet, options, progress);
        std::printf("%s\n", qPrintable(import::summaryText(outcome, true)));
        std::printf("dry run in %.2f s; peak memory %ld MB (before it %ld MB)\n", timer.elapsed() / 1000.0,
                    peakKilobytes() / 1024, before / 1024);
        // Exit code 2 marks an import that reported a failure; 1 marks a setup failure.
        return outcome.failure.isEmpty() ? 0 : 2;
    }
    const QList<QStringList> rows = catalogueRows(connection);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "the database holds no laptop to make rows of\n");
        return 1;
    }
    if (args.value(0) == u"--workbook"_s) {
        // Without a count the catalogue is written once with its own serials; a count that is not
        // a number gives 0, so only the heading is written.
        const int count = args.size() > 2 ? args.at(2).toInt() : int(rows.size());
        if (args.size() < 2 || !writeWorkbook(args.at(1), rows, count))
            return 1;
        std::printf("%d rows written to %s\n", count, qPrintable(args.at(1)));
        return 0;
    }
    // The default is 10000 rows; a first argument that is not a number gives 0.
    const int count = args.isEmpty() ? 10000 : args.at(0).toInt();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"catalogue.xlsx"_s);

    QElapsedTimer timer;
    timer.start();
    if (!writeWorkbook(path, rows, count))
        return 1;
    std::printf("wrote %d rows in %.2f s (%lld bytes)\n", count, timer.elapsed() / 1000.0,
                static_cast<long long>(QFileInfo(path).size()));

    const long before = peakKilobytes();
    timer.restart();
    QString error;
    const std::unique_ptr<workbook::SheetReader> sheet = workbook::SheetReader::open(path, &error);
    const std::optional<int> dataRows = sheet ? import::countDataRows(*sheet, &error) : std::nullopt;
    if (!dataRows) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("read the workbook (%d rows) in %.2f s; peak memory %ld MB (before reading %ld MB)\n", *dataRows,
                timer.elapsed() / 1000.0, peakKilobytes() / 1024, before / 1024);

    shell::TerminalInteraction io;
    SecondsProgress progress;
    const qint64 statementsBefore = bench::sessionStatements(connection);
    import::ImportOptions options;
    // Unlike the dry runs above, this import writes to the database.
    options.clean = true;
    timer.restart();
    const import::ImportOutcome outcome = import::importSheet(io, connection, *sheet, options, progress);
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("%s\n", qPrintable(import::summaryText(outcome, false)));
    std::printf("imported in %.2f s, %lld statements; peak memory %ld MB\n", seconds,
                static_cast<long long>(bench::sessionStatements(connection) - statementsBefore),
                peakKilobytes() / 1024);
    return outcome.failure.isEmpty() ? 0 : 2;
}
