#pragma once

#include <utility>

#include <QList>
#include <QString>

#include "model/catalogue_reader.h"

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

// Reads through another reader and remembers every phrase that was missing and did
// not get stored (answered "exit", or nobody to ask: then it is not asked at all, and
// the generator goes on with an empty text so that every gap of the run is found).
class MissingTranslationCollector final : public model::CatalogueReader {
public:
    MissingTranslationCollector(model::CatalogueReader& inner, shell::TerminalInteraction& io);

    // Phrase and language of each gap, first seen first, once each.
    const QList<std::pair<QString, QString>>& missing() const { return m_missing; }
    // Lists the gaps; the exit code MissingTranslation when there are any, else nullopt.
    std::optional<int> report() const;

    shell::Interaction& interaction() override;
    model::TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;
    model::FieldsLookup productFields(const QString& id, const QStringList& columns, bool newestFirst) override;
    model::FieldsLookup stuffFields(const QString& id, const QStringList& columns) override;
    model::Lookup fixPrice(const QString& id, const QString& language) override;
    model::Lookup tax(const QString& language) override;
    model::Lookup currency(const QString& id) override;
    model::Lookup exchangeRate(const QString& from, const QString& to) override;
    model::Lookup profitMargin(const QString& from, const QString& to) override;
    model::RowsLookup parameters(const QString& id) override;
    model::RowsLookup extraTexts(const QString& id, const QString& site) override;
    model::RowsLookup modules(const QString& id, const QString& site, const QString& position) override;
    model::RowsLookup productBlogIds(const QString& id) override;
    model::RowsLookup blog(const QString& blogId, const QString& site) override;
    model::Lookup dataSheet(const QString& id) override;
    model::Lookup storedDescription(const QString& id, const QString& type, const QString& site) override;

private:
    model::CatalogueReader& m_inner;
    shell::TerminalInteraction& m_io;
    QList<std::pair<QString, QString>> m_missing;
};

} // namespace cli
