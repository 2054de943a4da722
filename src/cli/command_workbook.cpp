/*
 * Implements the `workbook` command. parseWorkbook takes --out and --layout and passes every other
 * argument to the shared listing parser. runWorkbook then lists the product ids those options
 * select. With --layout import the ids, even none, go to the import workbook writer. Otherwise the
 * dictionary, products, pricing and categories are loaded into caches, and the listing workbook is
 * written through a MissingTranslationCollector, so that a missing phrase stops the write.
 * tellCells then reports on stderr the cells the sheet holds differently, and the exit code tells
 * success, missing translations, a database error or altered cells.
 */
#include <memory>

#include "categories/category_reader.h"
#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/missing_translations.h"
#include "cli/terminal_bar.h"
#include "common/numbers.h"
#include "model/caching_catalogue_reader.h"
#include "import/import_layout.h"
#include "model/listing.h"
#include "tools/listing_workbook.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct WorkbookArguments {
    // Must end in .xlsx, compared without regard to letter case.
    QString out;
    bool importLayout = false; // --layout import: the import's 184 columns
    // Filled by parseListing from the arguments that are neither --out nor --layout.
    ListOptions listing;
};

// Reads --out and --layout wherever they appear and keeps the rest, in order, for parseListing. A
// repeated --out keeps the last value: "--out a.xlsx --out b.xlsx" writes b.xlsx.
QString parseWorkbook(const QStringList& args, WorkbookArguments& parsed)
{
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--out"_s, &value)) {
            parsed.out = value;
        } else if (takeValue(args, i, u"--layout"_s, &value)) {
            // The comparison is case-sensitive, so "Import" is refused.
            if (value != u"listing"_s && value != u"import"_s)
                return u"--layout takes listing or import, not \""_s + value + u"\""_s;
            parsed.importLayout = value == u"import"_s;
        } else {
            rest.append(args.at(i));
        }
    }
    // Checked after the loop so that --out may stand anywhere among the arguments; these checks
    // come before any listing option error.
    if (parsed.out.isEmpty())
        return u"workbook needs --out FILE.xlsx"_s;
    if (!parsed.out.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return u"--out needs a file name ending in .xlsx, not \""_s + parsed.out + u"\""_s;
    return parseListing(rest, parsed.listing);
}

// The cells the sheet holds otherwise than the catalogue does, then the count.
void tellCells(const QStringList& cut, const QStringList& mended, qsizetype rows)
{
    // Each altered cell goes on its own stderr line, before the count, so the product count is
    // always the last line.
    for (const QString& cell : cut)
        printLine(stderr, u"cut at the cell limit of 32,767 characters: "_s + cell);
    for (const QString& cell : mended)
        printLine(stderr, u"written as _xHHHH_ (characters a sheet cannot hold): "_s + cell);
    printLine(stderr, QString::number(rows) + u" product(s) written"_s);
}

// The products in the import's layout, to edit and bring back with `import --update`.
int runImportLayout(const QStringList& ids, const QString& out, CommandContext& context)
{
    // The bar draws only when stderr is a terminal.
    TerminalBar bar(TerminalBar::onTerminal());
    const import::LayoutWorkbookOutcome outcome =
        import::writeImportWorkbook(*context.io, *context.connection, ids, out, bar);
    // A failure text returns before any cell is told or the file name is printed.
    if (!outcome.failure.isEmpty())
        return fail(DatabaseError, u"the workbook was not written: "_s + outcome.failure);
    tellCells(outcome.cutCells, outcome.mendedCells, outcome.rows);
    printLine(stdout, out);
    // The file exists in both cases; altered cells change only the exit code.
    return outcome.cutCells.isEmpty() && outcome.mendedCells.isEmpty() ? int(Success) : int(SomeLinesFailed);
}

int runWorkbook(const WorkbookArguments& arguments, CommandContext& context)
{
    QStringList ids;
    // listedProductIds has already told the failure, so its code is returned as it is.
    if (const std::optional<int> failed = listedProductIds(arguments.listing, context, ids))
        return *failed;
    // No product: the empty layout is the template to fill in.
    if (arguments.importLayout)
        return runImportLayout(ids, arguments.out, context);
    if (ids.isEmpty())
        return fail(UsageError, u"There are no records to export"_s);

    // Everything is loaded up front. statementFailed also catches a statement that failed while
    // every load call still returned true.
    model::CachingCatalogueReader caching(*context.connection, *context.io);
    categories::CachedCategoryReader categories(*context.connection, *context.io);
    if (!caching.loadDictionary() || !caching.loadProducts() || !caching.loadPricing() || !categories.load()
        || context.io->statementFailed())
        return fail(DatabaseError, u"the catalogue could not be read; no workbook was written"_s);
    // Reads through the caching reader and records each missing phrase. On a terminal it leaves
    // the question to be asked.
    MissingTranslationCollector reader(caching, *context.io);

    TerminalBar bar(TerminalBar::onTerminal());
    // For example, done 2 of count 3 gives 66.67, rounded to 67. Done 1 of 3 gives 33.33, rounded
    // to 33.
    const auto progress = [&](qsizetype done, qsizetype count) {
        bar.setValue(int(common::roundHalfEven(double(done) / double(count) * 100.0)));
        bar.setCaption(QString::number(done) + u" of "_s + QString::number(count));
    };
    tools::ListingWorkbookOutcome outcome;
    try {
        // A workbook with holes where phrases belong is not written.
        outcome = tools::writeListingWorkbook(reader, categories, ids, arguments.out, progress,
                                              [&] { return reader.missing().isEmpty(); });
    } catch (const shell::InteractionUnavailable&) {
        // Moves off the bar's line before the gaps are listed. MissingTranslation is returned
        // whatever report gives.
        std::fputs("\n", stderr);
        reader.report();
        return int(MissingTranslation);
    }
    // Gaps are reported before outcome.error, so they decide the exit code.
    if (const std::optional<int> code = reader.report())
        return *code;
    // Nothing of the input was refused: the file could not be written.
    if (!outcome.error.isEmpty())
        return fail(DatabaseError, u"the workbook was not written: "_s + outcome.error);
    // These products are still in the file; each one is only told.
    for (const QString& product : outcome.unreadable)
        printLine(stderr, u"written as stored (the record cannot be read): "_s + product);
    tellCells(outcome.cutCells, outcome.mendedCells, outcome.rows);
    printLine(stdout, arguments.out);
    // A failed statement during the write still leaves the file printed. The exit is
    // DatabaseError, which outranks altered cells.
    if (context.io->statementFailed())
        return int(DatabaseError);
    // The sheet holds a text otherwise than the catalogue does.
    return outcome.cutCells.isEmpty() && outcome.mendedCells.isEmpty() ? int(Success) : int(SomeLinesFailed);
}

// The true flag and the help text are passed to Command as shown. The help is the usage line the
// command prints.
const CommandRegistration workbookCommand(Command{
    u"workbook"_s,
    u"workbook [--layout listing|import] --out FILE.xlsx [list options]\n"
    u"                       write the listing workbook of \"Export View To Excel (SQL -> XLS)\" for\n"
    u"                       the rows `list` prints with the same options: titles in row 1, a row per\n"
    u"                       product with its position, SKU, main category, HU name, HU gross price\n"
    u"                       and readable components; written whole or not at all; a bar on a\n"
    u"                       terminal; without a terminal a missing translation writes nothing,\n"
    u"                       lists every missing phrase and exits 3; a cell cut at 32,767\n"
    u"                       characters, or holding a character a sheet cannot hold (written as\n"
    u"                       _xHHHH_), is listed and exits 4; --layout import writes the products in\n"
    u"                       the import's 184 columns with their headings instead (no product: the\n"
    u"                       empty template), to edit and load back with `import FILE --update`"_s,
    true,
    parseThenRun<WorkbookArguments>(parseWorkbook, runWorkbook),
});

} // namespace

} // namespace cli
