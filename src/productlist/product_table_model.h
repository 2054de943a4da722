#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

#include "productlist/field_captions.h"

namespace shell {
class Connection;
class Query;
}

namespace productlist {

// How a row is drawn, in the order the rules are tested.
enum class RowStyle {
    SelectedPublished, // green / white / bold
    Selected,          // blue / white / bold
    InStock,           // yellow / black / bold
    Unpublished,       // red / white / italic
    Normal,
};

RowStyle rowStyle(bool selected, bool published, bool inStock);

// "published" as the grid reads it: its text contains "true", any case.
bool publishedFromText(const QString& text);

// The listing's rows. The statement's result stays with the client library; rows
// are turned into texts only when the view asks for them, so a listing of every
// product shows at once and scrolls without copying the whole result.
class ProductTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles { PublishedRole = Qt::UserRole + 1, InStockRole, IdRole };

    explicit ProductTableModel(QObject* parent = nullptr);
    ~ProductTableModel() override;

    // Runs the statement on the connection; on failure the rows stay as they were
    // and errorText() says why.
    bool run(shell::Connection& connection, const QString& sql);
    // Runs the current statement again.
    bool refresh(shell::Connection& connection);
    QString statement() const { return m_sql; }
    QString errorText() const { return m_error; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString& name) const { return m_fields.indexOf(name); }
    QString text(int row, int column) const;
    QString text(int row, const QString& field) const;

    void setCaptions(const QList<FieldCaption>* captions);
    void setStockList(const QSet<QString>* stock);
    bool isInStock(int row) const;
    bool isPublished(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const QStringList* rowTexts(int row) const;

    std::unique_ptr<shell::Query> m_query;
    QString m_sql;
    QString m_error;
    QStringList m_fields;
    QList<int> m_flagColumns;
    int m_rowCount = 0;
    mutable std::vector<QStringList> m_rows; // rows converted so far, in order
    int m_publishedColumn = -1;
    int m_idColumn = -1;
    const QList<FieldCaption>* m_captions = nullptr;
    const QSet<QString>* m_stock = nullptr;
};

} // namespace productlist
