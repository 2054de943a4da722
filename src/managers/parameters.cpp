/*
 * Edits and stores a product's key/value parameters. ParameterList holds the window's rows and the
 * index of the row being edited, and storedRows gives what SAVE writes. saveParameters swaps the
 * product's rows inside one transaction on a connection of its own. Only after the commit does it
 * look up every key and non-empty value in the hu and sk dictionaries.
 */
#include "managers/parameters.h"

#include "common/text.h"
#include "managers/managers_sql.h"
#include "model/live_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/transaction.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;

namespace managers {

QString captionProductId(const QString& caption)
{
    // Everything after the first bar is the id: "x|12" gives "12", "x|1|2" gives "1|2", and no bar
    // gives an empty id.
    const qsizetype bar = caption.indexOf(u'|');
    return bar < 0 ? QString() : caption.mid(bar + 1);
}

bool ParameterList::add(const QString& key, const QString& value)
{
    const QString k = common::trim(key);
    if (k.isEmpty())
        return false;
    // Repeated keys are accepted, and storedRows decides their values.
    m_rows.append({k, common::trim(value)});
    return true;
}

bool ParameterList::beginEdit(int row)
{
    // A row out of range leaves any edit already begun untouched.
    if (row < 0 || row >= m_rows.size())
        return false;
    m_edited = row;
    return true;
}

void ParameterList::commitEdit(const QString& value)
{
    if (m_edited < 0)
        return;
    // With rows (color, red) and (color, blue), editing the second with "green" changes the first
    // to green, and the second keeps blue.
    const QString key = m_rows.at(m_edited).key;
    // The value belongs to the key: its first row carries it, as SAVE stores it.
    for (ParameterRow& row : m_rows) {
        if (row.key == key) {
            row.value = common::trim(value);
            break;
        }
    }
    m_edited = -1;
}

void ParameterList::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    // Indexes shift after a removal, so a pending edit is dropped.
    m_edited = -1;
}

QList<ParameterRow> ParameterList::storedRows() const
{
    QList<ParameterRow> stored;
    for (const ParameterRow& row : m_rows) {
        QString value = row.value;
        // This finds the key's first row, possibly the row itself: (a,1), (b,2), (a,3) are stored
        // as (a,1), (b,2), (a,1).
        for (const ParameterRow& earlier : m_rows) {
            if (earlier.key == row.key) {
                value = earlier.value;
                break;
            }
        }
        stored.append({row.key, value});
    }
    return stored;
}

QStringList loadParameterKeys(shell::Connection& connection, shell::Interaction& io)
{
    QStringList keys;
    shell::Query query(connection);
    if (shell::RunQuery(io, query, sql::parameterKeys())) {
        while (query.next())
            keys.append(query.text(0));
    }
    return keys;
}

std::optional<QList<ParameterRow>> loadParameters(shell::Connection& connection, shell::Interaction& io,
                                                  const QString& productId)
{
    shell::Query query(connection);
    // nullopt tells a failed read apart from a product with no rows.
    if (!shell::RunQuery(io, query, sql::parameterListing(productId)))
        return std::nullopt;
    QList<ParameterRow> rows;
    while (query.next())
        rows.append({query.text(0), query.text(1)});
    return rows;
}

bool saveParameters(shell::Connection& main, shell::Interaction& io, const QString& productId,
                    const QList<ParameterRow>& rows)
{
    const std::unique_ptr<shell::Connection> own = main.openWorkingConnection();
    if (!own->isConnected()) {
        // The report names the delete statement, the first one the save would run.
        shell::Exception_Found(io, sql::deleteParameters(productId), own->errorText());
        return false;
    }
    {
        // The inner block ends the transaction before the dictionary lookups use the same
        // connection.
        shell::Transaction transaction(*own);
        if (!transaction.isActive()) {
            shell::Exception_Found(io, u"START TRANSACTION;"_s, transaction.errorText());
            return false;
        }
        shell::Query query(*own);
        if (!shell::RunQuery(io, query, sql::deleteParameters(productId)))
            return false;
        for (const ParameterRow& row : rows) {
            if (!shell::RunQuery(io, query, sql::insertParameter(productId, row.key, row.value)))
                return false; // the transaction rolls back: the old rows stay
        }
        if (!transaction.commit()) {
            shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
            return false;
        }
    }
    model::LiveCatalogueReader reader(*own, io);
    for (const ParameterRow& row : rows) {
        // The lookup results are not used, and the save counts as done whatever they return.
        for (const shell::Site site : {shell::Site::hu, shell::Site::sk})
            textgen::GetTranslation(reader, row.key, site.languageCode());
        if (!row.value.isEmpty()) {
            for (const shell::Site site : {shell::Site::hu, shell::Site::sk})
                textgen::GetTranslation(reader, row.value, site.languageCode());
        }
    }
    return true;
}

} // namespace managers
