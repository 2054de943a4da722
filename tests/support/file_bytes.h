#pragma once

#include <string>

#include <QFile>
#include <QString>

namespace testing_support {

// A written file's bytes as text, so that a failed comparison shows where files part;
// "<missing>" when there is none.
inline std::string fileBytes(const QString& path)
{
    QFile file(path);
    return (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>")).toStdString();
}

} // namespace testing_support
