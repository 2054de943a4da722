/*
 * Connects the filter panel to the toolbar's filter button, the RUN menu's update action and the
 * background list loader. The button and the panel's Cancel both call toggle, which flips the
 * panel's visibility. Apply builds the listing SQL from the panel's active facets, its operator
 * and the bottom panel's order, emits it and hides the panel, while Deactivate unticks every
 * facet. Loader signals are passed to the panel so that waiting facets fill as their lists arrive,
 * and the update action is disabled while a top-up runs.
 */
#include "productlist/ui/filter_commands.h"

#include <QAction>

#include "productlist/background_work.h"
#include "productlist/facet_filter.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/filter_panel.h"

using namespace Qt::StringLiterals;

namespace productlist {

FilterCommands::FilterCommands(FilterPanel* panel, QAction* button, QAction* update, BackgroundWork& work,
                               const BottomPanel& order, QObject* parent)
    : QObject(parent), m_panel(panel), m_button(button), m_update(update), m_order(order)
{
    connect(m_button, &QAction::triggered, this, &FilterCommands::toggle);
    connect(m_panel, &FilterPanel::applyRequested, this, &FilterCommands::apply);
    connect(m_panel, &FilterPanel::deactivateRequested, this, &FilterCommands::deactivate);
    connect(m_panel, &FilterPanel::cancelRequested, this, &FilterCommands::toggle);
    connect(m_update, &QAction::triggered, &work, &BackgroundWork::topUpTick);

    BackgroundWork* lists = &work;
    // The panel asks the loader about each list index, and until that list is loaded the facets
    // that read it show their loading label.
    m_panel->setListReady([lists](int list) { return lists->isListLoaded(list); });
    connect(&work, &BackgroundWork::listLoaded, this, [this](int index) { m_panel->listArrived(index); });
    connect(&work, &BackgroundWork::valueListsLoaded, this, [this] { m_panel->refreshLoading(); });
    // The update action stays off from topUpStarted to topUpEnded and comes back on with the
    // ending signal.
    connect(&work, &BackgroundWork::topUpStarted, this, [this] { m_update->setEnabled(false); });
    connect(&work, &BackgroundWork::topUpEnded, this, [this] { m_update->setEnabled(true); });
}

void FilterCommands::enable()
{
    m_button->setEnabled(true);
    m_update->setEnabled(true);
}

void FilterCommands::toggle()
{
    if (m_panel->isVisible()) {
        m_panel->hide();
        return;
    }
    m_panel->showActiveGroups();
    m_panel->show();
}

void FilterCommands::apply()
{
    // The sort order is read from the bottom panel at the moment Apply is pressed, so changing the
    // order selectors afterwards takes another Apply to reach the listing.
    const QString sql = filterSql(m_panel->activeFacets(), m_panel->operatorIndex(), m_order.orderBy());
    Q_EMIT listingRequested(sql);
    m_panel->hide();
    m_button->setText(u"FILTER - ACTIVATED"_s);
}

void FilterCommands::deactivate()
{
    // The grid keeps its rows until the listing is rebuilt.
    m_panel->deactivateAll();
    m_button->setText(u"FILTER - DEACTIVATED"_s);
    m_panel->hide();
}

} // namespace productlist
