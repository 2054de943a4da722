/*
 * Shows one dictionary row for entry or change and returns what the user left in it. The widgets
 * are filled from the initial row, row() reads them back, and edit() wraps construction, a modal
 * exec and that read into one call.
 */
#include "textgen/ui/translation_record_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace textgen {

TranslationRecordDialog::TranslationRecordDialog(const TranslationRow& initial, const QStringList& languages,
                                                 bool editing, QWidget* parent)
    : QDialog(parent),
      m_idLabel(new QLabel(initial.id, this)),
      m_phraseEdit(new QPlainTextEdit(initial.szocikk, this)),
      m_languageBox(new QComboBox(this)),
      m_translationEdit(new QPlainTextEdit(initial.forditas, this)),
      m_saveButton(new QPushButton(u"Save"_s, this)),
      m_cancelButton(new QPushButton(u"Cancel"_s, this))
{
    setObjectName(u"TForm22"_s);
    setWindowTitle(u"Record Details"_s);
    m_idLabel->setObjectName(u"idLabel"_s);
    m_phraseEdit->setObjectName(u"phraseEdit"_s);
    m_languageBox->setObjectName(u"languageBox"_s);
    m_translationEdit->setObjectName(u"translationEdit"_s);
    m_saveButton->setObjectName(u"saveButton"_s);
    m_cancelButton->setObjectName(u"cancelButton"_s);

    m_languageBox->addItems(languages);
    // indexOf gives -1 for a language not in the list and std::max turns that into 0, so with
    // languages "HU", "SK", "CZ" an initial "DE" selects "HU".
    m_languageBox->setCurrentIndex(std::max(0, int(languages.indexOf(initial.language))));
    // Disabled widgets keep their text, so row() still returns the original phrase and language
    // when editing.
    m_phraseEdit->setDisabled(editing);
    m_languageBox->setDisabled(editing);

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(u"ID:"_s, this));
    idRow->addWidget(m_idLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(idRow);
    layout->addWidget(new QLabel(u" Fordítandó szócikk: "_s, this));
    layout->addWidget(m_phraseEdit);
    layout->addWidget(new QLabel(u"Language:"_s, this));
    layout->addWidget(m_languageBox);
    layout->addWidget(new QLabel(u"Fordítás:"_s, this));
    layout->addWidget(m_translationEdit);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(m_saveButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TranslationRow TranslationRecordDialog::row() const
{
    // The id comes back from the label unchanged; the dialog offers no way to alter it.
    return {m_idLabel->text(), m_phraseEdit->toPlainText(), m_languageBox->currentText(),
            m_translationEdit->toPlainText()};
}

std::optional<TranslationRow> TranslationRecordDialog::edit(QWidget* parent, const TranslationRow& initial,
                                                            const QStringList& languages, bool editing)
{
    TranslationRecordDialog dialog(initial, languages, editing, parent);
    // Only Save accepts; Cancel or closing the window gives nullopt, and the dialog on the stack
    // is destroyed on return.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.row();
}

} // namespace textgen
