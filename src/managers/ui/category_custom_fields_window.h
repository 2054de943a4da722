/*
 * Declares the category-to-custom-field assignment dialog. It owns its connection and its
 * CategoryCustomFields model, and it holds the CategoryTree loaded at construction. The widget
 * accessors and the public choose and assign methods let callers drive it without clicks.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "categories/category_tree.h"
#include "managers/category_custom_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace managers {

// "Assign Custom Fields to categories": the laptop categories beside a site's custom-field
// definitions; ASSIGN gives the chosen definition to every product of the chosen category.
class CategoryCustomFieldsWindow : public QDialog {
    Q_OBJECT
public:
    CategoryCustomFieldsWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent = nullptr);
    // Clears the grid's model before the members are destroyed.
    ~CategoryCustomFieldsWindow() override;

    CategoryCustomFields& assignment() { return *m_assignment; }
    QTreeWidget* tree() const { return m_tree; }
    QLineEdit* treeSearch() const { return m_treeSearch; }
    QTableView* grid() const { return m_grid; }
    QComboBox* siteBox() const { return m_siteBox; }
    QLabel* categoryLabel() const { return m_categoryLabel; }
    QLabel* fieldLabel() const { return m_fieldLabel; }

    void chooseCategory();
    void chooseField();
    // When remove is true the chosen assignment is deleted instead of added.
    void assign(bool remove);

private:
    void refresh();

    shell::Interaction& m_io;
    // Must stay declared before m_assignment, which is constructed on it.
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<CategoryCustomFields> m_assignment;
    // Filled once in the constructor; the node ids stored in the tree items refer to it.
    categories::CategoryTree m_categories;
    QTreeWidget* m_tree;
    QLineEdit* m_treeSearch;
    QTableView* m_grid;
    QComboBox* m_siteBox;
    QLineEdit* m_search;
    QLabel* m_categoryLabel;
    QLabel* m_fieldLabel;
};

} // namespace managers
