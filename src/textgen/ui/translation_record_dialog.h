#pragma once

#include <optional>

#include <QDialog>

#include "textgen/translation_manager.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace textgen {

// The Translation Manager's record dialog: id, phrase, language and translation.
// When editing, phrase and language are fixed.
class TranslationRecordDialog : public QDialog {
    Q_OBJECT
public:
    TranslationRecordDialog(const TranslationRow& initial, const QStringList& languages, bool editing,
                            QWidget* parent = nullptr);

    TranslationRow row() const;

    // Shows the dialog modally; nullopt when it was cancelled.
    static std::optional<TranslationRow> edit(QWidget* parent, const TranslationRow& initial,
                                              const QStringList& languages, bool editing);

    QLabel* idLabel() const { return m_idLabel; }
    QPlainTextEdit* phraseEdit() const { return m_phraseEdit; }
    QComboBox* languageBox() const { return m_languageBox; }
    QPlainTextEdit* translationEdit() const { return m_translationEdit; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

private:
    QLabel* m_idLabel;
    QPlainTextEdit* m_phraseEdit;
    QComboBox* m_languageBox;
    QPlainTextEdit* m_translationEdit;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
};

} // namespace textgen
