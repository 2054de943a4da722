#pragma once

#include <memory>

#include <QDialog>

#include "managers/related_products.h"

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

    RelatedProductPicker m_picker;
    QLineEdit* m_search;
    QComboBox* m_columnBox;
    QCheckBox* m_multiSelect;
    QTableView* m_grid;
};

// "Related Products [id]": a product's related products and accessories.
class RelatedProductsWindow : public QDialog {
    Q_OBJECT
public:
    RelatedProductsWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                          QWidget* parent = nullptr);
    ~RelatedProductsWindow() override;

    bool isConnected() const { return m_manager->isConnected(); }
    RelatedProductsManager& manager() { return *m_manager; }
    QLineEdit* searchEdit() const { return m_search; }
    QComboBox* columnBox() const { return m_columnBox; }
    QTableView* grid() const { return m_grid; }
    QLabel* statusLine() const { return m_status; }
    QPushButton* button(const QString& caption) const;

    void pick(RelatedProductPicker::Kind kind);
    void deleteRecord();
    void deleteAll();

private:
    void refresh();

    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<RelatedProductsManager> m_manager;
    QLineEdit* m_search;
    QComboBox* m_columnBox;
    QTableView* m_grid;
    QLabel* m_status;
};

} // namespace managers
