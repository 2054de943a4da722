/*
 * Declares the module editor dialog and the modules manager window. Accessors expose their child
 * widgets and the manager so callers can read or drive them directly. ModuleEditor holds
 * references to the connection and the interaction, which must outlive it, plus its own copy of
 * the module being edited. ModulesWindow keeps a raw pointer to the manager it handed to its base
 * through adopt.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/modules_manager.h"
#include "textgen/ui/manager_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace managers {

// "Item Details [add|edit] (site)": one module.
class ModuleEditor : public QDialog {
    Q_OBJECT
public:
    ModuleEditor(shell::Connection& main, shell::Interaction& io, const QString& caption, const QStringList& positions,
                 const Module& module, QWidget* parent = nullptr);

    QComboBox* positionBox() const { return m_positionBox; }
    QLineEdit* titleEdit() const { return m_title; }
    QCheckBox* titleVisibleCheck() const { return m_titleVisible; }
    QPlainTextEdit* contentEdit() const { return m_content; }
    QLabel* counter() const { return m_counter; }
    void addPosition();
    void cleanContent();
    void save();

private:
    // Referenced, not owned: the connection and interaction must outlive the dialog.
    shell::Connection& m_main;
    shell::Interaction& m_io;
    // The record as it was opened; save overlays the widget values on a copy of it.
    Module m_module;
    QComboBox* m_positionBox;
    QLineEdit* m_title;
    QCheckBox* m_titleVisible;
    QPlainTextEdit* m_content;
    QLabel* m_counter;
};

// "Modules Manager [site]": the modules of a site, of one product or of all.
class ModulesWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    // productId empty: the whole catalogue (the main menu), otherwise locked to it.
    ModulesWindow(shell::Connection& main, shell::Interaction& io, const QString& productId = {},
                  QWidget* parent = nullptr);

    ModulesManager& manager() { return *m_manager; }
    QComboBox* productBox() const { return m_productBox; }
    QComboBox* positionBox() const { return m_positionBox; }
    QComboBox* siteBox() const { return m_siteBox; }
    QLineEdit* searchEdit() const { return m_search; }

    void newRecord() override;
    void editRecord() override;

private:
    void filterChanged();
    void siteChanged();

    // Pointer returned by adopt in the constructor; the manager itself was passed to the base.
    ModulesManager* m_manager;
    QComboBox* m_productBox;
    QComboBox* m_positionBox;
    QLineEdit* m_search;
    QComboBox* m_siteBox;
};

} // namespace managers
