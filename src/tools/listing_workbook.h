#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace model {
class CatalogueReader;
}
namespace categories {
class CategoryReader;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The overview workbook of a listing that staff hand to buyers: a row per listed
// product with its SKU, main category, HU name, HU gross price and the readable
// components, under Hungarian titles.
namespace tools {

// The 30 column titles of row 1.
const QStringList& listingWorkbookTitles();

// The 30 cells of the product at position (1-based) of the listing. Component columns
// whose stored record cannot be read are written as stored and named in unreadable.
QStringList listingWorkbookRow(model::CatalogueReader& reader, categories::CategoryReader& categories,
                               const QString& id, qsizetype position, QStringList* unreadable = nullptr);

struct ListingWorkbookOutcome {
    QString error;          // not empty: no workbook was written
    qsizetype rows = 0;     // products written
    QStringList unreadable; // "<id>: <column>" for records written as stored
    QStringList cutCells;   // cells cut at the sheet's limit, "R<row>C<column>"
    // Cells holding characters a sheet cannot hold, written as "_xHHHH_":
    // "<id>: R<row>C<column> (U+HHHH, ...)".
    QStringList mendedCells;
};

// Writes the workbook of the listed products, in listing order, at path: whole, or not
// at all when anything fails or keep() (asked before the file is put into place) says
// no. progress(done, count) follows the rows.
ListingWorkbookOutcome writeListingWorkbook(model::CatalogueReader& reader, categories::CategoryReader& categories,
                                            const QStringList& ids, const QString& path,
                                            const std::function<void(qsizetype, qsizetype)>& progress = {},
                                            const std::function<bool()>& keep = {});

// "Export View To Excel (SQL -> XLS)" for the listed products: asks for the file, reads
// the catalogue on a working connection of its own and writes the workbook; every
// message goes through io. "Finished" only when the workbook was written.
void XLSExport(const shell::Connection& main, shell::Interaction& io, const QStringList& ids,
               const QString& initialDirectory);

} // namespace tools
