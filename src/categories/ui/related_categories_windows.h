#pragma once

#include <memory>

#include <QDialog>

#include "categories/category_reader.h"
#include "categories/category_tree.h"

class QLineEdit;
class QTableView;
class QToolButton;

namespace model {
class QueryTableModel;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace categories {

class CategoryCheckTree;

// A product's related categories (opened from the record window). The product id is
// carried in the caption, "Related Categories [id]", and read back from it.
class RelatedCategoriesWindow : public QDialog {
    Q_OBJECT
public:
    RelatedCategoriesWindow(shell::Connection& mainConnection, shell::Interaction& io, const QString& productId,
                            QWidget* parent = nullptr);
    ~RelatedCategoriesWindow() override;

    // Opens the window modally for the product.
    static void editRelatedCategories(shell::Connection& mainConnection, shell::Interaction& io,
                                      const QString& productId, QWidget* parent);

    bool isConnected() const;
    QTableView* grid() const { return m_grid; }
    model::QueryTableModel* model() const { return m_model; }
    QToolButton* newButton() const { return m_newButton; }
    QString productId() const;

    void refresh();
    // NEW's two entries: the laptop tree or the accessory tree in the picker.
    void addCategories(Table table);
    void deleteCurrent();
    void deleteAll();

private:
    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    model::QueryTableModel* m_model;
    QTableView* m_grid;
    QToolButton* m_newButton;
};

// The category picker: the caption says for which product and which tree.
class RelatedCategoryPicker : public QDialog {
    Q_OBJECT
public:
    RelatedCategoryPicker(shell::Connection& connection, shell::Interaction& io, const QString& productId,
                          Table table, QWidget* parent = nullptr);

    CategoryCheckTree* tree() const { return m_tree; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    const CategoryTree& categories() const { return m_categories; }

    void select();

private:
    shell::Connection& m_connection;
    shell::Interaction& m_io;
    CategoryTree m_categories;
    CategoryCheckTree* m_tree;
    QLineEdit* m_searchEdit;
};

} // namespace categories
