#include "model/catalogue_reader.h"

#include "common/text.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace model {

LiveCatalogueReader::LiveCatalogueReader(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io)
{
}

TranslationLookup LiveCatalogueReader::translation(const QString& phrase, const QString& language)
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, dictionary_sql::selectTranslation(phrase, language)))
        return {TranslationLookup::Status::Failed, {}};
    if (!query.next())
        return {TranslationLookup::Status::Missing, {}};
    return {TranslationLookup::Status::Found, query.text(0)};
}

bool LiveCatalogueReader::addTranslation(const QString& phrase, const QString& language,
                                         const QString& text)
{
    shell::Query query(m_connection);
    return shell::RunQuery(m_io, query, dictionary_sql::insertTranslation(phrase, language, text));
}

CachingCatalogueReader::CachingCatalogueReader(shell::Connection& connection, shell::Interaction& io)
    : m_live(connection, io), m_connection(connection)
{
}

CachingCatalogueReader::Key CachingCatalogueReader::keyOf(const QString& phrase, const QString& language)
{
    // Phrases compare exactly (binary collation). The language column compares
    // ignoring case and trailing blanks, so "sk " finds the rows of "SK".
    QString code = common::asciiUpper(language);
    while (code.endsWith(u' '))
        code.chop(1);
    return {phrase, code};
}

bool CachingCatalogueReader::loadDictionary()
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_live.interaction(), query, dictionary_sql::selectAllTranslations()))
        return false;
    QHash<Key, QString> dictionary;
    if (query.size() > 0)
        dictionary.reserve(query.size());
    // Oldest first: a newer row of the same phrase and language replaces an older one.
    while (query.next())
        dictionary.insert(keyOf(query.text(0), query.text(1)), query.text(2));
    m_dictionary = std::move(dictionary);
    m_dictionaryLoaded = true;
    return true;
}

TranslationLookup CachingCatalogueReader::translation(const QString& phrase, const QString& language)
{
    if (!m_dictionaryLoaded)
        return m_live.translation(phrase, language);
    const auto found = m_dictionary.constFind(keyOf(phrase, language));
    if (found == m_dictionary.cend())
        return {TranslationLookup::Status::Missing, {}};
    return {TranslationLookup::Status::Found, *found};
}

bool CachingCatalogueReader::addTranslation(const QString& phrase, const QString& language,
                                            const QString& text)
{
    if (!m_live.addTranslation(phrase, language, text))
        return false;
    if (m_dictionaryLoaded)
        m_dictionary.insert(keyOf(phrase, language), text);
    return true;
}

} // namespace model
