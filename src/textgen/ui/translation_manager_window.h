#pragma once

#include <memory>

#include <QDialog>

#include "textgen/translation_manager.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace textgen {

// The Translation Manager: the dictionary with a filter row, NEW, EDIT, DELETE,
// DELETE ALL and OK, on a connection of its own.
class TranslationManagerWindow : public QDialog {
    Q_OBJECT
public:
    TranslationManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                             QWidget* parent = nullptr);
    ~TranslationManagerWindow() override;

    // False when the window's own connection could not be opened (the user was told).
    bool isConnected() const;

    TranslationManager& manager() { return *m_manager; }
    QComboBox* languageBox() const { return m_languageBox; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    QComboBox* fieldBox() const { return m_fieldBox; }
    QTableView* grid() const { return m_grid; }
    QPushButton* newButton() const { return m_newButton; }
    QPushButton* editButton() const { return m_editButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* deleteAllButton() const { return m_deleteAllButton; }
    QPushButton* okButton() const { return m_okButton; }

public:
    void search();
    void newRecord();
    void editRecord();
    void deleteRecord();
    void deleteAll();

private:
    void filterChanged();
    void showManagerState();
    std::optional<TranslationRow> askRecord(const TranslationRow& initial, const QStringList& languages,
                                            bool editing);

    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<TranslationManager> m_manager;
    QComboBox* m_languageBox;
    QLineEdit* m_searchEdit;
    QComboBox* m_fieldBox;
    QTableView* m_grid;
    QPushButton* m_newButton;
    QPushButton* m_editButton;
    QPushButton* m_deleteButton;
    QPushButton* m_deleteAllButton;
    QPushButton* m_okButton;
};

} // namespace textgen
