#pragma once

#include <QStringList>

#include "managers/record_list.h"

namespace testing_support {

// One column of a manager's listing, top to bottom.
inline QStringList listedColumn(const managers::RecordListModel& model, const QString& name)
{
    QStringList values;
    for (int r = 0; r < model.rowCount(); ++r)
        values.append(model.text(r, name));
    return values;
}

} // namespace testing_support
