/*
 * Checks product ids and the arguments of single-product commands, and whether ids name existing
 * products. parseProductId is the shared id check. parseProductArguments applies it to the one
 * positional id, and existingProducts runs missingProduct over a list, stopping only on a failed
 * look-up.
 */
#include "cli/product_arguments.h"

#include <QSet>

#include "cli/command.h"
#include "common/numbers.h"
#include "model/catalogue_reader.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace cli {

QString parseProductId(const QString& what, const QString& arg, QString& id, const QString& kind)
{
    // The server would read "12abc" as 12: only plain whole numbers name a product,
    // written as they are stored ("+12" and "0012" are not; "-5" is, and names none).
    const std::optional<qint64> value = common::strictToInt64(arg);
    // The round trip refuses forms the parser accepts but that differ from the stored text. "0012"
    // parses to 12, which prints as "12", so it is refused.
    if (!value || QString::number(*value) != arg)
        return what + u" needs a "_s + kind + u" (a whole number), not \""_s + arg + u"\""_s;
    id = arg;
    return {};
}

QString parseProductArguments(const QString& command, bool needsSite, const QStringList& switches,
                              const QStringList& args, ProductArguments& parsed)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString value;
        if (needsSite && takeValue(args, i, u"--site"_s, &value)) {
            parsed.site = value.toLower();
            if (!shell::Site::fromCode(parsed.site))
                return u"--site needs hu, sk or cz, not \""_s + value + u"\""_s;
        } else if (switches.contains(arg)) {
            parsed.switches.append(arg);
        } else if (!arg.startsWith(u"--"_s) && parsed.id.isEmpty()) {
            if (QString error = parseProductId(command, arg, parsed.id); !error.isEmpty())
                return error;
        } else {
            return u"unknown "_s + command + u" argument \""_s + arg + u"\""_s;
        }
    }
    if (parsed.id.isEmpty() || (needsSite && parsed.site.isEmpty()))
        return command + (needsSite ? u" needs a product id and --site hu|sk|cz"_s : u" needs a product id"_s);
    return {};
}

std::optional<int> missingProduct(model::CatalogueReader& reader, const QString& id)
{
    // Only the id field is asked for, which is enough to tell found from not found.
    const model::FieldsLookup product = reader.productFields(id, {u"id"_s});
    if (product.status == model::Lookup::Status::Failed)
        return int(DatabaseError);
    if (!product.found())
        return fail(UsageError, u"no product with id "_s + id);
    return std::nullopt;
}

int ExistingProducts::exitCode() const
{
    return someMissing ? int(SomeLinesFailed) : int(Success);
}

std::optional<int> existingProducts(model::CatalogueReader& reader, const QStringList& ids,
                                    ExistingProducts& found)
{
    QSet<QString> seen;
    for (const QString& id : ids) {
        // An id given twice is looked up, and told, once.
        if (seen.contains(id))
            continue;
        seen.insert(id);
        if (const std::optional<int> missing = missingProduct(reader, id)) {
            // A failed look-up ends the whole run. A missing id has already been told and is only
            // skipped.
            if (*missing == DatabaseError)
                return missing;
            found.someMissing = true;
        } else {
            found.ids.append(id);
        }
    }
    // For example, ids 5, 5, 7 where none exists: each is told once, found.ids stays empty, and
    // the result is UsageError.
    if (found.ids.isEmpty())
        return int(UsageError);
    return std::nullopt;
}

} // namespace cli
