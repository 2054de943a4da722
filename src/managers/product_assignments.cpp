/*
 * Manages one product's blog posts or custom fields, depending on the Kind chosen at construction.
 * Two listings work together: m_assigned holds the product's current rows, and m_available is a
 * BlogsManager or CustomFieldsManager listing the definitions to pick from, with m_blogs or
 * m_fields as a typed pointer to that same object. refresh reloads both listings. assign inserts
 * the selected available rows that carries reports as not yet present, and removeCurrent deletes
 * the current assigned row. Both then call refresh so the two grids match the database again.
 */
#include "managers/product_assignments.h"

#include "managers/managers_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

// The model matches captions and visibility to result columns by position, so each list must
// follow the column order of the kind's assigned-rows statement.
ColumnLayout assignedLayout(ProductAssignments::Kind kind)
{
    if (kind == ProductAssignments::Kind::Blogs)
        return {{u"ID"_s, u"BLOG ID"_s, u"Product Type ID"_s, u"Product ID"_s, u"TITLE"_s},
                {false, true, false, false, true}};
    return {{u"ID"_s, u"CUSTOM FIELD ID"_s, u"Product Type ID"_s, u"NAME"_s, u"Product ID"_s, u"SITE"_s},
            {false, true, false, true, false, true}};
}

} // namespace

ProductAssignments::ProductAssignments(shell::Connection* connection, shell::Interaction& io, Kind kind,
                                       QString productId)
    : m_kind(kind), m_connection(connection), m_productId(std::move(productId)), m_io(io), m_assigned(connection, io, assignedLayout(kind))
{
    // Exactly one of m_blogs and m_fields is set, and it points at the object m_available owns;
    // later methods test m_blogs to tell the kinds apart.
    if (kind == Kind::Blogs) {
        auto blogs = std::make_unique<BlogsManager>(connection, io);
        m_blogs = blogs.get();
        m_available = std::move(blogs);
    } else {
        auto fields = std::make_unique<CustomFieldsManager>(connection, io);
        m_fields = fields.get();
        m_available = std::move(fields);
    }
}

QString ProductAssignments::caption() const
{
    // For product 42 of kind Blogs this gives "Blogs [42]".
    return (m_kind == Kind::Blogs ? u"Blogs ["_s : u"Custom Fields ["_s) + m_productId + u']';
}

QStringList ProductAssignments::sites() const
{
    QStringList sites;
    // Blogs put the manager's all-sites entry ahead of every site's upper-case name; custom fields
    // offer only real sites.
    if (m_kind == Kind::Blogs)
        sites.append(BlogsManager::allSites);
    for (const shell::Site site : shell::Site::all())
        sites.append(site.upperName());
    return sites;
}

void ProductAssignments::setSite(const QString& site)
{
    if (m_blogs)
        m_blogs->setSite(site);
    else
        m_fields->setSite(site);
}

bool ProductAssignments::refresh()
{
    // Both listings run even when the first fails, so one failure still leaves the other reloaded;
    // true only when both succeeded.
    const bool listed = m_assigned.list(m_kind == Kind::Blogs ? sql::productBlogs(m_productId)
                                                              : sql::productCustomFields(m_productId));
    const bool available = m_blogs ? m_blogs->refreshGrid() : m_fields->refreshGrid();
    return listed && available;
}

// For blogs only the product and blog id go into the check; for custom fields the site and name
// are passed as well.
bool ProductAssignments::carries(const QString& definitionId, const QString& name, const QString& site)
{
    shell::Query query(*m_connection);
    const QString sql = m_kind == Kind::Blogs ? sql::productBlogExists(m_productId, definitionId)
                                              : sql::assignedCustomField(site, m_productId, definitionId, name, true);
    // A check that failed (reported) counts as carried: nothing is added twice.
    return !shell::RunQuery(m_io, query, sql) || query.next();
}

std::optional<int> ProductAssignments::assign(const QList<int>& rows)
{
    // The empty-grid guard comes first, so it is told even when rows were given.
    if (m_available->rowCount() == 0) {
        m_io.message(u"No records in database"_s);
        return std::nullopt;
    }
    if (rows.isEmpty()) {
        m_io.message(u"No record selected"_s);
        return std::nullopt;
    }
    const RecordListModel& model = m_available->model();
    int added = 0;
    // Rows index the available grid's model; an out-of-range index yields an empty id through
    // RecordListModel::text and is skipped, as is a definition already carried. Custom fields use
    // the site currently chosen in the available manager.
    for (int row : rows) {
        bool done = false;
        if (m_kind == Kind::Blogs) {
            const QString id = model.text(row, u"blog_id"_s);
            if (id.isEmpty() || carries(id, {}, {}))
                continue;
            done = m_assigned.run(sql::insertProductBlog(id, m_productId, model.text(row, u"blog_title"_s)));
        } else {
            const QString id = model.text(row, u"cf_id"_s);
            const QString name = model.text(row, u"cf_name"_s);
            if (id.isEmpty() || carries(id, name, m_fields->site()))
                continue;
            done = m_assigned.run(sql::insertProductCustomField(id, name, m_productId, m_fields->site()));
        }
        // A failed insert is not counted, and the loop goes on with the next row.
        added += done ? 1 : 0;
    }
    // Refreshes even when nothing was added; refresh's result does not affect the count returned.
    refresh();
    return added;
}

bool ProductAssignments::removeCurrent()
{
    if (!m_assigned.checkCurrent(u"No records in database"_s, u"No record selected"_s))
        return false;
    // The assigned grid's key column differs by kind: prod_blog_id for blogs, pcf_id for custom
    // fields.
    const QString sql = m_kind == Kind::Blogs ? sql::deleteProductBlog(m_assigned.current(u"prod_blog_id"_s))
                                              : sql::deleteProductCustomField(m_assigned.current(u"pcf_id"_s));
    const bool done = m_assigned.run(sql);
    // Re-lists whether or not the delete succeeded.
    refresh();
    return done;
}

} // namespace managers
