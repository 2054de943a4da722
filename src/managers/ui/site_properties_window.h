/*
 * Declares two dialogs for a product's site-specific properties. SitePropertiesWindow lists them
 * through a SitePropertiesManager with a site filter and overrides the manager window's new and
 * edit actions. SitePropertyEditor edits one property using a site choice, a text box and a
 * counter label.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/site_properties.h"
#include "textgen/ui/manager_window.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace managers {

// "Record Details [add|edit]": one site-specific property.
class SitePropertyEditor : public QDialog {
    Q_OBJECT
public:
    SitePropertyEditor(shell::Connection& main, shell::Interaction& io, const QString& caption,
                       const QStringList& sites, const SiteProperty& property, QWidget* parent = nullptr);

    QComboBox* siteBox() const { return m_siteBox; }
    QPlainTextEdit* textEdit() const { return m_text; }
    QLabel* counter() const { return m_counter; }
    void addSite();
    void save();

private:
    // Held by reference: the connection and interaction passed in must outlive the dialog.
    shell::Connection& m_main;
    shell::Interaction& m_io;
    // Held by value, so the editor works on its own copy of the property it was given.
    SiteProperty m_property;
    QComboBox* m_siteBox;
    QPlainTextEdit* m_text;
    QLabel* m_counter;
};

// "Assign Extra SiteSpecific Property": a product's site-specific properties.
class SitePropertiesWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    SitePropertiesWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                         QWidget* parent = nullptr);

    SitePropertiesManager& manager() { return *m_manager; }
    QComboBox* siteFilter() const { return m_siteFilter; }

    void newRecord() override;
    void editRecord() override;

private:
    SitePropertiesManager* m_manager;
    QComboBox* m_siteFilter;
};

} // namespace managers
