/*
 * Supplies the product grid with what each row's look depends on. Each row's published flag is
 * read from its own text. Its in-stock state comes from whether its id is in a stock list the
 * model points to but does not own. Column titles come from a caption list looked up by field
 * name. Both lists are set from outside and can be swapped at any time.
 */
#include "productlist/product_table_model.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Selection outranks everything, and stock outranks publishing: for example, an unselected,
// unpublished row that is in stock gets InStock, not Unpublished.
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
    // "True" and "TRUE" both count as published; "1" does not.
    return text.contains(u"true"_s, Qt::CaseInsensitive);
}

ProductTableModel::ProductTableModel(QObject* parent) : model::QueryTableModel(parent)
{
    setFlagColumns({u"published"_s, u"special"_s});
    // A listing of every product keeps only its ids and the rows near the screen.
    setWindowed(u"id"_s, listingPageRows, listingCachedRows);
}

void ProductTableModel::setCaptions(const QList<FieldCaption>* captions)
{
    // Only the pointer is kept, so the caller keeps the list alive. It is stored before the titles
    // are announced because title() reads it.
    m_captions = captions;
    setTitles({}); // announces the new titles
}

void ProductTableModel::setStockList(const model::ValueList* stock)
{
    m_stock = stock;
}

bool ProductTableModel::isInStock(int row) const
{
    // With no stock list set, no row is in stock; ids are compared as text.
    return m_stock && m_stock->contains(text(row, u"id"_s));
}

bool ProductTableModel::isPublished(int row) const
{
    return publishedFromText(text(row, u"published"_s));
}

QString ProductTableModel::title(int column) const
{
    const QString field = fieldNames().at(column);
    if (m_captions) {
        // The first caption whose field name matches wins; a field with no caption keeps its own
        // name as its title.
        for (const FieldCaption& c : *m_captions) {
            if (c.fieldname == field)
                return c.caption;
        }
    }
    return field;
}

QVariant ProductTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The three custom roles are answered from the row's text, and every other role goes to the
    // base model.
    switch (role) {
    case PublishedRole:
        return isPublished(index.row());
    case InStockRole:
        return isInStock(index.row());
    case IdRole:
        return text(index.row(), u"id"_s);
    default:
        return model::QueryTableModel::data(index, role);
    }
}

} // namespace productlist
