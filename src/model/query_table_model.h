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

class KeyStream;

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
    // number column) are read in the result's order, on a session and a thread of their
    // own; the rows themselves are fetched by key in pages of `pageRows` as they are
    // asked for, and at most `cachedRows` of them are kept. Other statements keep the
    // whole result.
    // run() returns once the keys are all read, or once a page of them has come and
    // 10 ms have passed; the rest are added as rows while they come. A new run stops the
    // reading of the last one, whose keys are never shown.
    void setWindowed(const QString& keyField, int pageRows, int cachedRows);
    // The listed keys in order, when the listing is windowed (so far, while listing()).
    const std::vector<qint64>& keys() const { return m_keys; }
    int cachedRowCount() const;
    // Keys of the present listing are still coming.
    bool listing() const { return m_stream != nullptr; }
    // Waits until the listing has at least count rows, or all of them (count < 0).
    void waitForRows(int count = -1);
    // Ends the reading of keys and of rows while the session is still there (before it
    // closes for good); the rows read so far stay.
    void stopListing();

Q_SIGNALS:
    // The keys stopped coming before the end of the listing (a lost session): the
    // rows listed so far stay.
    void listingCut(const QString& error);

public:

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
    // A row's texts from anything with isNull(c), flag(c) and text(c).
    template <typename Field>
    QStringList rowTextsFrom(const Field& field) const;
    QStringList rowFromQuery(shell::Query& query) const;
    const QStringList* rowTexts(int row) const;
    const QStringList* windowedRowTexts(int row) const;
    bool fetchPage(int page) const;
    void takeKeys();
    void retireStream();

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
    std::shared_ptr<KeyStream> m_stream;               // the present listing's, while keys come
    std::vector<std::shared_ptr<KeyStream>> m_retired; // stopped, reading the rest away
};

} // namespace model
