/*
 * Runs the dictionary manager window. TranslationListModel holds the listed rows as a four-column
 * table, and TranslationManager keeps the known languages, the filter, the current row and that
 * model. Searches build their statement from the filter and the language list. New, edit and
 * delete each run single statements and then list again, reloading the languages before searching.
 * deleteAll removes exactly the listed ids, in chunks, inside one transaction. Messages and
 * confirmations go through the interaction.
 */
#include "textgen/translation_manager.h"

#include <algorithm>

#include "common/text.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;
namespace sql = model::dictionary_sql;

namespace textgen {

namespace {

// Column order shared by data(), headerData() and the field entries.
const QStringList headers{u"ID"_s, u"Szócikk"_s, u"Nyelv"_s, u"Fordítás"_s};
// Ids per DELETE statement: 1200 listed rows make statements of 500, 500 and 200.
constexpr int deleteChunk = 500;

} // namespace

int TranslationListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TranslationListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers.size());
}

QVariant TranslationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    const TranslationRow& row = m_rows.at(index.row());
    switch (index.column()) {
    case 0: return row.id;
    case 1: return row.szocikk;
    case 2: return row.language;
    case 3: return row.forditas;
    default: return {};
    }
}

QVariant TranslationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole)
        return headers.at(section);
    return {};
}

// The reset tells attached views to drop every old row before the new ones are shown.
void TranslationListModel::setRows(QList<TranslationRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

TranslationManager::TranslationManager(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io)
{
}

QStringList TranslationManager::fieldEntries()
{
    // The trailing empty entry, like any unknown entry, maps to szocikk in fieldColumn.
    return {u"ID"_s, u"Szócikk"_s, u"Nyelv"_s, u"Fordítás"_s, QString()};
}

QString TranslationManager::fieldColumn(const QString& entry)
{
    if (entry == u"ID"_s)
        return u"id"_s;
    if (entry == u"Nyelv"_s)
        return u"language"_s;
    if (entry == u"Fordítás"_s)
        return u"forditas"_s;
    return u"szocikk"_s;
}

// On a failed read this returns false and leaves the previous language list unchanged.
bool TranslationManager::loadLanguages()
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql::selectDistinctLanguages()))
        return false;
    QStringList languages;
    while (query.next())
        languages.append(query.text(0));
    // Ordered and de-duplicated ignoring case.
    std::sort(languages.begin(), languages.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    languages.erase(std::unique(languages.begin(), languages.end(),
                                [](const QString& a, const QString& b) {
                                    return a.compare(b, Qt::CaseInsensitive) == 0;
                                }),
                    languages.end());
    // A chosen language stays chosen even when its last row is gone: the grid is then
    // empty rather than suddenly listing the whole dictionary.
    if (m_filter.language != allLanguages && !languages.contains(m_filter.language, Qt::CaseInsensitive))
        languages.append(m_filter.language);
    m_languages = languages;
    return true;
}

QStringList TranslationManager::languageEntries() const
{
    return QStringList{allLanguages} + m_languages;
}

// Site languages that are missing come before the known ones.
QStringList TranslationManager::recordLanguages() const
{
    QStringList languages = m_languages;
    QStringList missing;
    for (const shell::Site site : shell::Site::all()) {
        if (!languages.contains(site.dictionaryLanguage(), Qt::CaseInsensitive))
            missing.append(site.dictionaryLanguage());
    }
    return missing + languages;
}

// "All" searches every known language, and a blank filter text is passed as an empty string, so no
// text condition is applied.
QString TranslationManager::searchStatement() const
{
    const QStringList languages =
        m_filter.language == allLanguages ? m_languages : QStringList{m_filter.language};
    const QString text = common::trim(m_filter.text).isEmpty() ? QString() : m_filter.text;
    return sql::search(languages, fieldColumn(m_filter.field), text);
}

bool TranslationManager::search()
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, searchStatement()))
        return false;
    QList<TranslationRow> rows;
    if (query.size() > 0)
        rows.reserve(query.size());
    while (query.next()) {
        rows.append({query.text(u"id"_s), query.text(u"szocikk"_s), query.text(u"language"_s),
                     query.text(u"forditas"_s)});
    }
    m_model.setRows(std::move(rows));
    // After each listing the first row is current, or -1 when nothing is listed.
    m_currentRow = m_model.rowCount() > 0 ? 0 : -1;
    return true;
}

void TranslationManager::listAgain()
{
    // A new language must be listed too, or "All" would not show the new row.
    loadLanguages();
    search();
}

bool TranslationManager::checkCurrentRow()
{
    if (m_model.rowCount() == 0) {
        m_io.message(u"No records in database"_s);
        return false;
    }
    if (m_currentRow < 0 || m_currentRow >= m_model.rowCount()) {
        m_io.message(u"No record selected"_s);
        return false;
    }
    return true;
}

void TranslationManager::newRecord(const RecordEditor& editor)
{
    // A new record starts with id "NEW" and the hu dictionary language. An empty editor result
    // leaves the dictionary unchanged.
    const std::optional<TranslationRow> entered =
        editor(TranslationRow{u"NEW"_s, {}, shell::Site::hu.dictionaryLanguage(), {}}, recordLanguages(), false);
    if (!entered)
        return;
    shell::Query query(m_connection);
    // Without a working check, a second identical row is worse than asking again.
    if (!shell::RunQuery(m_io, query, sql::selectDuplicate(entered->szocikk, entered->language, entered->forditas)))
        return;
    if (query.next()) {
        m_io.message(u"Record allready in database. No need to create again."_s);
        return;
    }
    if (shell::RunQuery(m_io, query, sql::insertTranslation(entered->szocikk, entered->language, entered->forditas)))
        listAgain();
}

void TranslationManager::editRecord(const RecordEditor& editor)
{
    if (!checkCurrentRow())
        return;
    const TranslationRow current = m_model.rows().at(m_currentRow);
    // Editing offers only the row's own language.
    const std::optional<TranslationRow> edited = editor(current, QStringList{current.language}, true);
    if (!edited)
        return;
    shell::Query query(m_connection);
    if (shell::RunQuery(m_io, query, sql::updateRecord(edited->id, edited->szocikk, edited->language, edited->forditas)))
        listAgain();
}

bool TranslationManager::deleteCurrent()
{
    if (!checkCurrentRow())
        return false;
    if (!m_io.confirmDestructive(u"Delete selected record?"_s))
        return false;
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql::deleteRecord(m_model.rows().at(m_currentRow).id)))
        return false;
    listAgain();
    return true;
}

QString TranslationManager::wholeDictionaryQuestion(int rows)
{
    return u"The list holds the whole dictionary: all %1 translations will be deleted.\r\rAre you sure?"_s
        .arg(rows);
}

bool TranslationManager::deleteAll()
{
    if (m_model.rowCount() == 0) {
        m_io.message(u"No records in database"_s);
        return false;
    }
    if (!m_io.confirmDestructive(u"Delete All records?"_s))
        return false;
    // The row count before any statement runs: it sizes the id list and the whole-dictionary
    // question.
    const int listed = m_model.rowCount();
    {
        shell::Query count(m_connection);
        const bool counted = shell::RunQuery(m_io, count, sql::countRows())
            && count.next();
        // When the count is unknown, assume the worst.
        if ((!counted || count.value(0).toLongLong() <= listed) && !m_io.confirmDestructive(wholeDictionaryQuestion(listed)))
            return false;
    }
    QStringList ids;
    ids.reserve(listed);
    for (const TranslationRow& row : m_model.rows())
        ids.append(row.id);

    // Exactly the rows on screen, all or none.
    {
        shell::Transaction transaction(m_connection);
        if (!transaction.isActive()) {
            shell::Exception_Found(m_io, u"START TRANSACTION"_s, transaction.errorText());
            listAgain();
            return false;
        }
        shell::Query query(m_connection);
        // The first failed chunk returns before the commit, and the grid is listed again from the
        // database.
        for (qsizetype at = 0; at < ids.size(); at += deleteChunk) {
            if (!shell::RunQuery(m_io, query, sql::deleteRecords(ids.mid(at, deleteChunk)))) {
                listAgain();
                return false;
            }
        }
        if (!transaction.commit()) {
            shell::Exception_Found(m_io, u"COMMIT"_s, transaction.errorText());
            listAgain();
            return false;
        }
    }
    // Listing again clears the grid and moves the current row to -1 when nothing is left.
    listAgain();
    return true;
}

} // namespace textgen
