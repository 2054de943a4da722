/*
 * Declares the record dialog: edit() is its one-call entry, and the accessors expose its boxes and
 * buttons.
 */
#pragma once

#include <optional>

#include <QDialog>

#include "tools/exclusion_manager.h"

class QComboBox;
class QPushButton;

namespace tools {

// The Exclusion Manager's record dialog: warehouse, site and manufacturer.
class ExclusionRecordDialog : public QDialog {
    Q_OBJECT
public:
    ExclusionRecordDialog(const ExclusionRecord& initial, const ExclusionChoices& choices, bool editing,
                          QWidget* parent = nullptr);

    // Reads the three boxes' current texts; a box with no selection gives an empty field.
    ExclusionRecord record() const;

    // Shows the dialog modally; nullopt when it was closed without saving.
    static std::optional<ExclusionRecord> edit(QWidget* parent, const ExclusionRecord& initial,
                                               const ExclusionChoices& choices, bool editing);

    // The dialog is the Qt parent of these widgets and owns them; callers get pointers only.
    QComboBox* warehouseBox() const { return m_warehouseBox; }
    QComboBox* siteBox() const { return m_siteBox; }
    QComboBox* manufacturerBox() const { return m_manufacturerBox; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* closeButton() const { return m_closeButton; }

private:
    QComboBox* m_warehouseBox;
    QComboBox* m_siteBox;
    QComboBox* m_manufacturerBox;
    QPushButton* m_saveButton;
    QPushButton* m_closeButton;
};

} // namespace tools
