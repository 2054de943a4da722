/*
 * Wraps another catalogue reader to collect translation gaps. Each missing phrase-and-language
 * pair is recorded once, in first-seen order. Depending on ask and the terminal, the lookup is
 * handed back as missing so it can be asked, or as found with empty text. A stored translation
 * removes its pair, and report lists what remains with a closing hint.
 */
#include "cli/missing_translations.h"

#include "cli/command.h"
#include "shell/terminal_interaction.h"
#include "model/forwarding_catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

void printMissingTranslation(const QString& phrase, const QString& language)
{
    printLine(stderr, u"missing translation: "_s + phrase + u" ("_s + language + u")"_s);
}

void printMissingTranslationHint()
{
    printLine(stderr, u"add them with \"varnoka-cli translate PHRASE --lang CODE --set TEXT\" (or without --set "
                      u"on a terminal), \"translate --missing FILE\" and \"translate --load FILE\", "
                      u"or in the window's Translation Manager"_s);
}

MissingTranslationCollector::MissingTranslationCollector(model::CatalogueReader& inner,
                                                         shell::TerminalInteraction& io, bool ask)
    : ForwardingCatalogueReader(inner), m_io(io), m_ask(ask)
{
}

std::optional<int> MissingTranslationCollector::report() const
{
    if (m_missing.isEmpty())
        return std::nullopt;
    for (const auto& [phrase, language] : m_missing)
        printMissingTranslation(phrase, language);
    printMissingTranslationHint();
    return int(MissingTranslation);
}

// For example, a missing ("x", "sk") on a terminal with ask true returns Missing, so the question
// can follow. Without a terminal it returns Found with empty text, so the generator goes on and
// finds every gap.
model::TranslationLookup MissingTranslationCollector::translation(const QString& phrase, const QString& language)
{
    model::TranslationLookup found = inner().translation(phrase, language);
    // An empty phrase or language is never asked for: it just translates to nothing.
    if (found.status != model::TranslationLookup::Status::Missing || phrase.isEmpty() || language.isEmpty())
        return found;
    const std::pair<QString, QString> gap{phrase, language};
    if (!m_missing.contains(gap))
        m_missing.append(gap);
    if (m_ask && m_io.canAsk())
        return found;
    return {model::TranslationLookup::Status::Found, {}};
}

bool MissingTranslationCollector::addTranslation(const QString& phrase, const QString& language,
                                                 const QString& text)
{
    const bool stored = inner().addTranslation(phrase, language, text);
    // Only a stored answer closes the gap. A failed store leaves it to be reported.
    if (stored)
        m_missing.removeAll(std::pair{phrase, language});
    return stored;
}

} // namespace cli
