#include "cli/missing_translations.h"

#include "cli/command.h"
#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

namespace cli {

void printMissingTranslation(const QString& phrase, const QString& language)
{
    printLine(stderr, u"missing translation: "_s + phrase + u" ("_s + language + u")"_s);
}

MissingTranslationCollector::MissingTranslationCollector(model::CatalogueReader& inner,
                                                         shell::TerminalInteraction& io)
    : m_inner(inner), m_io(io)
{
}

std::optional<int> MissingTranslationCollector::report() const
{
    if (m_missing.isEmpty())
        return std::nullopt;
    for (const auto& [phrase, language] : m_missing)
        printMissingTranslation(phrase, language);
    return int(MissingTranslation);
}

shell::Interaction& MissingTranslationCollector::interaction()
{
    return m_inner.interaction();
}

model::TranslationLookup MissingTranslationCollector::translation(const QString& phrase, const QString& language)
{
    model::TranslationLookup found = m_inner.translation(phrase, language);
    // An empty phrase or language is never asked for: it just translates to nothing.
    if (found.status != model::TranslationLookup::Status::Missing || phrase.isEmpty() || language.isEmpty())
        return found;
    const std::pair<QString, QString> gap{phrase, language};
    if (!m_missing.contains(gap))
        m_missing.append(gap);
    if (m_io.canAsk())
        return found;
    return {model::TranslationLookup::Status::Found, {}};
}

bool MissingTranslationCollector::addTranslation(const QString& phrase, const QString& language,
                                                 const QString& text)
{
    const bool stored = m_inner.addTranslation(phrase, language, text);
    if (stored)
        m_missing.removeAll(std::pair{phrase, language});
    return stored;
}

model::FieldsLookup MissingTranslationCollector::productFields(const QString& id, const QStringList& columns,
                                                               bool newestFirst)
{
    return m_inner.productFields(id, columns, newestFirst);
}

model::FieldsLookup MissingTranslationCollector::stuffFields(const QString& id, const QStringList& columns)
{
    return m_inner.stuffFields(id, columns);
}

model::Lookup MissingTranslationCollector::fixPrice(const QString& id, const QString& language)
{
    return m_inner.fixPrice(id, language);
}

model::Lookup MissingTranslationCollector::tax(const QString& language)
{
    return m_inner.tax(language);
}

model::Lookup MissingTranslationCollector::currency(const QString& id)
{
    return m_inner.currency(id);
}

model::Lookup MissingTranslationCollector::exchangeRate(const QString& from, const QString& to)
{
    return m_inner.exchangeRate(from, to);
}

model::Lookup MissingTranslationCollector::profitMargin(const QString& from, const QString& to)
{
    return m_inner.profitMargin(from, to);
}

model::RowsLookup MissingTranslationCollector::parameters(const QString& id)
{
    return m_inner.parameters(id);
}

model::RowsLookup MissingTranslationCollector::extraTexts(const QString& id, const QString& site)
{
    return m_inner.extraTexts(id, site);
}

model::RowsLookup MissingTranslationCollector::modules(const QString& id, const QString& site,
                                                       const QString& position)
{
    return m_inner.modules(id, site, position);
}

model::RowsLookup MissingTranslationCollector::productBlogIds(const QString& id)
{
    return m_inner.productBlogIds(id);
}

model::RowsLookup MissingTranslationCollector::blog(const QString& blogId, const QString& site)
{
    return m_inner.blog(blogId, site);
}

model::Lookup MissingTranslationCollector::dataSheet(const QString& id)
{
    return m_inner.dataSheet(id);
}

model::Lookup MissingTranslationCollector::storedDescription(const QString& id, const QString& type,
                                                             const QString& site)
{
    return m_inner.storedDescription(id, type, site);
}

} // namespace cli
