/*
 * Builds a filter row of site and manufacturer boxes above the list that ManagerWindow lays out,
 * and hands record work to an ExclusionManager that runs against m_connection. The constructor
 * fills the site box first. It then loads manufacturers and refreshes only when connected;
 * otherwise it reports the failure, offers just ExclusionManager::all and shows the list. A text
 * change in either box pushes both texts into the manager's filter and refreshes. NEW and EDIT
 * give the manager a callback that opens the record dialog, then show the list again.
 */
#include "tools/ui/exclusion_manager_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "tools/ui/exclusion_record_dialog.h"

using namespace Qt::StringLiterals;

namespace tools {

ExclusionManagerWindow::ExclusionManagerWindow(shell::Connection& mainConnection, shell::Interaction& io,
                                               QWidget* parent)
    : ManagerWindow(mainConnection, io, parent),
      m_manager(adopt(std::make_unique<ExclusionManager>(*m_connection, io))),
      m_siteBox(new QComboBox(this)),
      m_manufacturerBox(new QComboBox(this))
{
    setObjectName(u"TForm38"_s);
    setWindowTitle(u"Exclusion Manager : By Warehouse"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_manufacturerBox->setObjectName(u"manufacturerBox"_s);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"SITE:"_s, this));
    filterRow->addWidget(m_siteBox);
    filterRow->addWidget(new QLabel(u"Manufacturer:"_s, this));
    filterRow->addWidget(m_manufacturerBox, 1);
    layOut(filterRow, u"CLOSE"_s);
    resize(700, 480);

    m_siteBox->addItems(ExclusionManager::siteEntries());
    // The early return also skips the signal connections below, so on a failed connection changing
    // either box does nothing.
    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to server"_s);
        m_manufacturerBox->addItem(ExclusionManager::all);
        showList();
        return;
    }
    m_manager->loadManufacturers();
    m_manufacturerBox->addItems(m_manager->manufacturerEntries());
    refresh();

    // The signals are connected only after both boxes are filled, so the currentTextChanged that
    // addItems emits on an empty box does not start a second refresh.
    connect(m_siteBox, &QComboBox::currentTextChanged, this, &ExclusionManagerWindow::filterChanged);
    connect(m_manufacturerBox, &QComboBox::currentTextChanged, this, &ExclusionManagerWindow::filterChanged);
}

bool ExclusionManagerWindow::isConnected() const
{
    return m_connection->isConnected();
}

void ExclusionManagerWindow::filterChanged()
{
    m_manager->setFilter(m_siteBox->currentText(), m_manufacturerBox->currentText());
    refresh();
}

std::optional<ExclusionRecord> ExclusionManagerWindow::askRecord(const ExclusionRecord& initial,
                                                                 const ExclusionChoices& choices, bool editing)
{
    return ExclusionRecordDialog::edit(this, initial, choices, editing);
}

void ExclusionManagerWindow::newRecord()
{
    // The lambda lets the manager ask the user for a record through the dialog; showList
    // afterwards redraws the list with whatever the manager did.
    m_manager->newRecord(
        [this](const ExclusionRecord& r, const ExclusionChoices& c, bool e) { return askRecord(r, c, e); });
    showList();
}

void ExclusionManagerWindow::editRecord()
{
    m_manager->editRecord(
        [this](const ExclusionRecord& r, const ExclusionChoices& c, bool e) { return askRecord(r, c, e); });
    showList();
}

} // namespace tools
