#include "productlist/column_widths.h"

#include <algorithm>

#include "common/numbers.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

std::optional<int> askColumnWidth(shell::Interaction& io, int current)
{
    const QString answer = shell::inputBox(io, u"New Width"_s, u"Enter New Width:"_s, QString::number(current));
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
    return found == captions.end() ? nullptr : &*found;
}

bool storeColumnWidth(QList<FieldCaption>& captions, const QStringList& gridFields, int column, int width)
{
    FieldCaption* caption = captionOf(captions, gridFields.value(column));
    if (!caption || width < minimumColumnWidth)
        return false;
    caption->width = width;
    return true;
}

int shownColumnWidth(const FieldCaption& caption)
{
    return std::max(caption.width, minimumColumnWidth);
}

} // namespace productlist
