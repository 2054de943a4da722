#pragma once

#include <QString>
#include <QStringList>

namespace shell {
class Interaction;
}

// Quoting and text conventions shared by every file the exports write.
namespace exporting {

// "~" + text + "~". The shops' importer knows no escape, so a "~" inside the text is
// written as it is (the run's report lists such values).
QString AddTextDelimiter(const QString& text);
// The feeds' quoting: a double quote, the text with every double quote doubled, a
// double quote.
QString AddTextDelimiter2(const QString& text);
// Every value through AddTextDelimiter2, joined with ",".
QString feedCsvLine(const QStringList& values);
// Every value through AddTextDelimiter, joined with ",".
QString storefrontLine(const QStringList& values);
// The lines joined with single carriage returns, no trailing one.
QString GenerateOutputMessageFromList(const QStringList& list);
// An elapsed time as "hh:nn:ss.zz": two-digit hours, minutes and seconds, then the
// milliseconds without leading zeros.
QString elapsedText(qint64 milliseconds);

// Asks for the file an exporter writes (filter and directory when not empty); empty
// when cancelled.
QString GetFileNameForExport(shell::Interaction& io, const QString& filter, const QString& initialDirectory);

} // namespace exporting
