#include "tools/ui/exclusion_manager_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "tools/ui/exclusion_record_dialog.h"

using namespace Qt::StringLiterals;

namespace tools {

ExclusionManagerWindow::ExclusionManagerWindow(const shell::Connection& mainConnection, shell::Interaction& io,
                                               QWidget* parent)
    : QDialog(parent),
      m_connection(mainConnection.openWorkingConnection()),
      m_manager(std::make_unique<ExclusionManager>(*m_connection, io)),
      m_siteBox(new QComboBox(this)),
      m_manufacturerBox(new QComboBox(this)),
      m_grid(new QTableView(this)),
      m_newButton(new QPushButton(u"NEW"_s, this)),
      m_editButton(new QPushButton(u"EDIT"_s, this)),
      m_deleteButton(new QPushButton(u"DELETE"_s, this)),
      m_deleteAllButton(new QPushButton(u"DELETE ALL"_s, this)),
      m_closeButton(new QPushButton(u"CLOSE"_s, this))
{
    setObjectName(u"TForm38"_s);
    setWindowTitle(u"Exclusion Manager : By Warehouse"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_manufacturerBox->setObjectName(u"manufacturerBox"_s);
    m_grid->setObjectName(u"grid"_s);
    m_newButton->setObjectName(u"newButton"_s);
    m_editButton->setObjectName(u"editButton"_s);
    m_deleteButton->setObjectName(u"deleteButton"_s);
    m_deleteAllButton->setObjectName(u"deleteAllButton"_s);
    m_closeButton->setObjectName(u"closeButton"_s);

    m_grid->setModel(&m_manager->model());
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < ExclusionListModel::captions().size(); ++column)
        m_grid->setColumnHidden(column, !ExclusionListModel::isVisibleColumn(column));

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"SITE:"_s, this));
    filterRow->addWidget(m_siteBox);
    filterRow->addWidget(new QLabel(u"Manufacturer:"_s, this));
    filterRow->addWidget(m_manufacturerBox, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_newButton, m_editButton, m_deleteButton, m_deleteAllButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(700, 480);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    m_siteBox->addItems(ExclusionManager::siteEntries());
    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to server"_s);
        m_manufacturerBox->addItem(ExclusionManager::all);
        return;
    }
    m_manager->loadManufacturers();
    m_manufacturerBox->addItems(m_manager->manufacturerEntries());
    m_manager->load();
    showCurrentRow();

    connect(m_siteBox, &QComboBox::currentTextChanged, this, &ExclusionManagerWindow::filterChanged);
    connect(m_manufacturerBox, &QComboBox::currentTextChanged, this, &ExclusionManagerWindow::filterChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_manager->setCurrentRow(current.isValid() ? current.row() : -1); });
    const auto editor = [this](const ExclusionRecord& initial, const ExclusionChoices& choices, bool editing) {
        return ExclusionRecordDialog::edit(this, initial, choices, editing);
    };
    connect(m_newButton, &QPushButton::clicked, this, [this, editor] { act([&] { m_manager->newRecord(editor); }); });
    connect(m_editButton, &QPushButton::clicked, this, [this, editor] { act([&] { m_manager->editRecord(editor); }); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { act([this] { m_manager->deleteRecord(); }); });
    connect(m_deleteAllButton, &QPushButton::clicked, this, [this] { act([this] { m_manager->deleteAll(); }); });
}

ExclusionManagerWindow::~ExclusionManagerWindow()
{
    // The grid's model belongs to the manager: detach it before either goes.
    m_grid->setModel(nullptr);
}

bool ExclusionManagerWindow::isConnected() const
{
    return m_connection->isConnected();
}

template <typename Action>
void ExclusionManagerWindow::act(Action action)
{
    action();
    showCurrentRow();
}

void ExclusionManagerWindow::filterChanged()
{
    m_manager->setFilter(m_siteBox->currentText(), m_manufacturerBox->currentText());
    m_manager->load();
    showCurrentRow();
}

void ExclusionManagerWindow::showCurrentRow()
{
    const int row = m_manager->currentRow();
    const QSignalBlocker blocker(m_grid->selectionModel());
    if (row >= 0)
        m_grid->selectionModel()->setCurrentIndex(m_manager->model().index(row, 2),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_grid->selectionModel()->clear();
}

} // namespace tools
