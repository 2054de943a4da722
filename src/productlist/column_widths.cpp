/*
 * Turns the user's width answers and the stored FieldCaption records into grid column sizes.
 * askColumnWidth checks the answer, storeColumnWidth writes it into the record of the column's
 * field, and columnDesign later turns the records back into per-column hidden and width settings.
 * Records are matched by field name, never by position. widestId sizes the id column from the
 * listing's own text.
 */
#include "productlist/column_widths.h"

#include <algorithm>

#include "common/numbers.h"
#include "model/query_table_model.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

std::optional<int> askColumnWidth(shell::Interaction& io, int current)
{
    const QString answer = shell::inputBox(io, u"New Width"_s, u"Enter New Width:"_s, QString::number(current));
    // Only a value that common::strictToInt accepts goes on. Example: the answer "5" parses, but
    // it is then refused as below 10.
    const std::optional<int> width = common::strictToInt(answer);
    if (!width) {
        io.message(u"'"_s + answer + u"' is not a valid integer value"_s);
        return std::nullopt;
    }
    if (*width < minimumColumnWidth) {
        io.message(u"'"_s + answer + u"' is not an allowed width: enter a whole number of "_s
                   + QString::number(minimumColumnWidth) + u" or more"_s);
        return std::nullopt;
    }
    return width;
}

FieldCaption* captionOf(QList<FieldCaption>& captions, const QString& fieldname)
{
    const auto found = std::find_if(captions.begin(), captions.end(),
                                    [&](const FieldCaption& c) { return c.fieldname == fieldname; });
    // Returns the first record with that field name. A pointer into `captions` is valid only until
    // that list changes.
    return found == captions.end() ? nullptr : &*found;
}

bool storeColumnWidth(QList<FieldCaption>& captions, const QStringList& gridFields, int column, int width)
{
    // QStringList::value gives an empty name for a column outside gridFields, instead of reading
    // past the end.
    FieldCaption* caption = captionOf(captions, gridFields.value(column));
    if (!caption || width < minimumColumnWidth)
        return false;
    caption->width = width;
    return true;
}

int shownColumnWidth(const FieldCaption& caption)
{
    // Example: a stored width of 0 shows as 10, and 250 stays 250.
    return std::max(caption.width, minimumColumnWidth);
}

QList<std::optional<ColumnDesign>> columnDesign(const QList<FieldCaption>& captions, const QStringList& gridFields)
{
    QList<std::optional<ColumnDesign>> design;
    for (const QString& field : gridFields) {
        std::optional<ColumnDesign> column;
        for (const FieldCaption& c : captions) {
            if (c.fieldname == field)
                column = ColumnDesign{!c.visible, shownColumnWidth(c)};
        }
        design.append(column);
    }
    return design;
}

QString widestId(const model::QueryTableModel& listing, int column)
{
    QString widest;
    for (int row = 0; row < std::min(listing.rowCount(), idWidthRows); ++row) {
        const QString text = listing.text(row, column);
        // A strict comparison keeps the first of equal length. Example: "99", "100", "101" gives
        // "100".
        if (text.size() > widest.size())
            widest = text;
    }
    return widest;
}

} // namespace productlist
