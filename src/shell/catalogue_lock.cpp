#include "shell/catalogue_lock.h"

#include <QCryptographicHash>

#include "shell/connection.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

constexpr CatalogueWriter allWriters[] = {CatalogueWriter::Fix, CatalogueWriter::Archive, CatalogueWriter::Import,
                                          CatalogueWriter::CopyToB, CatalogueWriter::DeleteAll,
                                          CatalogueWriter::Refresh};

QString writerKey(CatalogueWriter writer)
{
    switch (writer) {
    case CatalogueWriter::Fix: return u"fix"_s;
    case CatalogueWriter::Archive: return u"archive"_s;
    case CatalogueWriter::Import: return u"import"_s;
    case CatalogueWriter::CopyToB: return u"copy"_s;
    case CatalogueWriter::DeleteAll: return u"delete"_s;
    case CatalogueWriter::Refresh: return u"refresh"_s;
    }
    return {};
}

} // namespace

QString catalogueWriterName(CatalogueWriter writer)
{
    switch (writer) {
    case CatalogueWriter::Fix: return u"FIX"_s;
    case CatalogueWriter::Archive: return u"archive"_s;
    case CatalogueWriter::Import: return u"import"_s;
    case CatalogueWriter::CopyToB: return u"Copy \"A\" to \"B\""_s;
    case CatalogueWriter::DeleteAll: return u"Delete All"_s;
    case CatalogueWriter::Refresh: return u"REFRESH"_s;
    }
    return {};
}

QString catalogueBusyText(const QString& holder)
{
    return u"The catalogue is being changed by "_s + (holder.isEmpty() ? u"another command"_s : holder)
        + u" in another session; try again when it has finished."_s;
}

QString catalogueLockLostText()
{
    return u"The connection that held the catalogue lock was lost; the run stops here, as another "
           u"command may be changing the catalogue now."_s;
}

QString CatalogueLock::lockName(const QString& database)
{
    // The server allows 64 characters; a long database name goes in as its digest.
    QString name = u"varnoka:"_s + database;
    if (name.size() > 56)
        name = u"varnoka:"_s
            + QString::fromLatin1(QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex());
    return name;
}

QString CatalogueLock::writerLockName(const QString& database, CatalogueWriter writer)
{
    return lockName(database) + u':' + writerKey(writer);
}

CatalogueLock::CatalogueLock(const Connection& connection, CatalogueWriter writer)
    : m_session(connection.openWorkingConnection()), m_name(lockName(connection.settings().database))
{
    if (!m_session->isConnected()) {
        m_refusal = notConnectedText(m_session->errorText());
        return;
    }
    Query query(*m_session);
    if (!query.exec(u"SELECT GET_LOCK("_s + sqlQuote(m_name) + u", 0);"_s) || !query.next()) {
        m_refusal = query.errorText();
        return;
    }
    if (query.text(0) != u"1"_s) {
        // Each holder also holds a second lock that names its command.
        const QString database = connection.settings().database;
        QStringList checks;
        for (CatalogueWriter other : allWriters)
            checks.append(u"IS_USED_LOCK("_s + sqlQuote(writerLockName(database, other)) + u")"_s);
        QString holder;
        if (query.exec(u"SELECT "_s + checks.join(u", "_s) + u";"_s) && query.next()) {
            for (int i = 0; i < int(std::size(allWriters)) && holder.isEmpty(); ++i) {
                if (!query.value(i).isNull())
                    holder = catalogueWriterName(allWriters[i]);
            }
        }
        m_refusal = catalogueBusyText(holder);
        return;
    }
    m_held = true;
    query.exec(u"SELECT GET_LOCK("_s + sqlQuote(writerLockName(connection.settings().database, writer)) + u", 0);"_s);
}

CatalogueLock::~CatalogueLock()
{
    // Closing the session frees its locks as well; releasing them first is quicker for
    // a waiting command than the server noticing the closed session.
    if (m_held && m_session->isConnected()) {
        Query query(*m_session);
        query.exec(u"DO RELEASE_ALL_LOCKS();"_s);
    }
}

bool CatalogueLock::stillHeld()
{
    if (!m_held)
        return false;
    // A session replaced after a loss is not the one that holds the lock, and the
    // connection refuses to repeat a statement on it.
    Query query(*m_session);
    if (!query.exec(u"SELECT IS_USED_LOCK("_s + sqlQuote(m_name) + u") = CONNECTION_ID();"_s) || !query.next()
        || query.text(0) != u"1"_s) {
        m_held = false;
        return false;
    }
    return true;
}

} // namespace shell
