#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "import/catalogue_import.h"
#include "import/import_layout.h"

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// `import --update`: a workbook row whose serial names a product changes that product
// instead of adding another: its row, fixed prices, stock flag, currency and category
// assignments, each only where the workbook says something else. A changed product is
// marked A. The dictionary is not changed for it (translate does that).
namespace import {

struct FieldChange {
    QString field; // a column of laptop_adatbazis, "fix_ar_hu", "stock", "currency", "categories"
    QString before;
    QString after;
};

// The differences between a product as stored and the row as the import converts it.
QList<FieldChange> productChanges(const StoredProduct& stored, const ImportRow& row, const CategoryNames& categories);

// Answers ImportOptions::existing on the import's session (inside its transaction).
class CatalogueUpdater {
public:
    // changed: told each product that changes (or would, in a dry run), with what.
    using Changed = std::function<void(const ImportRow& row, const QString& id, const QList<FieldChange>& changes)>;
    CatalogueUpdater(shell::Interaction& io, shell::Connection& connection, bool dryRun, Changed changed);
    ~CatalogueUpdater();

    // Reads the category tree; false when that failed (reported).
    bool prepare();
    std::optional<ExistingRow> operator()(const ImportRow& row);

private:
    bool write(shell::Query& query, const QString& sql, QString& error);

    shell::Interaction& m_io;
    shell::Connection& m_connection;
    bool m_dryRun;
    Changed m_changed;
    CategoryNames m_categories;
};

} // namespace import
