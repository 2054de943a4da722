#pragma once

#include <QList>
#include <QSet>

#include "model/query_table_model.h"
#include "productlist/field_captions.h"
#include "model/value_lists.h"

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

// The product listing: captions from `fieldnames`, and what each row's colour
// depends on (published, in stock).
class ProductTableModel : public model::QueryTableModel {
    Q_OBJECT
public:
    static constexpr int listingPageRows = 100;
    static constexpr int listingCachedRows = 20000;

    enum Roles { PublishedRole = Qt::UserRole + 1, InStockRole, IdRole };

    explicit ProductTableModel(QObject* parent = nullptr);

    void setCaptions(const QList<FieldCaption>* captions);
    void setStockList(const model::ValueList* stock);
    bool isInStock(int row) const;
    bool isPublished(int row) const;

    QVariant data(const QModelIndex& index, int role) const override;

protected:
    QString title(int column) const override;

private:
    const QList<FieldCaption>* m_captions = nullptr;
    const model::ValueList* m_stock = nullptr;
};

} // namespace productlist
