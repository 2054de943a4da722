#pragma once

#include <memory>

#include <QDialog>

#include "categories/category_tree.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace model {
class QueryTableModel;
}
namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace categories {

class CategoryCheckTree;

// The Implication Manager: one row per implicated category with its triggers' names.
class ImplicationManagerWindow : public QDialog {
    Q_OBJECT
public:
    ImplicationManagerWindow(shell::Connection& mainConnection, shell::Interaction& io, QWidget* parent = nullptr);
    ~ImplicationManagerWindow() override;

    bool isConnected() const;
    QTableView* grid() const { return m_grid; }
    model::QueryTableModel* model() const { return m_model; }

    void refresh();
    void newImplication();
    void editImplication();
    void deleteImplication();

private:
    // The current row's implicated category id; empty without a current row.
    QString currentParentId() const;
    void openDetails(const QString& choice);

    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    model::QueryTableModel* m_model;
    QTableView* m_grid;
};

// The implication details: an implicated root and the check-box tree of its triggers.
class ImplicationDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // choice: "Select" or the implicated category as "name|id".
    ImplicationDetailsDialog(shell::Connection& connection, shell::Interaction& io, const QString& choice,
                             QWidget* parent = nullptr);

    QComboBox* implicatedBox() const { return m_implicatedBox; }
    CategoryCheckTree* triggerTree() const { return m_tree; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    const CategoryTree& categories() const { return m_categories; }

    void chooseImplicated(int index);
    void search(const QString& text);
    void save();

private:
    shell::Connection& m_connection;
    shell::Interaction& m_io;
    CategoryTree m_categories;
    QComboBox* m_implicatedBox;
    CategoryCheckTree* m_tree;
    QLineEdit* m_searchEdit;
};

} // namespace categories
