#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The rules of the per-phrase translation window (opened from the record window's
// "Fordítás" buttons).
namespace textgen {

// "Fordítás (item)" with "item" replaced by the product field's name.
QString phraseWindowCaption(const QString& fieldName);

// The languages of the dictionary in order of their newest row, without repeats,
// then "HU", "SK" and "CZ" when missing. A failed read leaves just those three.
QStringList phraseWindowLanguages(shell::Connection& connection, shell::Interaction& io);

// The newest translation of the pair, empty when there is none or the read failed.
QString newestTranslation(shell::Connection& connection, shell::Interaction& io, const QString& phrase,
                          const QString& language);

// "Save": updates every row of the pair when there is one (or when the check itself
// failed), otherwise inserts a row. False when the writing statement failed.
bool savePhraseTranslation(shell::Connection& connection, shell::Interaction& io, const QString& phrase,
                           const QString& language, const QString& text);

} // namespace textgen
