// The record window's sub-record buttons and the managers behind them.
#include "editing/ui/record_sub_records.h"

#include <QApplication>
#include <QPushButton>

#include "editing/side_records.h"
#include "editing/ui/record_controls.h"
#include "editing/ui/record_host.h"
#include "editing/ui/record_window_tables.h"
#include "managers/ui/characteristics_window.h"
#include "managers/ui/modules_window.h"
#include "managers/ui/parameters_window.h"
#include "managers/ui/product_assignments_window.h"
#include "managers/ui/related_products_window.h"
#include "managers/ui/site_properties_window.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

namespace {

// Starts each time from the application's palette for the button, so turning red off also drops an
// earlier red. Background filling is turned on only for red.
void setButtonColour(QPushButton* button, bool red)
{
    QPalette palette = QApplication::palette(button);
    if (red)
        palette.setColor(QPalette::Button, QColor(255, 0, 0));
    button->setPalette(palette);
    button->setAutoFillBackground(red);
}

} // namespace

// The caption reads, for example, Modules (3). With coloured, a count that parses to 1 or more
// turns the button red, while 0 or a non-number (toInt gives 0) restores the normal palette.
void SubRecordManagers::setCountCaption(const QString& name, const QString& caption, const QString& count,
                                        bool coloured)
{
    QPushButton* button = m_ui.buttons.value(name);
    button->setText(caption + u" ("_s + count + u")"_s);
    if (coloured)
        setButtonColour(button, count.toInt() >= 1);
}

// Reads all counts in one call and pairs them with countButtons() by position, stopping at the end
// of the shorter list. With no session, the captions stay as they were.
void SubRecordManagers::setCounts(bool coloured, bool all)
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    const SideRecordCounts counts = countSideRecords(*connection, m_host.productId());
    for (int i = 0; i < countButtons().size() && i < counts.counts.size(); ++i) {
        const CountButton& c = countButtons().at(i);
        if (!all && (c.name == u"extraProperties"_s || c.name == u"parameters"_s))
            continue; // a clone keeps their design captions
        // The parameters button is never coloured, whatever coloured says.
        setCountCaption(c.name, c.caption, counts.counts.at(i).count, coloured && c.name != u"parameters"_s);
    }
}

using managers::ProductAssignments;

// The connection is not checked here, because each caller returns before this point when there is
// none.
void SubRecordManagers::recount(const QString& name, const QString& caption,
                                QString (*count)(shell::Connection&, const QString&), bool coloured)
{
    shell::Connection* connection = m_host.connection();
    setCountCaption(name, caption, count(*connection, m_host.productId()), coloured);
}

void SubRecordManagers::openSiteProperties()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    // exec blocks until the manager closes, so the count read next already includes the manager's
    // changes; the same holds for each manager below.
    managers::SitePropertiesWindow(*connection, m_host.interaction(), m_host.productId(), m_host.hostWidget()).exec();
    recount(u"siteSpecific"_s, u"SiteSpecific Properties"_s, &CountAssignedExtraJellemzok);
}

void SubRecordManagers::openModules()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    managers::ModulesWindow(*connection, m_host.interaction(), m_host.productId(), m_host.hostWidget()).exec();
    recount(u"modules"_s, u"Modules"_s, &CountAssignedModules);
}

void SubRecordManagers::openCharacteristics()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    managers::CharacteristicsWindow(*connection, m_host.interaction(), m_host.productId(), m_host.hostWidget()).exec();
    recount(u"extraProperties"_s, u"Extra Properties"_s, &CountAssignedExtraProperties);
}

void SubRecordManagers::openRelatedProducts()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    managers::RelatedProductsWindow(*connection, m_host.interaction(), m_host.productId(), m_host.hostWidget()).exec();
    recount(u"relatedProducts"_s, u"Kapcsolódó Termékek"_s, &CountAssignedRelatedProducts);
}

void SubRecordManagers::openParameters()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    managers::ParametersWindow(*connection, m_host.interaction(), m_host.productId(), m_host.hostWidget()).exec();
    recount(u"parameters"_s, u"Parameters"_s, &CountAssignedParameters, false); // never coloured
}

void SubRecordManagers::openBlogs()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    // Blogs and custom fields share one window type, told apart by the Kind value.
    managers::ProductAssignmentsWindow(*connection, m_host.interaction(), ProductAssignments::Kind::Blogs,
                                       m_host.productId(), m_host.hostWidget())
        .exec();
    recount(u"blogs"_s, u"Blogs"_s, &CountAssignedBlogs);
}

void SubRecordManagers::openCustomFields()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    managers::ProductAssignmentsWindow(*connection, m_host.interaction(), ProductAssignments::Kind::CustomFields,
                                       m_host.productId(), m_host.hostWidget())
        .exec();
    recount(u"customFields"_s, u"Custom Fields"_s, &CountAssignedCustomFields);
}

} // namespace editing
