#pragma once

#include <optional>

#include <QString>
#include <QUrl>
#include <QStringList>

// Text rules shared by every subsystem. Case folding here touches the letters A-Z
// only, so lengths and 1-based positions never shift under accented letters.
namespace common {

// Removes characters <= U+0020 at both ends (not Unicode spaces such as U+00A0).
QString trim(const QString& text);

QString asciiUpper(const QString& text);
// Where the next CR LF starts, from from on; -1 when there is none. Found by its LF (a
// plain character search), as the texts searched are long.
qsizetype indexOfCrLf(QStringView text, qsizetype from = 0);
QString asciiLower(const QString& text);
bool sameTextCI(const QString& a, const QString& b);

// Splits at every separator: k separators give k + 1 items, empty ones included;
// only the last item is trimmed.
QStringList StringExtract(const QString& text, QChar separator);
// The same into a list the caller owns; the list is cleared first.
void StringExtract(const QString& text, QStringList& list, QChar separator);

// A free text as the shops' data keeps it: every single quote becomes a double quote,
// then trimmed. It changes the stored value; statements still escape what they send.
QString MagicQuotes(const QString& text);

// Lines of tab-separated fields as columns for a fixed-width font: the tabs of each
// run of such lines become blanks, every field padded to its column's widest plus gap.
// A line without a tab is kept as it is and ends the run. No blanks are left at a
// line's end. Widths count characters, as a fixed-width font shows most of them.
QStringList alignColumns(const QStringList& lines, int gap = 2);

// A typed link as a web address to hand to the browser: a bare "www.…" becomes http;
// anything but http or https with a host (file:, a program's path) gives nullopt.
std::optional<QUrl> webAddress(const QString& link);

} // namespace common
