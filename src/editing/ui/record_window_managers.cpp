// The record window's sub-record buttons: each opens its manager for the product the
// window holds (a new product's temporary id included) and shows the count again after.
#include "editing/ui/record_window.h"

#include "editing/side_records.h"
#include "managers/ui/characteristics_window.h"
#include "managers/ui/modules_window.h"
#include "managers/ui/parameters_window.h"
#include "managers/ui/product_assignments_window.h"
#include "managers/ui/related_products_window.h"
#include "managers/ui/site_properties_window.h"

using namespace Qt::StringLiterals;

namespace editing {

using managers::ProductAssignments;

// Dereferences m_connection, so it may run only with a connection; each caller below returns early
// without one. The name must match a countButtons() entry so that setCountCaption finds the
// button.
void RecordWindow::recount(const QString& name, const QString& caption,
                           QString (*count)(shell::Connection&, const QString&), bool coloured)
{
    setCountCaption(name, caption, count(*m_connection, productId()), coloured);
}

void RecordWindow::openSiteProperties()
{
    if (!m_connection)
        return;
    // exec() blocks until the manager closes, so the recount that follows already sees whatever
    // the user changed in it.
    managers::SitePropertiesWindow(*m_connection, m_io, productId(), this).exec();
    // The caption repeats the countButtons() caption, so the refreshed text has the same form that
    // setCounts writes.
    recount(u"siteSpecific"_s, u"SiteSpecific Properties"_s, &CountAssignedExtraJellemzok);
}

void RecordWindow::openModules()
{
    if (!m_connection)
        return;
    managers::ModulesWindow(*m_connection, m_io, productId(), this).exec();
    recount(u"modules"_s, u"Modules"_s, &CountAssignedModules);
}

void RecordWindow::openCharacteristics()
{
    if (!m_connection)
        return;
    managers::CharacteristicsWindow(*m_connection, m_io, productId(), this).exec();
    recount(u"extraProperties"_s, u"Extra Properties"_s, &CountAssignedExtraProperties);
}

void RecordWindow::openRelatedProducts()
{
    if (!m_connection)
        return;
    managers::RelatedProductsWindow(*m_connection, m_io, productId(), this).exec();
    recount(u"relatedProducts"_s, u"Kapcsolódó Termékek"_s, &CountAssignedRelatedProducts);
}

void RecordWindow::openParameters()
{
    if (!m_connection)
        return;
    managers::ParametersWindow(*m_connection, m_io, productId(), this).exec();
    // This keeps the parameters button uncoloured, as setCounts does.
    recount(u"parameters"_s, u"Parameters"_s, &CountAssignedParameters, false); // never coloured
}

void RecordWindow::openBlogs()
{
    if (!m_connection)
        return;
    // Blogs and custom fields share one assignment window and differ only by Kind. Both are
    // counted afterwards with their own counting function.
    managers::ProductAssignmentsWindow(*m_connection, m_io, ProductAssignments::Kind::Blogs, productId(), this).exec();
    recount(u"blogs"_s, u"Blogs"_s, &CountAssignedBlogs);
}

void RecordWindow::openCustomFields()
{
    if (!m_connection)
        return;
    managers::ProductAssignmentsWindow(*m_connection, m_io, ProductAssignments::Kind::CustomFields, productId(), this)
        .exec();
    recount(u"customFields"_s, u"Custom Fields"_s, &CountAssignedCustomFields);
}

} // namespace editing
