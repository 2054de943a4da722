#pragma once

#include <memory>

#include <QDialog>

#include "tools/exclusion_manager.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace tools {

// The Exclusion Manager: the warehouse exclusions filtered by site and manufacturer,
// with NEW, EDIT, DELETE, DELETE ALL and CLOSE, on a connection of its own.
class ExclusionManagerWindow : public QDialog {
    Q_OBJECT
public:
    ExclusionManagerWindow(const shell::Connection& mainConnection, shell::Interaction& io,
                           QWidget* parent = nullptr);
    ~ExclusionManagerWindow() override;

    // False when the window's own connection could not be opened (the user was told).
    bool isConnected() const;

    ExclusionManager& manager() { return *m_manager; }
    QComboBox* siteBox() const { return m_siteBox; }
    QComboBox* manufacturerBox() const { return m_manufacturerBox; }
    QTableView* grid() const { return m_grid; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* deleteAllButton() const { return m_deleteAllButton; }
    QPushButton* closeButton() const { return m_closeButton; }

private:
    void filterChanged();
    void showCurrentRow();
    template <typename Action>
    void act(Action action);

    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<ExclusionManager> m_manager;
    QComboBox* m_siteBox;
    QComboBox* m_manufacturerBox;
    QTableView* m_grid;
    QPushButton* m_newButton;
    QPushButton* m_editButton;
    QPushButton* m_deleteButton;
    QPushButton* m_deleteAllButton;
    QPushButton* m_closeButton;
};

} // namespace tools
