#pragma once

#include "textgen/ui/manager_window.h"
#include "tools/exclusion_manager.h"

class QComboBox;
class QPushButton;

namespace tools {

// The Exclusion Manager: the warehouse exclusions filtered by site and manufacturer,
// with NEW, EDIT, DELETE, DELETE ALL and CLOSE, on a connection of its own.
class ExclusionManagerWindow : public textgen::ManagerWindow {
    Q_OBJECT
public:
    ExclusionManagerWindow(shell::Connection& mainConnection, shell::Interaction& io, QWidget* parent = nullptr);

    // False when the window's own connection could not be opened (the user was told).
    bool isConnected() const;

    ExclusionManager& manager() { return *m_manager; }
    QComboBox* siteBox() const { return m_siteBox; }
    QComboBox* manufacturerBox() const { return m_manufacturerBox; }
    QPushButton* newButton() const { return button(QStringLiteral("NEW")); }
    QPushButton* editButton() const { return button(QStringLiteral("EDIT")); }
    QPushButton* deleteButton() const { return button(QStringLiteral("DELETE")); }
    QPushButton* deleteAllButton() const { return button(QStringLiteral("DELETE ALL")); }
    QPushButton* closeButton() const { return button(QStringLiteral("CLOSE")); }

    void newRecord() override;
    void editRecord() override;

private:
    void filterChanged();
    std::optional<ExclusionRecord> askRecord(const ExclusionRecord& initial, const ExclusionChoices& choices,
                                             bool editing);

    ExclusionManager* m_manager;
    QComboBox* m_siteBox;
    QComboBox* m_manufacturerBox;
};

} // namespace tools
