#include "model/query_table_model.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include "model/key_stream.h"
#include "shell/connection.h"
#include "shell/streaming_query.h"

using namespace Qt::StringLiterals;

namespace model {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QueryTableModel::~QueryTableModel()
{
    // The reading threads tell this model; they end before it does.
    // (The session the statements ran on may be gone by now: stopListing() is the way
    // to end a long reading at once.)
    m_stream.reset();
    m_retired.clear();
}

bool QueryTableModel::run(shell::Connection& connection, const QString& sql)
{
    static const QRegularExpression tableListing(u"^SELECT \\* FROM (\\w+) (.*)$"_s,
                                                 QRegularExpression::DotMatchesEverythingOption);
    if (!m_keyField.isEmpty()) {
        const QRegularExpressionMatch match = tableListing.match(sql);
        if (match.hasMatch())
            return runWindowed(connection, sql, match.captured(1), match.captured(2));
    }
    auto query = std::make_unique<shell::Query>(connection);
    if (!query->exec(sql)) {
        m_error = query->errorText();
        return false;
    }
    m_error.clear();
    beginResetModel();
    retireStream();
    m_query = std::move(query);
    m_sql = sql;
    m_rows.clear();
    m_windowed = false;
    m_keys.clear();
    m_pages.clear();
    m_rowCount = std::max(0, m_query->size());
    adoptFields(m_query->sqlQuery().record());
    endResetModel();
    return true;
}

void QueryTableModel::setWindowed(const QString& keyField, int pageRows, int cachedRows)
{
    m_keyField = keyField;
    m_pageRows = std::max(1, pageRows);
    m_cachedRows = std::max(m_pageRows, cachedRows);
    m_pages.clear(); // pages of the former size
}

int QueryTableModel::cachedRowCount() const
{
    int rows = 0;
    for (const Page& page : std::as_const(m_pages))
        rows += static_cast<int>(page.rows.size());
    return rows;
}

bool QueryTableModel::runWindowed(shell::Connection& connection, const QString& sql, const QString& table,
                                  const QString& rest)
{
    shell::Query fieldQuery(connection);
    if (!fieldQuery.exec(u"SELECT * FROM "_s + table + u" LIMIT 0;"_s)) {
        m_error = fieldQuery.errorText();
        return false;
    }
    // The same condition, order and limit, asking only for the keys, on a session of
    // their own. Keys that come later are taken here on this thread; a take that finds
    // another listing's stream takes from that one, which does no harm.
    auto stream = std::make_shared<KeyStream>(
        connection.settings(), connection.limits(), u"SELECT "_s + m_keyField + u" FROM "_s + table + u' ' + rest,
        [this] { QMetaObject::invokeMethod(this, [this] { takeKeys(); }, Qt::QueuedConnection); });
    // A short listing is read whole before this returns; a long one once its first page
    // has come and a moment has passed.
    constexpr int wholeWithinMs = 10;
    stream->wait(0, wholeWithinMs);
    stream->wait(m_pageRows);
    KeyStream::Taken taken = stream->take();
    if (taken.done && !taken.error.isEmpty()) {
        m_error = taken.error;
        return false;
    }
    m_error.clear();
    beginResetModel();
    retireStream();
    m_query.reset();
    m_rows.clear();
    m_sql = sql;
    m_windowed = true;
    m_connection = &connection;
    m_table = table;
    m_keys = std::move(taken.keys);
    m_pages.clear();
    m_failedPages.clear();
    m_rowCount = static_cast<int>(m_keys.size());
    adoptFields(fieldQuery.sqlQuery().record());
    m_keyColumn = fieldIndex(m_keyField);
    if (!taken.done)
        m_stream = std::move(stream);
    endResetModel();
    return true;
}

void QueryTableModel::takeKeys()
{
    if (!m_stream)
        return;
    KeyStream::Taken taken = m_stream->take();
    if (!taken.keys.empty()) {
        // A page cut short by the end of the keys so far is read again in full.
        if (m_rowCount % m_pageRows != 0)
            m_pages.remove(m_rowCount / m_pageRows);
        m_failedPages.remove(m_rowCount / m_pageRows);
        const int added = static_cast<int>(taken.keys.size());
        beginInsertRows({}, m_rowCount, m_rowCount + added - 1);
        m_keys.insert(m_keys.end(), taken.keys.begin(), taken.keys.end());
        m_rowCount += added;
        endInsertRows();
    }
    if (!taken.done)
        return;
    retireStream();
    if (!taken.error.isEmpty()) {
        m_error = taken.error;
        Q_EMIT listingCut(m_error);
    }
}

void QueryTableModel::waitForRows(int count)
{
    while (m_stream && (count < 0 || m_rowCount < count)) {
        m_stream->wait(count < 0 ? 0 : count - m_rowCount);
        takeKeys();
    }
}

void QueryTableModel::stopListing()
{
    retireStream();
    m_connection = nullptr; // no page is read any more
}

void QueryTableModel::retireStream()
{
    // Finished readings go; a stopped one finishes reading away what the server still
    // sends on its own thread, and goes at a later listing.
    std::erase_if(m_retired, [](const std::shared_ptr<KeyStream>& old) { return old->finished(); });
    if (m_stream) {
        m_stream->stop(m_connection);
        m_retired.push_back(std::move(m_stream));
    }
}

void QueryTableModel::adoptFields(const QSqlRecord& record)
{
    m_fields.clear();
    m_flagColumns.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_fields.append(record.fieldName(i));
        if (m_flagFields.contains(record.fieldName(i)))
            m_flagColumns.append(i);
    }
}

template <typename Field>
QStringList QueryTableModel::rowTextsFrom(const Field& field) const
{
    // NULL reads as nothing, a flag column as "True" or "False".
    QStringList texts;
    texts.reserve(m_fields.size());
    for (int c = 0; c < m_fields.size(); ++c) {
        if (field.isNull(c))
            texts.append(QString());
        else if (m_flagColumns.contains(c))
            texts.append(field.flag(c) ? u"True"_s : u"False"_s);
        else
            texts.append(field.text(c));
    }
    return texts;
}

QStringList QueryTableModel::rowFromQuery(shell::Query& query) const
{
    struct Fields {
        shell::Query& query;
        bool isNull(int c) const { return query.value(c).isNull(); }
        bool flag(int c) const { return query.value(c).toInt() != 0; }
        QString text(int c) const { return query.value(c).toString(); }
    };
    return rowTextsFrom(Fields{query});
}

const QStringList* QueryTableModel::windowedRowTexts(int row) const
{
    const int page = row / m_pageRows;
    auto it = m_pages.find(page);
    if (it == m_pages.end()) {
        if (m_failedPages.contains(page) || !fetchPage(page))
            return nullptr;
        it = m_pages.find(page);
    }
    it->used = ++m_clock;
    const size_t offset = static_cast<size_t>(row - page * m_pageRows);
    return offset < it->rows.size() ? &it->rows[offset] : nullptr;
}

bool QueryTableModel::fetchPage(int page) const
{
    const int first = page * m_pageRows;
    const int end = std::min(m_rowCount, first + m_pageRows);
    if (first >= end || !m_connection)
        return false;
    QStringList keyTexts;
    keyTexts.reserve(end - first);
    for (int row = first; row < end; ++row)
        keyTexts.append(QString::number(m_keys[size_t(row)]));
    shell::StreamingQuery query(*m_connection);
    if (!query.exec(u"SELECT * FROM "_s + m_table + u" WHERE "_s + m_keyField + u" IN ("_s + keyTexts.join(u',')
                    + u");"_s)) {
        m_failedPages.insert(page);
        return false;
    }
    QHash<qint64, QStringList> byKey;
    byKey.reserve(end - first);
    while (query.next()) {
        const std::optional<qint64> key = query.integer(m_keyColumn);
        if (key)
            byKey.insert(*key, rowTextsFrom(query));
    }
    if (query.failed()) {
        m_failedPages.insert(page);
        return false;
    }
    Page fetched;
    fetched.rows.reserve(static_cast<size_t>(end - first));
    for (int row = first; row < end; ++row) {
        // A row removed since the keys were read shows only its key.
        QStringList texts = byKey.value(m_keys[size_t(row)]);
        if (texts.isEmpty()) {
            texts.resize(m_fields.size());
            if (m_keyColumn >= 0)
                texts[m_keyColumn] = keyTexts.at(row - first);
        }
        fetched.rows.push_back(std::move(texts));
    }
    // The least recently read pages make room.
    while (!m_pages.isEmpty() && (m_pages.size() + 1) * m_pageRows > m_cachedRows) {
        auto oldest = m_pages.begin();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it->used < oldest->used)
                oldest = it;
        }
        m_pages.erase(oldest);
    }
    m_pages.insert(page, std::move(fetched));
    return true;
}

bool QueryTableModel::refresh(shell::Connection& connection)
{
    return run(connection, m_sql);
}

const QStringList* QueryTableModel::rowTexts(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    if (m_windowed)
        return windowedRowTexts(row);
    if (!m_query)
        return nullptr;
    // Rows are read in order; each is converted once.
    while (static_cast<int>(m_rows.size()) <= row) {
        if (!m_query->next())
            return nullptr;
        QStringList texts = rowFromQuery(*m_query);
        m_rows.push_back(std::move(texts));
    }
    return &m_rows[static_cast<size_t>(row)];
}

QString QueryTableModel::text(int row, int column) const
{
    if (m_windowed && column == m_keyColumn && column >= 0 && row >= 0 && row < m_rowCount)
        return QString::number(m_keys[size_t(row)]); // no page is fetched for the key alone
    const QStringList* texts = rowTexts(row);
    return texts && column >= 0 && column < texts->size() ? texts->at(column) : QString();
}

QString QueryTableModel::text(int row, const QString& field) const
{
    return text(row, fieldIndex(field));
}

void QueryTableModel::setTitles(const QStringList& titles)
{
    m_titles = titles;
    if (!m_fields.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_fields.size()) - 1);
}

QString QueryTableModel::title(int column) const
{
    return column < m_titles.size() ? m_titles.at(column) : m_fields.at(column);
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool flag = m_flagColumns.contains(index.column());
    if (role == Qt::DisplayRole)
        return flag ? QVariant() : QVariant(text(index.row(), index.column()));
    if (role == Qt::CheckStateRole && flag)
        return text(index.row(), index.column()).contains(u"true"_s, Qt::CaseInsensitive) ? Qt::Checked
                                                                                          : Qt::Unchecked;
    return {};
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return title(section);
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const
{
    // Read-only cells; the check boxes only show the flags.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace model
