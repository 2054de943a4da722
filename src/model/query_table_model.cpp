#include "model/query_table_model.h"

#include <QSqlRecord>

#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace model {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QueryTableModel::~QueryTableModel() = default;

bool QueryTableModel::run(shell::Connection& connection, const QString& sql)
{
    auto query = std::make_unique<shell::Query>(connection);
    if (!query->exec(sql)) {
        m_error = query->errorText();
        return false;
    }
    m_error.clear();
    beginResetModel();
    m_query = std::move(query);
    m_sql = sql;
    m_rows.clear();
    m_rowCount = std::max(0, m_query->size());
    const QSqlRecord record = m_query->sqlQuery().record();
    m_fields.clear();
    m_flagColumns.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_fields.append(record.fieldName(i));
        if (m_flagFields.contains(record.fieldName(i)))
            m_flagColumns.append(i);
    }
    endResetModel();
    return true;
}

bool QueryTableModel::refresh(shell::Connection& connection)
{
    return run(connection, m_sql);
}

const QStringList* QueryTableModel::rowTexts(int row) const
{
    if (row < 0 || row >= m_rowCount || !m_query)
        return nullptr;
    // Rows are read in order; each is converted once.
    while (static_cast<int>(m_rows.size()) <= row) {
        if (!m_query->next())
            return nullptr;
        QStringList texts;
        texts.reserve(m_fields.size());
        for (int c = 0; c < m_fields.size(); ++c) {
            const QVariant v = m_query->value(c);
            if (v.isNull())
                texts.append(QString());
            else if (m_flagColumns.contains(c))
                texts.append(v.toInt() != 0 ? u"True"_s : u"False"_s);
            else
                texts.append(v.toString());
        }
        m_rows.push_back(std::move(texts));
    }
    return &m_rows[static_cast<size_t>(row)];
}

QString QueryTableModel::text(int row, int column) const
{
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
