/*
 * Declares the custom-field editor dialog and the custom-fields list window. The editor holds a
 * copy of the field, the ItemValueLists model behind both list widgets, and a flag saying whether
 * the name may be used. Its public nameLeft, valueLeft, addItem and save methods are the handlers
 * for leaving the name and value fields, for ADD and for SAVE, so callers can invoke them
 * directly. The window overrides newRecord and editRecord to open the editor with the manager's
 * captions.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/custom_fields.h"
#include "textgen/ui/manager_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace managers {

// "Record detail [add|edit] (site)": one custom-field definition with its items and values.
class CustomFieldEditor : public QDialog {
    Q_OBJECT
public:
    // The caption becomes the window title and decides the mode: add when it contains "add".
    CustomFieldEditor(shell::Connection& main, shell::Interaction& io, const QString& caption,
                      const CustomField& field, QWidget* parent = nullptr);

    QLineEdit* titleEdit() const { return m_title; }
    QLineEdit* nameEdit() const { return m_name; }
    QLabel* tickLabel() const { return m_tick; }
    // True in edit mode; in add mode it is true only after nameLeft has found a non-empty name
    // available.
    bool nameFree() const { return m_nameFree; }
    QCheckBox* cartCheck() const { return m_cart; }
    QLineEdit* itemEdit() const { return m_item; }
    QLineEdit* valueEdit() const { return m_value; }
    QListWidget* itemList() const { return m_itemList; }
    QListWidget* valueList() const { return m_valueList; }
    // Returns the button with this caption, as found by textgen::findButton.
    QPushButton* button(const QString& caption) const;
    const ItemValueLists& lists() const { return m_lists; }

    void nameLeft();
    void valueLeft();
    void addItem();
    void save();

private:
    void showLists();
    // command is an ItemValueLists member that takes the interaction and returns whether the lists
    // changed.
    void apply(bool (ItemValueLists::*command)(shell::Interaction&));

    shell::Connection& m_main;
    shell::Interaction& m_io;
    CustomField m_field;
    // Holds the list contents and the selected row; the list widgets are rebuilt from it.
    ItemValueLists m_lists;
    // The constructor always sets this from the mode, replacing the default.
    bool m_nameFree = false;
    QLineEdit* m_title;
    QLineEdit* m_name;
    QLabel* m_tick;
    QCheckBox* m_cart;
    QLineEdit* m_item;
    QLineEdit* m_value;
    QListWidget* m_itemList;
    QListWidget* m_valueList;
};

// "Custom Fields": the definitions of a site.
class CustomFieldsWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    CustomFieldsWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent = nullptr);

    CustomFieldsManager& manager() { return *m_manager; }
    QComboBox* siteBox() const { return m_siteBox; }
    QLineEdit* searchEdit() const { return m_search; }

    void newRecord() override;
    void editRecord() override;

private:
    // Set from the pointer that adopt returns in the constructor; this class never deletes it.
    CustomFieldsManager* m_manager;
    QComboBox* m_siteBox;
    QLineEdit* m_search;
};

} // namespace managers
