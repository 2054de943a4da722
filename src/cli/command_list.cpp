#include <QSqlRecord>

#include "cli/command.h"
#include "common/numbers.h"
#include "productlist/listing.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Reads --search/--field/--sort/--order/--limit; an error text when something is off.
QString parseListing(const QStringList& args, productlist::ListingSelection& selection)
{
    struct IndexOption {
        QString name;
        int* target;
        int max;
    };
    const IndexOption indexes[] = {{u"--field"_s, &selection.searchField, 44},
                                   {u"--sort"_s, &selection.sortColumn, 44},
                                   {u"--order"_s, &selection.order, 1},
                                   {u"--limit"_s, &selection.limit, 7}};
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--search"_s, &value)) {
            selection.searchText = value;
            continue;
        }
        bool known = false;
        for (const IndexOption& option : indexes) {
            if (!takeValue(args, i, option.name, &value))
                continue;
            const std::optional<int> n = common::strictToInt(value);
            if (!n || *n < 0 || *n > option.max)
                return option.name + u" needs an index from 0 to "_s + QString::number(option.max)
                    + u", not \""_s + value + u"\""_s;
            *option.target = *n;
            known = true;
            break;
        }
        if (!known)
            return u"unknown list option \""_s + args.at(i) + u"\""_s;
    }
    if (selection.searchText.size() == 1 || selection.searchText.size() == 2)
        return u"--search needs at least 3 characters (as in the search box)"_s;
    return {};
}

// One line per row: tabs, line breaks and backslashes inside values are escaped.
QString cell(const QString& value)
{
    QString out;
    out.reserve(value.size());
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
    u"list [--search TEXT] [--field I] [--sort I] [--order I] [--limit I]\n"
    u"                       print the product listing as tab-separated lines, as the main window\n"
    u"                       lists it (I: the window's selector indexes; defaults 1, 0, 1, 4)"_s,
    true,
    parseThenRun<productlist::ListingSelection>(parseListing, [](const productlist::ListingSelection& selection,
                                                                  CommandContext& context) {
        const QString sql = *productlist::listingSql(selection);
        shell::Query q(*context.connection);
        if (!q.exec(sql))
            return fail(DatabaseError, q.errorText() + u" ("_s + sql + u")"_s);
        const QSqlRecord record = q.sqlQuery().record();
        QStringList header;
        for (int i = 0; i < record.count(); ++i)
            header.append(record.fieldName(i));
        printLine(stdout, header.join(u'\t'));
        QStringList values;
        while (q.next()) {
            values.clear();
            for (int i = 0; i < record.count(); ++i)
                values.append(cell(q.text(i)));
            printLine(stdout, values.join(u'\t'));
        }
        return int(Success);
    }),
});

} // namespace

} // namespace cli
