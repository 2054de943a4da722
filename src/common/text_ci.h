#pragma once

#include <span>

#include <QString>
#include <QStringView>

// Searching and cutting with A-Z-only case folding and 1-based positions (0 = absent),
// the arithmetic the component converters are written in. An empty search text is
// never found, so it never matches and never removes anything.
namespace common {

// 1-based position of the first occurrence of needle at or after position from; 0 when absent.
qsizetype posCI(QStringView text, QStringView needle, qsizetype from = 1);
// The same, comparing case-sensitively.
qsizetype posCS(QStringView text, QStringView needle, qsizetype from = 1);
// 1-based position of the last occurrence; 0 when absent.
qsizetype lastPosCI(QStringView text, QStringView needle);

bool containsCI(QStringView text, QStringView needle);
bool startsWithCI(QStringView text, QStringView prefix);

// Every occurrence, left to right and without re-scanning what was put in.
QString replaceAllCI(const QString& text, QStringView from, QStringView to);
QString removeCI(const QString& text, QStringView what);
// Removes the occurrences that stand as a word of their own (no letter on either side),
// so "van" goes from "LAN van" but "Advanced" stays whole.
QString removeWordCI(const QString& text, QStringView word);

// Copy semantics: index is 1-based (below 1 counts as 1); the count is clamped to the text.
QString copy1(const QString& text, qsizetype index, qsizetype count);
// The first n characters; all of the text when it is shorter, nothing for n <= 0.
QString firstChars(const QString& text, qsizetype n);
// The text from 1-based position index to its end.
QString fromPos(const QString& text, qsizetype index);

// The text after the first occurrence, without the one character that follows it.
QString removeBeforeCI(const QString& text, QStringView needle);
// The text before the first occurrence.
QString removeAfterCI(const QString& text, QStringView needle);
// The text before the last occurrence.
QString removeAfterLastCI(const QString& text, QStringView needle);
// (All three return the text unchanged when the needle does not occur.)

// A keyword and what a text that contains it is taken to be.
struct KeywordValue {
    const char16_t* keyword;
    const char16_t* value;
};

// The value of the first keyword of the table that the text contains; otherwise when none.
QString firstKeywordValue(QStringView text, std::span<const KeywordValue> table, const QString& otherwise = {});
// The same where a later keyword of the table overrides an earlier one.
QString lastKeywordValue(QStringView text, std::span<const KeywordValue> table, const QString& otherwise = {});

} // namespace common
