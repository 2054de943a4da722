/*
 * Implements the "fix" command. It parses product ids or --all, the theme numbers and --dry-run,
 * then checks that the ids exist. It reads the Laptop category table into CategoryPaths so that
 * category ids can be printed as paths. categories::fixAssociations is run with a factory of
 * PrintingObserver objects: each prints the changes it is told about, and on destruction the
 * theme's counters. The outcome is mapped to an exit code.
 */
#include <map>

#include "categories/association_rules.h"
#include "categories/category_reader.h"
#include "categories/theme_association.h"
#include "cli/command.h"
#include "cli/product_arguments.h"
#include "common/numbers.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct FixOptions {
    // Either ids or all is used, never both; parseFix refuses any other mix.
    QStringList ids; // empty with all
    bool all = false;
    QList<int> themes;
    bool dryRun = false;
};

QString parseFix(const QStringList& args, FixOptions& options)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString value;
        if (arg == u"--all"_s) {
            options.all = true;
        } else if (arg == u"--dry-run"_s) {
            options.dryRun = true;
        } else if (takeValue(args, i, u"--theme"_s, &value)) {
            const std::optional<int> theme = common::strictToInt(value);
            // The valid range comes from the size of associationThemes(). A repeated theme number
            // is kept once, in the order first given.
            if (!theme || *theme < 0 || *theme >= categories::associationThemes().size())
                return u"fix: --theme takes a theme number from 0 to 14, not \""_s + value + u"\""_s;
            if (!options.themes.contains(*theme))
                options.themes.append(*theme);
        } else if (arg.startsWith(u"--"_s)) {
            return u"fix: unknown option "_s + arg;
        } else {
            QString id;
            if (QString error = parseProductId(u"fix"_s, arg, id); !error.isEmpty())
                return error;
            options.ids.append(id);
        }
    }
    // Exactly one of the two must be given: "fix --all 12" and a bare "fix" are both refused.
    if (options.all == !options.ids.isEmpty())
        return u"fix: product ids or --all expected (not both)"_s;
    // Without --theme, every association theme is run.
    if (options.themes.isEmpty())
        options.themes = categories::allAssociationThemes();
    return {};
}

// Category paths by id, root first: "Laptop kijelző méret szerint~15 laptop kijelző".
class CategoryPaths {
public:
    // Rows are keyed by id; when an id repeats, the later row replaces the earlier one.
    explicit CategoryPaths(const QList<categories::CategoryRow>& rows)
    {
        for (const categories::CategoryRow& row : rows)
            m_rows.insert(row.id, row);
    }
    // Follows parent links upward, prepending each name so the root ends up first. The walk stops
    // at an id not in the table, or after 11 names, which ends a parent cycle. For example, id 7
    // with parent 3, whose parent is not in the table, gives "name of 3~name of 7". An unknown id,
    // or text that toLongLong reads as 0 and which is not in the table, is returned unchanged.
    QString path(const QString& categoryId) const
    {
        QStringList names;
        qint64 id = categoryId.toLongLong();
        while (m_rows.contains(id) && names.size() <= 10) {
            const categories::CategoryRow& row = m_rows[id];
            names.prepend(row.name);
            id = row.parentId;
        }
        return names.isEmpty() ? categoryId : names.join(u'~');
    }

private:
    QHash<qint64, categories::CategoryRow> m_rows;
};

// One theme's changes as they happen, then its counters.
class PrintingObserver : public categories::AssociationObserver {
public:
    explicit PrintingObserver(const CategoryPaths& paths) : m_paths(paths) {}
    // Prints the theme's counters only if a theme caption was seen: one line per row caption with
    // the value setValue stored. std::map's operator[] gives an empty value for rows that were
    // never set.
    ~PrintingObserver() override
    {
        if (m_theme.isEmpty())
            return;
        const QStringList& captions = categories::associationRowCaptions();
        for (int row = 0; row < captions.size(); ++row)
            printLine(stdout, captions.at(row) + u'\t' + m_rows[row]);
    }

    void setCaption(const QString& caption) override
    {
        // Keeps the text after the first " (" minus the last character. For example, "Assign
        // (Gamer)" gives "Gamer". Only the first caption with " (" is used; later ones are
        // ignored.
        const qsizetype open = caption.indexOf(u" ("_s);
        if (open < 0 || !m_theme.isEmpty())
            return;
        m_theme = caption.mid(open + 2).chopped(1);
        printLine(stdout, u"["_s + m_theme + u']');
    }
    // Status, gauge and query updates are not shown on the command line.
    void setStatus(const QString&) override {}
    void setGauge(int) override {}
    void setValue(int row, const QString& value) override { m_rows[row] = value; }
    void setQuery(const QString&) override {}
    void changed(const QString& productId, const QString& categoryId, bool added) override
    {
        // Prints one line per change, such as "+<TAB>123<TAB>root~child".
        printLine(stdout, (added ? u"+"_s : u"-"_s) + u'\t' + productId + u'\t' + m_paths.path(categoryId));
    }

private:
    const CategoryPaths& m_paths;
    QString m_theme;
    std::map<int, QString> m_rows;
};

int runFix(const FixOptions& options, CommandContext& context)
{
    shell::Connection& connection = *context.connection;
    shell::TerminalInteraction& io = *context.io;

    // With --all, no ids: every product.
    ExistingProducts products;
    if (!options.all) {
        model::LiveCatalogueReader reader(connection, io);
        // existingProducts yields an exit code when the run must stop, and nullopt to go on.
        if (const std::optional<int> stop = existingProducts(reader, options.ids, products))
            return *stop;
    }
    const QStringList& ids = products.ids;

    categories::LiveCategoryReader categoryReader(connection, io);
    // Only the Laptop table is read; a category outside it is printed by its raw id.
    const std::optional<QList<categories::CategoryRow>> rows = categoryReader.allRows(categories::Table::Laptop);
    if (!rows)
        return DatabaseError;
    const CategoryPaths paths(*rows);
    categories::AssociationOptions fixOptions;
    fixOptions.dryRun = options.dryRun;
    const categories::AssociationOutcome outcome = categories::fixAssociations(
        options.themes, ids, connection, io, [&paths] { return std::make_unique<PrintingObserver>(paths); },
        fixOptions);
    // Refused items, a lost connection, fewer themes done than asked, a stop or a failed statement
    // each count as DatabaseError.
    if (!outcome.refused.isEmpty() || !outcome.connected || outcome.themes.size() != options.themes.size()
        || outcome.stopped || io.statementFailed())
        return DatabaseError;
    if (!outcome.problems.isEmpty() || !outcome.missingCategories.isEmpty())
        return SomeLinesFailed;
    // When nothing failed, the exit code comes from ExistingProducts.
    return products.exitCode();
}

const CommandRegistration fix(Command{
    u"fix"_s,
    u"fix ID...|--all [--theme N]... [--dry-run]\n"
    u"                       make the theme-category assignments (0-14, default all) agree with the\n"
    u"                       products' components and price; prints \"+|-<TAB>id<TAB>category path\"\n"
    u"                       per change, then each theme's counters; --dry-run writes nothing"_s,
    true,
    parseThenRun<FixOptions>(parseFix, runFix),
});

} // namespace

} // namespace cli
