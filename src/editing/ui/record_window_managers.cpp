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

void RecordWindow::openSiteProperties()
{
    if (!m_connection)
        return;
    {
        managers::SitePropertiesWindow window(*m_connection, m_io, productId(), this);
        window.exec();
    }
    setCountCaption(u"siteSpecific"_s, u"SiteSpecific Properties"_s,
                    CountAssignedExtraJellemzok(*m_connection, productId()), true);
}

void RecordWindow::openModules()
{
    if (!m_connection)
        return;
    {
        managers::ModulesWindow window(*m_connection, m_io, productId(), this);
        window.exec();
    }
    setCountCaption(u"modules"_s, u"Modules"_s, CountAssignedModules(*m_connection, productId()), true);
}

void RecordWindow::openCharacteristics()
{
    if (!m_connection)
        return;
    {
        managers::CharacteristicsWindow window(*m_connection, m_io, productId(), this);
        window.exec();
    }
    setCountCaption(u"extraProperties"_s, u"Extra Properties"_s,
                    CountAssignedExtraProperties(*m_connection, productId()), true);
}

void RecordWindow::openRelatedProducts()
{
    if (!m_connection)
        return;
    {
        managers::RelatedProductsWindow window(*m_connection, m_io, productId(), this);
        if (window.isConnected())
            window.exec();
    }
    setCountCaption(u"relatedProducts"_s, u"Kapcsolódó Termékek"_s,
                    CountAssignedRelatedProducts(*m_connection, productId()), true);
}

void RecordWindow::openParameters()
{
    if (!m_connection)
        return;
    {
        managers::ParametersWindow window(*m_connection, m_io, productId(), this);
        window.exec();
    }
    setCountCaption(u"parameters"_s, u"Parameters"_s, CountAssignedParameters(*m_connection, productId()), false);
}

void RecordWindow::openBlogs()
{
    if (!m_connection)
        return;
    {
        managers::ProductAssignmentsWindow window(*m_connection, m_io, managers::ProductAssignments::Kind::Blogs,
                                                  productId(), this);
        window.exec();
    }
    setCountCaption(u"blogs"_s, u"Blogs"_s, CountAssignedBlogs(*m_connection, productId()), true);
}

void RecordWindow::openCustomFields()
{
    if (!m_connection)
        return;
    {
        managers::ProductAssignmentsWindow window(*m_connection, m_io,
                                                  managers::ProductAssignments::Kind::CustomFields, productId(), this);
        window.exec();
    }
    setCountCaption(u"customFields"_s, u"Custom Fields"_s, CountAssignedCustomFields(*m_connection, productId()), true);
}

} // namespace editing
