#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace model {
class CatalogueReader;
}

// The arguments of the commands about one product: ID [--site hu|sk|cz] [switches].
namespace cli {

struct ProductArguments {
    QString id;           // a whole number, written as the statements take it
    QString site;         // lower case; empty for a command without --site
    QStringList switches; // those of the command's switches that were given
};

// The one id parser of every command: a plain whole number (digits, "-" for a negative
// one, no "+" and no leading zero), taken as written; otherwise the error text, naming
// `what` (the command or option) and `kind`.
QString parseProductId(const QString& what, const QString& arg, QString& id,
                       const QString& kind = QStringLiteral("product id"));

// Reads args in any order; an error text, or empty when they are complete.
QString parseProductArguments(const QString& command, bool needsSite, const QStringList& switches,
                              const QStringList& args, ProductArguments& parsed);

// The exit code when the product does not exist (said on stderr) or cannot be looked
// up (the failed statement has been reported); nullopt when it exists.
std::optional<int> missingProduct(model::CatalogueReader& reader, const QString& id);

// The products a command that takes several ids works on: the ids that name one, each
// once, in the order given.
struct ExistingProducts {
    QStringList ids;
    bool someMissing = false;
    // How a run that did its work for ids ends: SomeLinesFailed when some id named no
    // product, otherwise Success.
    int exitCode() const;
};

// Looks several ids up, each the way missingProduct does: every id that names no
// product is told on its own line ("no product with id N"). The exit code to stop with
// at once: DatabaseError when a look-up failed (reported), UsageError when no id names a
// product (nothing to do); nullopt to go on with found.ids.
std::optional<int> existingProducts(model::CatalogueReader& reader, const QStringList& ids,
                                    ExistingProducts& found);

} // namespace cli
