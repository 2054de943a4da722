/*
 * Declares the related product picker and the related products window. The picker holds its
 * RelatedProductPicker by value and its grid displays that object, so the destructor unbinds the
 * grid before the picker goes. The window keeps a pointer to its manager and overrides showList to
 * add the status line under the grid.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/related_products.h"
#include "textgen/ui/manager_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace managers {

// "Add Related Product …": picks products or accessories to relate.
class RelatedProductPickerWindow : public QDialog {
    Q_OBJECT
public:
    RelatedProductPickerWindow(shell::Connection& connection, shell::Interaction& io, RelatedProductPicker::Kind kind,
                               const QString& productId, QWidget* parent = nullptr);
    ~RelatedProductPickerWindow() override;

    RelatedProductPicker& picker() { return m_picker; }
    QLineEdit* searchEdit() const { return m_search; }
    QComboBox* columnBox() const { return m_columnBox; }
    QCheckBox* multiSelectCheck() const { return m_multiSelect; }
    QTableView* grid() const { return m_grid; }
    void select();

private:
    void refresh();

    // Declared before m_grid, which is bound to it in the constructor.
    RelatedProductPicker m_picker;
    QLineEdit* m_search;
    QComboBox* m_columnBox;
    QCheckBox* m_multiSelect;
    QTableView* m_grid;
};

// "Related Products [id]": a product's related products and accessories.
class RelatedProductsWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    RelatedProductsWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                          QWidget* parent = nullptr);

    // Asks the manager, whose connection is the one the constructor checked.
    bool isConnected() const { return m_manager->isConnected(); }
    RelatedProductsManager& manager() { return *m_manager; }
    QLineEdit* searchEdit() const { return m_search; }
    QComboBox* columnBox() const { return m_columnBox; }
    QLabel* statusLine() const { return m_status; }

    void pick(RelatedProductPicker::Kind kind);

protected:
    // Adds the status line after the base listing.
    void showList() override;

private:
    void search();

    RelatedProductsManager* m_manager;
    QLineEdit* m_search;
    QComboBox* m_columnBox;
    QLabel* m_status;
};

} // namespace managers
