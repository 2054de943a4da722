#pragma once

#include <memory>

#include <QDialog>
#include <QHash>
#include <QStringList>

#include "categories/category_inference.h"
#include "categories/category_tree.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace categories {

// The Category Manager: the whole category hierarchy to edit, and, when opened for a
// product, the product's categories to assign and remove. Works on a connection of
// its own; both trees show what the database holds.
class CategoryManagerWindow : public QDialog {
    Q_OBJECT
public:
    // Hierarchy mode: only the category tree.
    CategoryManagerWindow(shell::Connection& mainConnection, shell::Interaction& io, QWidget* parent = nullptr);
    // Product mode: the product's categories above the category tree. manufacturers are
    // the names taken out of the series names in the "Alkategória:" box.
    CategoryManagerWindow(shell::Connection& mainConnection, shell::Interaction& io, const QString& productId,
                          const CatInfo& info, const QStringList& manufacturers, QWidget* parent = nullptr);
    ~CategoryManagerWindow() override;

    // Opens the window modally for a product (the record window's categories button).
    static void editProductCategories(shell::Connection& mainConnection, shell::Interaction& io,
                                      const QString& productId, const CatInfo& info,
                                      const QStringList& manufacturers, QWidget* parent);

    // False when the window's own connection could not be opened (the user was told).
    bool isConnected() const;
    bool isProductMode() const { return !m_productId.isEmpty(); }

    const CategoryTree& categoryTree() const { return m_categories; }
    const CategoryTree& assignedTree() const { return m_assigned; }
    QTreeWidget* categoryView() const { return m_categoryView; }
    QTreeWidget* assignedView() const { return m_assignedView; }
    // Selects the first node with this text at this level; false when there is none.
    bool selectCategory(const QString& name, int level);
    bool selectAssigned(const QString& name, int level);

    void assign();
    void addItem();
    void addChildItem();
    void editItem();
    void deleteItem();
    void deleteAssigned();
    void deleteAll();
    void inferCategories();
    void showCatInfo();
    void quickSearch(const QString& text);
    void refreshStatus();

private:
    void build();
    void openConnection();
    void loadCategoryTree();
    void loadAssignedTree();
    void reloadAssignedTree();
    bool load(CategoryTree& tree, int mode);
    void fillSeriesBox(const QStringList& manufacturers);
    // Rebuilds a view from its tree, keeping what was open and selecting `select`.
    void showTree(QTreeWidget* view, const CategoryTree& tree, CategoryTree::NodeId select, bool expandAll);
    CategoryTree::NodeId selected(QTreeWidget* view) const;
    QTreeWidgetItem* itemOf(QTreeWidget* view, CategoryTree::NodeId node) const;
    void showCategories(CategoryTree::NodeId select) { showTree(m_categoryView, m_categories, select, false); }
    void showAssigned(CategoryTree::NodeId select) { showTree(m_assignedView, m_assigned, select, true); }

    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    QString m_productId; // empty in hierarchy mode
    CatInfo m_info;
    CategoryTree m_categories;
    CategoryTree m_assigned;

    QLabel* m_headerLabel = nullptr;
    QGroupBox* m_assignedPane = nullptr;
    QTreeWidget* m_assignedView = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_deleteAllButton = nullptr;
    QGroupBox* m_categoryPane = nullptr;
    QTreeWidget* m_categoryView = nullptr;
    QPushButton* m_assignButton = nullptr;
    QPushButton* m_addItemButton = nullptr;
    QPushButton* m_addChildButton = nullptr;
    QPushButton* m_editItemButton = nullptr;
    QPushButton* m_deleteItemButton = nullptr;
    QLineEdit* m_quickSearchEdit = nullptr;
    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeBox = nullptr;
    QLabel* m_seriesLabel = nullptr;
    QComboBox* m_seriesBox = nullptr;
    QPushButton* m_inferButton = nullptr;
    QPushButton* m_infoButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_allCountPanel = nullptr;
    QLabel* m_assignedCountPanel = nullptr;
    QTimer* m_statusTimer = nullptr;
    QHash<CategoryTree::NodeId, QTreeWidgetItem*> m_categoryItems;
    QHash<CategoryTree::NodeId, QTreeWidgetItem*> m_assignedItems;
};

} // namespace categories
