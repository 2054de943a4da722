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

// A hand-written expected file as the program writes it: every line (the last one's
// line feed optional) ended by CR LF. Empty when the file cannot be read.
inline QString crlfText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n').join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace testing_support
