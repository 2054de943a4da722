/*
 * Declares the blog or custom field assignment dialog. It owns its working connection and its
 * ProductAssignments through unique_ptrs, and its two grids display lists held inside that model,
 * which is why the destructor is declared.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/product_assignments.h"

class QComboBox;
class QTableView;

namespace managers {

// The blog posts or custom fields one product carries, with the site's definitions to
// add from.
class ProductAssignmentsWindow : public QDialog {
    Q_OBJECT
public:
    ProductAssignmentsWindow(shell::Connection& main, shell::Interaction& io, ProductAssignments::Kind kind,
                             const QString& productId, QWidget* parent = nullptr);
    // Unbinds both grids from the model before the model is destroyed.
    ~ProductAssignmentsWindow() override;

    ProductAssignments& assignments() { return *m_assignments; }
    QComboBox* siteBox() const { return m_siteBox; }
    QTableView* assignedGrid() const { return m_assignedGrid; }
    QTableView* availableGrid() const { return m_availableGrid; }

    void assignSelected();
    void removeCurrent();

private:
    // Reloads the model and redraws both grids; it is unrelated to displaying the window.
    void show();

    // Declared first, so it is built before and destroyed after m_assignments, which is created
    // from it.
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<ProductAssignments> m_assignments;
    QComboBox* m_siteBox;
    QTableView* m_assignedGrid;
    QTableView* m_availableGrid;
};

} // namespace managers
