#pragma once

#include <cstdio>
#include <optional>
#include <utility>

#include <QList>
#include <QString>

#include "cli/command.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/forwarding_catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/terminal_interaction.h"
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
    // ask false: never asks, also on a terminal (the phrases are only collected).
    MissingTranslationCollector(model::CatalogueReader& inner, shell::TerminalInteraction& io, bool ask = true);

    // Phrase and language of each gap, first seen first, once each.
    const QList<std::pair<QString, QString>>& missing() const { return m_missing; }
    // Lists the gaps; the exit code MissingTranslation when there are any, else nullopt.
    std::optional<int> report() const;

    model::TranslationLookup translation(const QString& phrase, const QString& language) override;
    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override;

private:
    shell::TerminalInteraction& m_io;
    bool m_ask = true;
    QList<std::pair<QString, QString>> m_missing;
};

// Hands what a generator made of an existing product to deliver (which returns an exit
// code): generate(reader) reads through a collector. A missing product is an error; a
// missing translation that nobody can type in ends the run with the gaps listed, nothing
// delivered and nothing stored.
template <typename Generate, typename Deliver>
int deliverGenerated(const QString& id, CommandContext& context, Generate generate, Deliver deliver)
{
    model::LiveCatalogueReader live(*context.connection, *context.io);
    // The generators give an empty text for a missing product; say so instead.
    if (const std::optional<int> code = missingProduct(live, id))
        return *code;
    MissingTranslationCollector reader(live, *context.io);
    QString text;
    try {
        text = generate(reader);
    } catch (const shell::InteractionUnavailable&) {
        // The terminal's input ended during a question.
        std::fputs("\n", stderr);
        reader.report();
        return int(MissingTranslation);
    }
    // A text with holes where phrases belong is not delivered.
    if (const std::optional<int> code = reader.report())
        return *code;
    if (const int code = deliver(text); code != int(Success))
        return code;
    // The generators go on past a failed statement, leaving its part out; the text is
    // delivered, but not as a success.
    return context.io->statementFailed() ? int(DatabaseError) : int(Success);
}

// The same, printed on standard output.
template <typename Generate>
int printGenerated(const QString& id, CommandContext& context, Generate generate)
{
    return deliverGenerated(id, context, generate, [](const QString& text) {
        printLine(stdout, text);
        return int(Success);
    });
}

} // namespace cli
