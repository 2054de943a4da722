#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>

class QSqlRecord;

namespace shell {
class Connection;
class Query;
class StreamingQuery;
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

    // For listings of a table's rows ("SELECT * FROM table ..."): only the keys (a whole
    // number column) are read in the result's order when the statement runs; the rows
    // themselves are fetched by key in pages of `pageRows` as they are asked for, and at
    // most `cachedRows` of them are kept. Other statements keep the whole result.
    void setWindowed(const QString& keyField, int pageRows, int cachedRows);
    // The listed keys in order, when the listing is windowed.
    const std::vector<qint64>& keys() const { return m_keys; }
    int cachedRowCount() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    // Title of a column for headerData; the default uses setTitles().
    virtual QString title(int column) const;

private:
    struct Page {
        std::vector<QStringList> rows;
        quint64 used = 0;
    };

    bool runWindowed(shell::Connection& connection, const QString& sql, const QString& table,
                     const QString& rest);
    void adoptFields(const QSqlRecord& record);
    QStringList rowFromQuery(shell::Query& query) const;
    QStringList rowFromStream(const shell::StreamingQuery& query) const;
    const QStringList* rowTexts(int row) const;
    const QStringList* windowedRowTexts(int row) const;
    bool fetchPage(int page) const;

    std::unique_ptr<shell::Query> m_query;
    QString m_sql;
    QString m_error;
    QStringList m_fields;
    QStringList m_flagFields;
    QList<int> m_flagColumns;
    QStringList m_titles;
    int m_rowCount = 0;
    mutable std::vector<QStringList> m_rows; // rows converted so far, in order

    // Windowed listings
    QString m_keyField;
    int m_pageRows = 0;
    int m_cachedRows = 0;
    bool m_windowed = false; // the present result is windowed
    shell::Connection* m_connection = nullptr;
    QString m_table;
    std::vector<qint64> m_keys;
    int m_keyColumn = -1;
    mutable QHash<int, Page> m_pages;
    mutable QSet<int> m_failedPages; // not asked again until the next run
    mutable quint64 m_clock = 0;
};

} // namespace model
