#pragma once

#include <optional>

#include "textgen/translation_manager.h"
#include "textgen/ui/manager_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace textgen {

// The Translation Manager: the dictionary with a filter row, NEW, EDIT, DELETE,
// DELETE ALL and OK, on a connection of its own.
class TranslationManagerWindow : public ManagerWindow {
    Q_OBJECT
public:
    TranslationManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                             QWidget* parent = nullptr);

    // False when the window's own connection could not be opened (the user was told).
    bool isConnected() const;

    TranslationManager& manager() { return *m_manager; }
    QComboBox* languageBox() const { return m_languageBox; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    QComboBox* fieldBox() const { return m_fieldBox; }
    QPushButton* newButton() const { return button(QStringLiteral("NEW")); }
    QPushButton* editButton() const { return button(QStringLiteral("EDIT")); }
    QPushButton* deleteButton() const { return button(QStringLiteral("DELETE")); }
    QPushButton* deleteAllButton() const { return button(QStringLiteral("DELETE ALL")); }
    QPushButton* okButton() const { return button(QStringLiteral("OK")); }

    void newRecord() override;
    void editRecord() override;

protected:
    // The rows, and the languages of the filter as they are now.
    void showList() override;

private:
    void filterChanged();
    std::optional<TranslationRow> askRecord(const TranslationRow& initial, const QStringList& languages,
                                            bool editing);

    TranslationManager* m_manager;
    QComboBox* m_languageBox;
    QLineEdit* m_searchEdit;
    QComboBox* m_fieldBox;
};

} // namespace textgen
