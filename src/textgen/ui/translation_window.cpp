/*
 * Shows and saves the translation of one phrase, one language at a time, over its own working
 * connection. After construction the language box is filled and its first entry loaded. Each later
 * language change loads that language's newest translation into the edit box, and Save writes the
 * edit box for the current language. CheckTranslation sets a button caption from the current text
 * of a combo box.
 */
#include "textgen/ui/translation_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/dictionary.h"
#include "textgen/phrase_translation.h"

using namespace Qt::StringLiterals;

namespace textgen {

TranslationWindow::TranslationWindow(const shell::Connection& mainConnection, shell::Interaction& io,
                                     const QString& fieldName, const QString& phrase, QWidget* parent)
    : QDialog(parent),
      m_connection(mainConnection.openWorkingConnection()),
      m_io(io),
      m_phrase(phrase),
      m_phraseView(new QPlainTextEdit(phrase, this)),
      m_languageBox(new QComboBox(this)),
      m_translationEdit(new QPlainTextEdit(this)),
      m_saveButton(new QPushButton(u"Save"_s, this)),
      m_okButton(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"TForm12"_s);
    setWindowTitle(phraseWindowCaption(fieldName));
    m_phraseView->setObjectName(u"phraseView"_s);
    m_languageBox->setObjectName(u"languageBox"_s);
    m_translationEdit->setObjectName(u"translationEdit"_s);
    m_saveButton->setObjectName(u"saveButton"_s);
    m_okButton->setObjectName(u"okButton"_s);
    m_phraseView->setReadOnly(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Szócikk:"_s, this));
    layout->addWidget(m_phraseView);
    layout->addWidget(m_languageBox);
    layout->addWidget(m_translationEdit);
    layout->addLayout(buttons);
    resize(520, 420);

    // OK is connected before the connection check, so the window can still be closed when the
    // connection failed.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    if (!m_connection->isConnected()) {
        io.message(u"Can't establish connection with DB server. Try again later."_s);
        m_connection->close();
        m_languageBox->setEnabled(false);
        m_translationEdit->setEnabled(false);
        m_saveButton->setEnabled(false);
        return;
    }
    // These handlers are connected only when the connection works, so a failed window never loads
    // or saves.
    connect(m_languageBox, &QComboBox::currentTextChanged, this, &TranslationWindow::loadTranslation);
    connect(m_saveButton, &QPushButton::clicked, this, &TranslationWindow::save);
    addLanguagesThenClick();
}

TranslationWindow::~TranslationWindow() = default;

bool TranslationWindow::isConnected() const
{
    return m_connection->isConnected();
}

void TranslationWindow::addLanguagesThenClick()
{
    {
        // Blocked so that filling the box does not load a translation for each added entry; one
        // load follows explicitly.
        const QSignalBlocker blocker(m_languageBox);
        m_languageBox->clear();
        m_languageBox->addItems(phraseWindowLanguages(*m_connection, m_io));
        m_languageBox->setCurrentIndex(0);
    }
    loadTranslation();
}

void TranslationWindow::loadTranslation()
{
    // Switching language replaces the edit box text, so an unsaved translation for the previous
    // language is lost.
    m_translationEdit->setPlainText(newestTranslation(*m_connection, m_io, m_phrase, m_languageBox->currentText()));
}

void TranslationWindow::save()
{
    // Saving is done for m_phrase, the phrase given at construction, not for the view's text;
    // nothing is reloaded afterwards.
    savePhraseTranslation(*m_connection, m_io, m_phrase, m_languageBox->currentText(),
                          m_translationEdit->toPlainText());
}

void CheckTranslation(shell::Connection& connection, shell::Interaction& io, QAbstractButton& button,
                      const QComboBox& box)
{
    button.setText(translationButtonCaption(connection, io, box.currentText()));
}

} // namespace textgen
