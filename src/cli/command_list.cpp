/*
 * Prints the product listing for the list command. parseListing fills ListOptions, and
 * listingStatement turns them into SQL or an exit code that stops the command. The statement is
 * then run. The result's field names form the header line, and every row follows as one
 * tab-separated line, with its values escaped by cell.
 */
#include <QSqlRecord>

#include "categories/category_sql.h"
#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/product_arguments.h"
#include "common/numbers.h"
#include "productlist/facet_filter.h"
#include "model/listing.h"
#include "model/value_lists.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// One line per row: tabs, line breaks and backslashes inside values are escaped.
QString cell(const QString& value)
{
    // The reserve is a lower bound: each escaped character adds one more character.
    QString out;
    out.reserve(value.size());
    // The backslash itself is escaped too, so a real tab (written as \t) can be told apart from a
    // literal backslash followed by t (written as \\t). For example, a, tab, b becomes a\tb.
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'\t': out += u"\\t"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        default: out += c;
        }
    }
    return out;
}

const CommandRegistration list(Command{
    u"list"_s,
    u"list [--search TEXT] [--field COLUMN] [--sort COLUMN] [--order 0|1] [--limit N]\n"
    u"     [--facet COLUMN=VALUE]... [--operator and|or] [--category ID]...\n"
    u"                       print the product listing as tab-separated lines, as the main window\n"
    u"                       lists it: the search (3 characters at least) looks in --field (default\n"
    u"                       sorszam), sorted by --sort (default id), --order 1 newest first\n"
    u"                       (default), --limit all|10|25|50|100|250|500|1000 (default 100); a\n"
    u"                       COLUMN is a product column's name or its index (0 to 41);\n"
    u"                       --facet/--category list what the filter panel would: values of one\n"
    u"                       column ORed, columns joined by --operator (default and), a category's\n"
    u"                       products as its tree tick checks them"_s,
    true,
    parseThenRun<ListOptions>(parseListing, [](const ListOptions& options, CommandContext& context) {
        QString sql;
        // When listingStatement returns an exit code, the statement could not be built. A nullopt
        // means sql has been filled.
        if (const std::optional<int> failed = listingStatement(options, context, sql))
            return *failed;
        shell::Query q(*context.connection);
        if (!q.exec(sql))
            return fail(DatabaseError, q.errorText() + u" ("_s + sql + u")"_s);
        // The record is read once, so every row prints the same number of columns as the header.
        const QSqlRecord record = q.sqlQuery().record();
        QStringList header;
        for (int i = 0; i < record.count(); ++i)
            header.append(record.fieldName(i));
        // Column names are printed as they are. Only the values pass through cell.
        printLine(stdout, header.join(u'\t'));
        QStringList values;
        while (q.next()) {
            values.clear();
            for (int i = 0; i < record.count(); ++i)
                values.append(cell(q.text(i)));
            printLine(stdout, values.join(u'\t'));
        }
        // The cast is needed because every return in this lambda must have type int for its return
        // type to be deduced.
        return int(Success);
    }),
});

} // namespace

} // namespace cli
