#include "export/export_format.h"

#include <algorithm>

#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace exporting {

QString AddTextDelimiter(const QString& text)
{
    return u'~' + text + u'~';
}

namespace {

// The line's length once every value is quoted (quotes inside are not counted: they
// are few), so that it is made in one piece.
qsizetype quotedLength(const QStringList& values)
{
    qsizetype length = values.size();
    for (const QString& value : values)
        length += value.size() + 2;
    return length;
}

// Appends text between double quotes, each double quote in it doubled.
void appendQuoted(QString& line, const QString& text)
{
    // Written in one go: a description holds hundreds of quotes.
    const qsizetype quotes = std::count(text.cbegin(), text.cend(), u'"');
    const qsizetype at = line.size();
    line.resize(at + text.size() + quotes + 2);
    QChar* out = line.data() + at;
    *out++ = u'"';
    for (const QChar c : text) {
        *out++ = c;
        if (c == u'"')
            *out++ = u'"';
    }
    *out = u'"';
}

} // namespace

QString AddTextDelimiter2(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    appendQuoted(quoted, text);
    return quoted;
}

QString feedCsvLine(const QStringList& values)
{
    QString line;
    line.reserve(quotedLength(values));
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        appendQuoted(line, values.at(i));
    }
    return line;
}

QString storefrontLine(const QStringList& values)
{
    QString line;
    line.reserve(quotedLength(values));
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += u',';
        line += u'~';
        line += values.at(i);
        line += u'~';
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
