#pragma once

#include <utility>

#include "managers/record_list.h"

// A product's related products: the rules behind the "Related Products" window and its
// picker.
namespace managers {

// A search: the caption chosen in the column box and the text typed.
struct RelatedSearch {
    QString column;
    QString text;
};

// Searches run from the third character on; one or two characters keep the rows.
bool searchRuns(const QString& text);

class RelatedProductsManager : public RecordList {
public:
    static inline const QString captionDesign = QStringLiteral("Related Products [item]");

    RelatedProductsManager(shell::Connection* connection, shell::Interaction& io);

    void setProductId(const QString& id) { m_productId = id; }
    const QString& productId() const { return m_productId; }
    QString caption() const;

    // The search-column box, in order, and the column of a caption (GetFName).
    static QList<std::pair<QString, QString>> searchColumns();
    static QString defaultSearchColumn() { return QStringLiteral("Terméknév"); }
    static QString GetFName(const QString& caption);

    void setSearch(const RelatedSearch& search) { m_search = search; }
    // Lists with the search; false (and nothing run) for one or two characters.
    bool refreshGrid() override;
    QString statusLine() const;

    bool deleteCurrent() override;
    bool deleteAll() override;

private:
    QString m_productId;
    RelatedSearch m_search{defaultSearchColumn(), {}};
};

// The picker of related products or accessories.
class RelatedProductPicker : public RecordList {
public:
    enum class Kind { Products, Accessories };

    RelatedProductPicker(shell::Connection* connection, shell::Interaction& io, Kind kind, QString productId);

    Kind kind() const { return m_kind; }
    QString caption() const;
    QString table() const;
    QString type() const { return m_kind == Kind::Products ? QStringLiteral("0") : QStringLiteral("1"); }
    // The search-column box (caption, column), "Sorszám" chosen at first.
    QList<std::pair<QString, QString>> searchColumns() const;
    void setSearch(const RelatedSearch& search) { m_search = search; }
    // Lists; product columns take the main grid's captions, widths and visibility.
    bool refreshGrid() override;

    // Whether the product already has the related id (also when the check failed).
    bool Exists(const QString& relatedId);
    // SELECT: the ids of the rows given (the current row when multiSelect is off), each
    // added when not related yet, with its generated Hungarian name. The number added;
    // nullopt when nothing was listed or selected (told).
    std::optional<int> select(const QList<int>& selectedRows, bool multiSelect);

private:
    void applyFieldCaptions();

    Kind m_kind;
    QString m_productId;
    RelatedSearch m_search{QStringLiteral("Sorszám"), {}};
};

} // namespace managers
