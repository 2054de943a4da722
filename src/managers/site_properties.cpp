/*
 * Backs the site-specific property window of one product. SitePropertiesManager lists the
 * product's rows, optionally filtered to one site, builds the site boxes from the stored sites
 * plus every known site, and deletes rows after its guards. Editing goes through SiteProperty
 * values: newProperty and editProperty fill the editor, and saveSiteProperty writes it back as an
 * insert or an update chosen by the editor's caption. The save runs on a separate connection
 * opened for that one statement. Sites are upper-case in the boxes and lower-cased for the
 * database.
 */
#include "managers/site_properties.h"

#include "common/text.h"
#include "managers/managers_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

ColumnLayout sitePropertyLayout()
{
    return {{u"ID"_s, u"Site"_s, u"Text"_s, u"Product Type ID"_s, u"Product ID"_s}, {false, true, true, false, false}};
}

} // namespace

SitePropertiesManager::SitePropertiesManager(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, sitePropertyLayout())
{
}

QString SitePropertiesManager::listingSql() const
{
    // An empty filter or "ALL" passes an empty site instead of a code; otherwise the site is
    // lower-cased, e.g. "SK" becomes "sk".
    const bool all = m_siteFilter.isEmpty() || m_siteFilter == allSites;
    return sql::sitePropertyListing(m_productId, all ? QString() : common::asciiLower(m_siteFilter));
}

bool SitePropertiesManager::refreshGrid()
{
    // Without a product id nothing is listed and the previous rows stay.
    if (m_productId.isEmpty())
        return false;
    return list(listingSql());
}

QStringList SitePropertiesManager::editorSites()
{
    QStringList stored;
    // A missing connection or a failed query only leaves the stored list empty, so the box still
    // offers every known site.
    if (connection() && connection()->wasOpened()) {
        shell::Query query(*connection());
        if (shell::RunQuery(io(), query, sql::sitePropertySites())) {
            while (query.next())
                stored.append(common::asciiUpper(query.text(0)));
        }
    }
    QStringList sites = sortedDistinct(stored);
    const auto& all = shell::Site::all();
    // Missing sites are prepended in reverse, so together they end up in Site::all() order above
    // the stored ones, while a site already stored keeps its sorted place.
    for (auto site = all.rbegin(); site != all.rend(); ++site)
        insertAtTopWhenMissing(sites, site->upperName());
    return sites;
}

QStringList SitePropertiesManager::filterSites()
{
    QStringList sites = editorSites();
    // "ALL" goes above everything unless a stored entry already reads "ALL".
    insertAtTopWhenMissing(sites, allSites);
    return sites;
}

SiteProperty SitePropertiesManager::newProperty() const
{
    // The empty key marks a new row.
    return {{}, {}, {}, m_productId};
}

std::optional<SiteProperty> SitePropertiesManager::editProperty()
{
    if (!checkCurrent(u"No records in database"_s, u"No record selected"_s))
        return std::nullopt;
    // The site is upper-cased to match the editor's box entries.
    return SiteProperty{current(u"ex_id"_s), common::asciiUpper(current(u"ex_site"_s)), current(u"ex_text"_s),
                        m_productId};
}

bool SitePropertiesManager::deleteCurrent()
{
    if (!checkCurrent(u"No records in database"_s, u"No record selected"_s))
        return false;
    // Deletes without asking, unlike deleteAll; the grid is re-listed either way.
    const bool done = run(sql::deleteSiteProperty(current(u"ex_id"_s)));
    refreshGrid();
    return done;
}

bool SitePropertiesManager::deleteAll()
{
    if (!checkRows(u"No records in database"_s))
        return false;
    if (!io().confirmDestructive(u"Do you really want to empty the database for product: "_s + m_productId))
        return false;
    const bool done = run(sql::deleteSiteProperties(m_productId));
    refreshGrid();
    return done;
}

bool runOnOwnConnection(shell::Connection& main, shell::Interaction& io, const QString& sql,
                        const QString& noConnection)
{
    // Opens a fresh connection for each call; it is owned here and closed on return.
    const std::unique_ptr<shell::Connection> own = main.openWorkingConnection();
    if (!own->isConnected()) {
        // A given noConnection message replaces the detailed error report.
        if (!noConnection.isEmpty())
            io.message(noConnection);
        else
            shell::Exception_Found(io, sql, own->errorText());
        return false;
    }
    shell::Query query(*own);
    return shell::RunQuery(io, query, sql);
}

bool saveSiteProperty(shell::Connection& main, shell::Interaction& io, const QString& caption,
                      const SiteProperty& property)
{
    const QString site = common::asciiLower(property.site);
    // The site goes in lower-cased, e.g. "SK" as "sk", and the text passes through MagicQuotes
    // before it enters the statement.
    const QString text = common::MagicQuotes(property.text);
    // Any "ADD" in the caption means insert; otherwise the row with the property's key is updated.
    const QString sql = isAddCaption(caption) ? sql::insertSiteProperty(site, text, property.productId)
                                              : sql::updateSiteProperty(property.key, site, text, property.productId);
    return runOnOwnConnection(main, io, sql);
}

QString charactersEntered(const QString& text)
{
    // Counts UTF-16 code units, e.g. "abc" gives "3 characters entered".
    return QString::number(text.size()) + u" characters entered"_s;
}

} // namespace managers
