#include "export/export_format.h"

#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace exporting {

QString AddTextDelimiter(const QString& text)
{
    return u'~' + text + u'~';
}

QString AddTextDelimiter2(const QString& text)
{
    QString doubled = text;
    doubled.replace(u"\""_s, u"\"\""_s);
    return u'"' + doubled + u'"';
}

QString storefrontLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        line += AddTextDelimiter(values.at(i));
    }
    return line;
}

QString GenerateOutputMessageFromList(const QStringList& list)
{
    return list.join(u'\r');
}

QString elapsedText(qint64 milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    const qint64 hours = (milliseconds / 3600000) % 24;
    const qint64 minutes = (milliseconds / 60000) % 60;
    const qint64 seconds = (milliseconds / 1000) % 60;
    return u"%1:%2:%3.%4"_s.arg(hours, 2, 10, QChar(u'0'))
        .arg(minutes, 2, 10, QChar(u'0'))
        .arg(seconds, 2, 10, QChar(u'0'))
        .arg(milliseconds % 1000);
}

QString GetFileNameForExport(shell::Interaction& io, const QString& filter, const QString& initialDirectory)
{
    return io.chooseSaveFile(filter, initialDirectory);
}

} // namespace exporting
