#include "productlist/product_table_model.h"

#include <QSqlRecord>

#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace productlist {

RowStyle rowStyle(bool selected, bool published, bool inStock)
{
    if (selected)
        return published ? RowStyle::SelectedPublished : RowStyle::Selected;
    if (inStock)
        return RowStyle::InStock;
    if (!published)
        return RowStyle::Unpublished;
    return RowStyle::Normal;
}

bool publishedFromText(const QString& text)
{
    return text.contains(u"true"_s, Qt::CaseInsensitive);
}

ProductTableModel::ProductTableModel(QObject* parent) : QAbstractTableModel(parent) {}

ProductTableModel::~ProductTableModel() = default;

bool ProductTableModel::run(shell::Connection& connection, const QString& sql)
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
        if (record.fieldName(i) == u"published"_s || record.fieldName(i) == u"special"_s)
            m_flagColumns.append(i);
    }
    m_publishedColumn = m_fields.indexOf(u"published"_s);
    m_idColumn = m_fields.indexOf(u"id"_s);
    m_rows.reserve(static_cast<size_t>(std::min(m_rowCount, 4096)));
    endResetModel();
    return true;
}

bool ProductTableModel::refresh(shell::Connection& connection)
{
    return run(connection, m_sql);
}

const QStringList* ProductTableModel::rowTexts(int row) const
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
            if (m_flagColumns.contains(c))
                texts.append(v.isNull() ? QString() : (v.toInt() != 0 ? u"True"_s : u"False"_s));
            else
                texts.append(v.isNull() ? QString() : v.toString());
        }
        m_rows.push_back(std::move(texts));
    }
    return &m_rows[static_cast<size_t>(row)];
}

QString ProductTableModel::text(int row, int column) const
{
    const QStringList* texts = rowTexts(row);
    return texts && column >= 0 && column < texts->size() ? texts->at(column) : QString();
}

QString ProductTableModel::text(int row, const QString& field) const
{
    return text(row, m_fields.indexOf(field));
}

void ProductTableModel::setCaptions(const QList<FieldCaption>* captions)
{
    m_captions = captions;
    if (!m_fields.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, static_cast<int>(m_fields.size()) - 1);
}

void ProductTableModel::setStockList(const QSet<QString>* stock)
{
    m_stock = stock;
}

bool ProductTableModel::isInStock(int row) const
{
    return m_stock && m_idColumn >= 0 && m_stock->contains(text(row, m_idColumn));
}

bool ProductTableModel::isPublished(int row) const
{
    return publishedFromText(text(row, m_publishedColumn));
}

int ProductTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int ProductTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const bool flag = m_flagColumns.contains(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return flag ? QVariant() : QVariant(text(index.row(), index.column()));
    case Qt::CheckStateRole:
        if (!flag)
            return {};
        return publishedFromText(text(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
    case PublishedRole:
        return isPublished(index.row());
    case InStockRole:
        return isInStock(index.row());
    case IdRole:
        return text(index.row(), m_idColumn);
    default:
        return {};
    }
}

QVariant ProductTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_fields.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (m_captions) {
        for (const FieldCaption& c : *m_captions) {
            if (c.fieldname == m_fields.at(section))
                return c.caption;
        }
    }
    return m_fields.at(section);
}

Qt::ItemFlags ProductTableModel::flags(const QModelIndex& index) const
{
    // Read-only cells; the check boxes only show the flags.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace productlist
