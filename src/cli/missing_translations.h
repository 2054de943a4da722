#pragma once

#include <utility>

#include <QList>
#include <QString>

#include "model/catalogue_reader.h"
#include "model/forwarding_catalogue_reader.h"

namespace shell {
class TerminalInteraction;
}

// Commands that generate text and meet a phrase the dictionary lacks: on a terminal
// the phrase is asked for as usual; without one, nothing is asked and nothing stored,
// and the command lists each such phrase and ends with MissingTranslation.
namespace cli {

// Prints "missing translation: PHRASE (LANGUAGE)" on standard error, exactly so, for
// scripts that collect the phrases still to translate.
void printMissingTranslation(const QString& phrase, const QString& language);
// The one line after such a list that says how to add them.
void printMissingTranslationHint();

// Reads through another reader and remembers every phrase that was missing and did
// not get stored (answered "exit", or nobody to ask: then it is not asked at all, and
// the generator goes on with an empty text so that every gap of the run is found).
class MissingTranslationCollector final : public model::ForwardingCatalogueReader {
public:
    MissingTranslationCollector(model::CatalogueReader& inner, shell::TerminalInteraction& io);

    // Phrase and language of each gap, first seen first, once each.
    const QList<std::pair<QString, QString>>& missing() const { return m_missing; }
    // Lists the gaps; the exit code MissingTranslation when there are any, else nullopt.
    std::optional<int> report() const;

    model::TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;

private:
    shell::TerminalInteraction& m_io;
    QList<std::pair<QString, QString>> m_missing;
};

} // namespace cli
