/*
 * Lists, adds, edits and deletes blog posts in a RecordList grid filtered by site and search text.
 * BlogsManager holds the chosen site and search. siteCode() turns the site into a lower-case code
 * or an empty string, and that one value drives the listing, a new post's default site and the
 * site-wide delete. The free functions trim an editor's Blog, lower-case its site and write it on
 * a connection of their own.
 */
#include "managers/blogs.h"

#include "common/text.h"
#include "managers/managers_sql.h"
#include "managers/site_properties.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

ColumnLayout blogLayout()
{
    // Captions paired with visibility flags: ID and SITE stay hidden.
    return {{u"ID"_s, u"TITLE"_s, u"URL"_s, u"TEXT"_s, u"SITE"_s}, {false, true, true, true, false}};
}

} // namespace

BlogsManager::BlogsManager(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, blogLayout())
{
}

QString BlogsManager::siteCode() const
{
    // An empty result means no site filter: blogListing and deleteBlogs then cover posts of every
    // site.
    const QString site = common::asciiLower(m_site);
    return isSiteCode(site) ? site : QString();
}

QString BlogsManager::listingSql() const
{
    return sql::blogListing(siteCode(), common::trim(m_search));
}

bool BlogsManager::refreshGrid()
{
    return list(listingSql());
}

Blog BlogsManager::newBlog() const
{
    Blog blog;
    // The editor shows sites in upper case: with a site filter of "sk" a new post starts as "SK";
    // without a filter it falls back to the hu site.
    blog.site = siteCode().isEmpty() ? shell::Site::hu.upperName() : common::asciiUpper(siteCode());
    return blog;
}

std::optional<Blog> BlogsManager::editBlog()
{
    if (!checkCurrent(u"No records in database"_s, u"No records selected"_s))
        return std::nullopt;
    return Blog{current(u"blog_id"_s), common::asciiUpper(current(u"blog_site"_s)), current(u"blog_title"_s),
                current(u"blog_url"_s), current(u"blog_text"_s)};
}

bool BlogsManager::deleteCurrent()
{
    if (!checkCurrent(u"No records in database"_s, u"No records selected"_s))
        return false;
    // The grid is listed again whether or not the DELETE ran.
    const bool done = run(sql::deleteBlog(current(u"blog_id"_s)));
    refreshGrid();
    return done;
}

bool BlogsManager::deleteAll()
{
    if (!checkRows(u"No records in database"_s))
        return false;
    if (!io().confirmDestructive(u"Do you really want to empty the database?"_s))
        return false;
    // With no site filter the statement has no WHERE and empties the whole blogs table.
    const bool done = run(sql::deleteBlogs(siteCode()));
    refreshGrid();
    return done;
}

QString blogCounter(const QString& text)
{
    // QString::size counts UTF-16 code units: "abc" gives "3 Characters entered".
    return QString::number(text.size()) + u" Characters entered"_s;
}

namespace {

sql::BlogValues blogValues(const Blog& blog)
{
    return {common::trim(blog.title), common::trim(blog.url), common::trim(blog.text), common::asciiLower(blog.site)};
}

} // namespace

QString blogSaveStatement(bool add, const Blog& blog)
{
    // On update the site only narrows the WHERE and is not among the SET columns, so a post's
    // stored site stays as it was.
    return add ? sql::insertBlog(blogValues(blog)) : sql::updateBlog(blog.key, blogValues(blog));
}

bool saveBlog(shell::Connection& main, shell::Interaction& io, bool add, const Blog& blog)
{
    const sql::BlogValues values = blogValues(blog);
    // The checks run in this order, and only the first failure is shown.
    if (!isSiteCode(values.site)) {
        io.message(u"You have to select a site first"_s);
        return false;
    }
    if (values.title.isEmpty()) {
        io.message(u"Blog need to have a title"_s);
        return false;
    }
    if (values.url.isEmpty()) {
        io.message(u"Blog need to have an url"_s);
        return false;
    }
    if (values.text.isEmpty()) {
        io.message(u"Blog entry needs to have content"_s);
        return false;
    }
    return runOnOwnConnection(main, io, blogSaveStatement(add, blog), u"Can't connect to server, please try again"_s);
}

} // namespace managers
