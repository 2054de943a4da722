#pragma once

#include <QString>
#include <QStringList>

#include "shell/row_batches.h"

// Every statement of the catalogue import, values quoted.
namespace import::import_sql {

// What a clean import empties, in this order: the laptops and everything of theirs that
// the workbook brings again. DELETE, not TRUNCATE: it stays inside the import's
// transaction, and the ids it frees are never handed out again, so no row left in
// another table can attach itself to a new product.
QStringList emptyCatalogue();
QString emptyDictionary();

// values: the 41 fields after id, in table order.
QString insertProduct(const QStringList& values);
// A product as a row of its kind; several in one statement that answers with their
// new ids, in order.
shell::RowBatches::Kind productKind();
QString productRow(const QStringList& values);
QString insertProductsReturningIds(const QStringList& rows);
QString insertFixPrices(const QString& id, const QStringList& prices);
// The side rows above as rows of their kind, for many in one statement.
shell::RowBatches::Kind fixPricesKind();
QString fixPricesRow(const QString& id, const QStringList& prices);
shell::RowBatches::Kind currencyKind();
QString currencyRow(const QString& id, const QString& currency);
QString insertCurrency(const QString& id, const QString& currency);

} // namespace import::import_sql
