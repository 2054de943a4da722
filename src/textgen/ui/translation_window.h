#pragma once

#include <memory>

#include <QDialog>

class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace textgen {

// The translations of one phrase, one language at a time, on a connection of its own.
// Opened from the record window's "Fordítás" buttons for the text of the box beside
// them; fieldName ("kulonlegessegek", ...) goes into the caption.
class TranslationWindow : public QDialog {
    Q_OBJECT
public:
    TranslationWindow(const shell::Connection& mainConnection, shell::Interaction& io, const QString& fieldName,
                      const QString& phrase, QWidget* parent = nullptr);
    ~TranslationWindow() override;

    // False when the window's own connection could not be opened (the user was told).
    bool isConnected() const;

    QPlainTextEdit* phraseView() const { return m_phraseView; }
    QComboBox* languageBox() const { return m_languageBox; }
    QPlainTextEdit* translationEdit() const { return m_translationEdit; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* okButton() const { return m_okButton; }

public:
    // Fills the language box and selects its first entry.
    void addLanguagesThenClick();
    void save();

private:
    void loadTranslation();

    std::unique_ptr<shell::Connection> m_connection;
    shell::Interaction& m_io;
    QString m_phrase;
    QPlainTextEdit* m_phraseView;
    QComboBox* m_languageBox;
    QPlainTextEdit* m_translationEdit;
    QPushButton* m_saveButton;
    QPushButton* m_okButton;
};

// Sets a record-window "Fordítás" button's caption from the number of dictionary rows
// of the phrase in the box beside it.
void CheckTranslation(shell::Connection& connection, shell::Interaction& io, QAbstractButton& button,
                      const QComboBox& box);

} // namespace textgen
