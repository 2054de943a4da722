/*
 * Declares the characteristic editor dialog and the product characteristics window. The editor
 * exposes its widgets and keeps the GREEN and RED radios tied to the need-image flag through a
 * private slot. The window is bound to a product id and opens the editor from newRecord and
 * editRecord.
 */
#pragma once

#include <memory>

#include <QDialog>

#include "managers/characteristics.h"
#include "textgen/ui/manager_window.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QPushButton;
class QTableView;

namespace managers {

// "Record Details": one characteristic.
class CharacteristicEditor : public QDialog {
    Q_OBJECT
public:
    // The key of characteristic decides whether the save button reads ADD or SAVE.
    CharacteristicEditor(shell::Connection& main, shell::Interaction& io, const Characteristic& characteristic,
                         QWidget* parent = nullptr);

    QComboBox* siteBox() const { return m_siteBox; }
    QCheckBox* needImageCheck() const { return m_needImage; }
    QRadioButton* greenRadio() const { return m_green; }
    QRadioButton* redRadio() const { return m_red; }
    QComboBox* titleBox() const { return m_title; }
    QComboBox* valueBox() const { return m_value; }
    void save();

private:
    // Enables or disables both radios and makes sure one is checked when on is true.
    void needImageToggled(bool on);

    shell::Connection& m_main;
    shell::Interaction& m_io;
    // A copy of the record the dialog opened with; save overwrites only the edited fields.
    Characteristic m_characteristic;
    QComboBox* m_siteBox;
    QCheckBox* m_needImage;
    QRadioButton* m_green;
    QRadioButton* m_red;
    QComboBox* m_title;
    QComboBox* m_value;
};

// "Jellemzők": a product's characteristics.
class CharacteristicsWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    CharacteristicsWindow(shell::Connection& main, shell::Interaction& io, const QString& productId,
                          QWidget* parent = nullptr);

    CharacteristicsManager& manager() { return *m_manager; }

    void newRecord() override;
    void editRecord() override;

private:
    // Set from the pointer that adopt returns in the constructor; this class never deletes it.
    CharacteristicsManager* m_manager;
};

} // namespace managers
