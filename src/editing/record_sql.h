#pragma once

#include <QString>
#include <QStringList>

namespace model {
struct SideTable;
}

// Every statement of saving a product record and of discarding a temporary id's rows,
// values quoted.
namespace editing::record_sql {

QString insertProduct(const QStringList& values);
// columns and values pair up: "UPDATE laptop_adatbazis SET c1='v1', … WHERE id='<id>';".
QString updateProduct(const QStringList& columns, const QStringList& values, const QString& id);
QString publishProduct(const QString& id);

QString deleteLaptopCategories(const QString& id);
QString insertLaptopCategory(const QString& id, const QString& categoryId);

// The temporary id's rows of a side table moved to id, as the registry's rekey says.
QString rekeySideRows(const model::SideTable& table, const QString& id, const QString& temporaryId);
// idColumn=<temporaryId> followed by condition (" AND <type>='0'" or nothing).
QString deleteTemporaryRows(const QString& table, const QString& idColumn, const QString& condition,
                            const QString& temporaryId);

QString selectFixPrice(const QString& id);
QString updateFixPrices(const QString& id, const QStringList& prices);
QString insertFixPrices(const QString& id, const QStringList& prices);
QString selectCurrency(const QString& id);
QString updateCurrency(const QString& id, const QString& currency);
QString insertCurrency(const QString& id, const QString& currency);
QString selectDataSheet(const QString& id);
QString updateDataSheet(const QString& id, const QString& sheet);
QString insertDataSheet(const QString& id, const QString& sheet);
QString selectMarkerA(const QString& id);
QString insertMarkerA(const QString& id);
QString selectInStock(const QString& id);
QString insertInStock(const QString& id);
QString deleteInStock(const QString& id);

} // namespace editing::record_sql
