#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

namespace shell {
class Connection;
class Query;
}

namespace model {

// A read-only grid model on one SELECT. The result stays with the client library and
// rows are turned into texts only when first asked for, so a listing of every product
// shows at once and scrolls without copying the whole result.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);
    ~QueryTableModel() override;

    // Runs the statement; on failure the rows stay as they were and errorText() says why.
    bool run(shell::Connection& connection, const QString& sql);
    // Runs the current statement again.
    bool refresh(shell::Connection& connection);
    QString statement() const { return m_sql; }
    QString errorText() const { return m_error; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const { return static_cast<int>(m_fields.indexOf(name)); }
    QString text(int row, int column) const;
    QString text(int row, const QString& field) const;

    // Columns shown as read-only check boxes; their texts read "True" / "False".
    void setFlagColumns(const QStringList& fields) { m_flagFields = fields; }
    bool isFlagColumn(int column) const { return m_flagColumns.contains(column); }
    // Titles by column position; missing ones show the field name.
    void setTitles(const QStringList& titles);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // Title of a column for headerData; the default uses setTitles().
    virtual QString title(int column) const;

private:
    const QStringList* rowTexts(int row) const;

    std::unique_ptr<shell::Query> m_query;
    QString m_sql;
    QString m_error;
    QStringList m_fields;
    QStringList m_flagFields;
    QList<int> m_flagColumns;
    QStringList m_titles;
    int m_rowCount = 0;
    mutable std::vector<QStringList> m_rows; // rows converted so far, in order
};

} // namespace model
