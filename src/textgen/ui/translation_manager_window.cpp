#include "textgen/ui/translation_manager_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/translation_record_dialog.h"

using namespace Qt::StringLiterals;

namespace textgen {

TranslationManagerWindow::TranslationManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                                   QWidget* parent)
    : QDialog(parent),
      m_connection(mainConnection.openWorkingConnection()),
      m_manager(std::make_unique<TranslationManager>(*m_connection, io)),
      m_languageBox(new QComboBox(this)),
      m_searchEdit(new QLineEdit(this)),
      m_fieldBox(new QComboBox(this)),
      m_grid(new QTableView(this)),
      m_newButton(new QPushButton(u"NEW"_s, this)),
      m_editButton(new QPushButton(u"EDIT"_s, this)),
      m_deleteButton(new QPushButton(u"DELETE"_s, this)),
      m_deleteAllButton(new QPushButton(u"DELETE ALL"_s, this)),
      m_okButton(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"TForm21"_s);
    setWindowTitle(u"Translation Manager"_s);
    m_languageBox->setObjectName(u"languageBox"_s);
    m_searchEdit->setObjectName(u"searchEdit"_s);
    m_fieldBox->setObjectName(u"fieldBox"_s);
    m_grid->setObjectName(u"grid"_s);
    m_newButton->setObjectName(u"newButton"_s);
    m_editButton->setObjectName(u"editButton"_s);
    m_deleteButton->setObjectName(u"deleteButton"_s);
    m_deleteAllButton->setObjectName(u"deleteAllButton"_s);
    m_okButton->setObjectName(u"okButton"_s);

    m_fieldBox->addItems(TranslationManager::fieldEntries());
    m_fieldBox->setCurrentText(TranslationManager::Filter{}.field);

    m_grid->setModel(&m_manager->model());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 50);
    m_grid->setColumnWidth(1, 300);
    m_grid->setColumnWidth(2, 50);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"Language:"_s, this));
    filterRow->addWidget(m_languageBox);
    filterRow->addWidget(new QLabel(u"Search:"_s, this));
    filterRow->addWidget(m_searchEdit, 1);
    filterRow->addWidget(m_fieldBox);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_newButton, m_editButton, m_deleteButton, m_deleteAllButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    if (!m_connection->isConnected()) {
        io.message(u"Can't establish connection with DB server. Try again later."_s);
        m_connection->close();
        for (QWidget* w : std::initializer_list<QWidget*>{m_languageBox, m_searchEdit, m_fieldBox, m_grid,
                                                          m_newButton, m_editButton, m_deleteButton,
                                                          m_deleteAllButton})
            w->setEnabled(false);
        m_languageBox->addItem(TranslationManager::allLanguages);
        return;
    }

    connect(m_languageBox, &QComboBox::currentTextChanged, this, &TranslationManagerWindow::filterChanged);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &TranslationManagerWindow::filterChanged);
    connect(m_fieldBox, &QComboBox::currentTextChanged, this, &TranslationManagerWindow::filterChanged);
    connect(m_newButton, &QPushButton::clicked, this, &TranslationManagerWindow::newRecord);
    connect(m_editButton, &QPushButton::clicked, this, &TranslationManagerWindow::editRecord);
    connect(m_deleteButton, &QPushButton::clicked, this, &TranslationManagerWindow::deleteRecord);
    connect(m_deleteAllButton, &QPushButton::clicked, this, &TranslationManagerWindow::deleteAll);
    connect(m_grid, &QTableView::doubleClicked, this, &TranslationManagerWindow::editRecord);
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
        m_manager->setCurrentRow(rows.isEmpty() ? -1 : rows.first().row());
    });

    m_manager->loadLanguages();
    m_manager->search();
    showManagerState();
}

TranslationManagerWindow::~TranslationManagerWindow()
{
    // The grid's model belongs to the manager: detach it before either goes.
    m_grid->setModel(nullptr);
}

bool TranslationManagerWindow::isConnected() const
{
    return m_connection->isConnected();
}

void TranslationManagerWindow::showManagerState()
{
    {
        const QSignalBlocker blocker(m_languageBox);
        m_languageBox->clear();
        m_languageBox->addItems(m_manager->languageEntries());
        m_languageBox->setCurrentText(m_manager->filter().language);
    }
    const int row = m_manager->currentRow();
    const QSignalBlocker blocker(m_grid->selectionModel());
    if (row >= 0)
        m_grid->selectionModel()->setCurrentIndex(m_manager->model().index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_grid->selectionModel()->clear();
}

void TranslationManagerWindow::filterChanged()
{
    m_manager->setFilter({m_languageBox->currentText(), m_searchEdit->text(), m_fieldBox->currentText()});
    search();
}

void TranslationManagerWindow::search()
{
    m_manager->search();
    showManagerState();
}

std::optional<TranslationRow> TranslationManagerWindow::askRecord(const TranslationRow& initial,
                                                                  const QStringList& languages, bool editing)
{
    return TranslationRecordDialog::edit(this, initial, languages, editing);
}

void TranslationManagerWindow::newRecord()
{
    m_manager->newRecord([this](const TranslationRow& r, const QStringList& l, bool e) { return askRecord(r, l, e); });
    showManagerState();
}

void TranslationManagerWindow::editRecord()
{
    m_manager->editRecord([this](const TranslationRow& r, const QStringList& l, bool e) { return askRecord(r, l, e); });
    showManagerState();
}

void TranslationManagerWindow::deleteRecord()
{
    m_manager->deleteRecord();
    showManagerState();
}

void TranslationManagerWindow::deleteAll()
{
    m_manager->deleteAll();
    showManagerState();
}

} // namespace textgen
