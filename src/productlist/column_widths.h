#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "productlist/field_captions.h"

namespace model {
class QueryTableModel;
}
namespace shell {
class Interaction;
}

// Widths of the product grid's columns: the "New Width" prompt and the records they
// are kept in. Records are found by field name: a field whose caption statement
// failed has none, so grid positions and record positions can differ.
namespace productlist {

// Narrower columns cannot be seen or clicked again, so they are refused.
constexpr int minimumColumnWidth = 10;

// Asks for a column's new width (default: the current one). nullopt, after saying
// why, when the answer is not a whole number of at least minimumColumnWidth.
std::optional<int> askColumnWidth(shell::Interaction& io, int current);

// The record of a field, or nullptr when it has none.
FieldCaption* captionOf(QList<FieldCaption>& captions, const QString& fieldname);

// Keeps the width of grid column `column` (whose fields are gridFields) in the record
// of that column's field; false when the field has no record or the width is below
// the minimum.
bool storeColumnWidth(QList<FieldCaption>& captions, const QStringList& gridFields, int column, int width);

// The width a record is shown with: a width stored below the minimum (0 hid the
// column for good) shows at the minimum.
int shownColumnWidth(const FieldCaption& caption);

// How the grid shows a column from its field's record.
struct ColumnDesign {
    bool hidden = false;
    int width = 0;
    bool operator==(const ColumnDesign&) const = default;
};
// One entry per grid field: nullopt for a field without a record (the column stays as
// it is); of two records of one field the later one counts.
QList<std::optional<ColumnDesign>> columnDesign(const QList<FieldCaption>& captions, const QStringList& gridFields);

// Rows arrive in listing order, so the id column's width looks at the first
// screenfuls only.
constexpr int idWidthRows = 1000;
// The longest text of `column` among the first idWidthRows rows (the first of equal
// length): ids grow past what a stored width shows, so the column widens to it.
QString widestId(const model::QueryTableModel& listing, int column);

} // namespace productlist
