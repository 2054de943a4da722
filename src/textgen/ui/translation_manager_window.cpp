/*
 * Puts the TranslationManager on screen: a language box, search text and field box above the
 * shared grid, and the manager's commands below it. Every change in a filter widget rebuilds the
 * manager's filter and lists again. After each listing or command, showList refills the language
 * box from the manager and restores the filter's language. When the window's own connection fails,
 * everything but OK is disabled and no listing runs.
 */
#include "textgen/ui/translation_manager_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/translation_record_dialog.h"

using namespace Qt::StringLiterals;

namespace textgen {

// adopt runs after the base has opened m_connection, and it creates the grid that layOut and
// grid() need below.
TranslationManagerWindow::TranslationManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                                   QWidget* parent)
    : ManagerWindow(mainConnection, io, parent),
      m_manager(adopt(std::make_unique<TranslationManager>(*m_connection, io))),
      m_languageBox(new QComboBox(this)),
      m_searchEdit(new QLineEdit(this)),
      m_fieldBox(new QComboBox(this))
{
    setObjectName(u"TForm21"_s);
    setWindowTitle(u"Translation Manager"_s);
    m_languageBox->setObjectName(u"languageBox"_s);
    m_searchEdit->setObjectName(u"searchEdit"_s);
    m_fieldBox->setObjectName(u"fieldBox"_s);

    m_fieldBox->addItems(TranslationManager::fieldEntries());
    m_fieldBox->setCurrentText(TranslationManager::Filter{}.field);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"Language:"_s, this));
    filterRow->addWidget(m_languageBox);
    filterRow->addWidget(new QLabel(u"Search:"_s, this));
    filterRow->addWidget(m_searchEdit, 1);
    filterRow->addWidget(m_fieldBox);
    layOut(filterRow, u"OK"_s);
    // Set once: a user's widths stay while the filter lists again.
    grid()->setColumnWidth(0, 50);
    grid()->setColumnWidth(1, 300);
    grid()->setColumnWidth(2, 50);
    resize(900, 600);

    if (!m_connection->isConnected()) {
        io.message(u"Can't establish connection with DB server. Try again later."_s);
        m_connection->close();
        // The buttons are found by caption, so this works only after layOut has made them.
        for (QWidget* w : std::initializer_list<QWidget*>{m_languageBox, m_searchEdit, m_fieldBox, grid(), newButton(),
                                                          editButton(), deleteButton(), deleteAllButton()})
            w->setEnabled(false);
        // The box gets "All" so it still shows the filter's default; returning before any signal
        // is connected means no listing is attempted.
        m_languageBox->addItem(TranslationManager::allLanguages);
        return;
    }

    connect(m_languageBox, &QComboBox::currentTextChanged, this, &TranslationManagerWindow::filterChanged);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &TranslationManagerWindow::filterChanged);
    connect(m_fieldBox, &QComboBox::currentTextChanged, this, &TranslationManagerWindow::filterChanged);
    // The row acted on is the selected one: with the selection cleared there is none.
    connect(grid()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = grid()->selectionModel()->selectedRows();
        m_manager->setCurrentRow(rows.isEmpty() ? -1 : rows.first().row());
    });

    // Languages are read before the first listing so that showList can fill the language box from
    // them.
    m_manager->loadLanguages();
    refresh();
}

bool TranslationManagerWindow::isConnected() const
{
    return m_connection->isConnected();
}

void TranslationManagerWindow::showList()
{
    {
        // Blocked so that clearing and refilling the box does not fire filterChanged and start
        // another listing; setCurrentText then puts back the filter's language, which
        // loadLanguages may have reset to "All".
        const QSignalBlocker blocker(m_languageBox);
        m_languageBox->clear();
        m_languageBox->addItems(m_manager->languageEntries());
        m_languageBox->setCurrentText(m_manager->filter().language);
    }
    ManagerWindow::showList();
}

void TranslationManagerWindow::filterChanged()
{
    // The widgets are read in Filter's field order: language, search text, field.
    m_manager->setFilter({m_languageBox->currentText(), m_searchEdit->text(), m_fieldBox->currentText()});
    refresh();
}

std::optional<TranslationRow> TranslationManagerWindow::askRecord(const TranslationRow& initial,
                                                                  const QStringList& languages, bool editing)
{
    return TranslationRecordDialog::edit(this, initial, languages, editing);
}

void TranslationManagerWindow::newRecord()
{
    m_manager->newRecord([this](const TranslationRow& r, const QStringList& l, bool e) { return askRecord(r, l, e); });
    // showList runs whatever the outcome, a cancelled dialog included, so the grid and language
    // box reflect the manager's state.
    showList();
}

void TranslationManagerWindow::editRecord()
{
    m_manager->editRecord([this](const TranslationRow& r, const QStringList& l, bool e) { return askRecord(r, l, e); });
    showList();
}

} // namespace textgen
