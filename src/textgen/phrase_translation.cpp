/*
 * Backs the per-phrase translation window with dictionary reads and writes. Each statement runs
 * through shell::RunQuery, and its false result counts as a failed read or write.
 */
#include "textgen/phrase_translation.h"

#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;
namespace sql = model::dictionary_sql;

namespace textgen {

// Example: a field named "nev" gives "Fordítás (nev)".
QString phraseWindowCaption(const QString& fieldName)
{
    QString caption = u"Fordítás (item)"_s;
    caption.replace(u"item"_s, fieldName);
    return caption;
}

QStringList phraseWindowLanguages(shell::Connection& connection, shell::Interaction& io)
{
    QStringList languages;
    shell::Query query(connection);
    if (shell::RunQuery(io, query, sql::selectLanguagesNewestFirst())) {
        while (query.next()) {
            // The column compares ignoring case: "sk" and "SK" are one language.
            const QString code = query.text(0);
            if (!languages.contains(code, Qt::CaseInsensitive))
                languages.append(code);
        }
    }
    // Site languages are appended after the read, so they are offered even when the read failed.
    for (const shell::Site site : shell::Site::all()) {
        if (!languages.contains(site.dictionaryLanguage(), Qt::CaseInsensitive))
            languages.append(site.dictionaryLanguage());
    }
    return languages;
}

QString newestTranslation(shell::Connection& connection, shell::Interaction& io, const QString& phrase,
                          const QString& language)
{
    shell::Query query(connection);
    if (!shell::RunQuery(io, query, sql::selectTranslation(phrase, language)) || !query.next())
        return {};
    return query.text(0);
}

bool savePhraseTranslation(shell::Connection& connection, shell::Interaction& io, const QString& phrase,
                           const QString& language, const QString& text)
{
    shell::Query query(connection);
    // When the check fails, updating is the choice that cannot add a second row.
    const bool exists = !shell::RunQuery(io, query, sql::selectPair(phrase, language)) || query.next();
    const QString write = exists ? sql::updatePair(phrase, language, text)
                                 : sql::insertTranslation(phrase, language, text);
    return shell::RunQuery(io, query, write);
}

} // namespace textgen
