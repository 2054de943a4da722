#pragma once

#include <optional>

#include "managers/record_list.h"

// The blog posts of the sites (blogs): the rules behind the "Blogs" window and its editor.
namespace managers {

struct Blog {
    QString key; // blog_id; empty for a new post
    QString site; // as the editor's box shows it (upper case)
    QString title;
    QString url;
    QString text;
};

class BlogsManager : public RecordList {
public:
    static inline const QString allSites = QStringLiteral("ALL");

    BlogsManager(shell::Connection* connection, shell::Interaction& io);

    // "ALL", "HU", "SK" or "CZ".
    void setSite(const QString& site) { m_site = site; }
    void setSearch(const QString& text) { m_search = text; }
    QString listingSql() const;
    bool refreshGrid() override;

    Blog newBlog() const;
    std::optional<Blog> editBlog();
    bool deleteCurrent() override;
    bool deleteAll() override;

private:
    QString siteCode() const;

    QString m_site = allSites;
    QString m_search;
};

QString blogCounter(const QString& text);

// The statement SAVE runs: the site in lower case, as it is stored, also in the
// UPDATE's condition.
QString blogSaveStatement(bool add, const Blog& blog);

// SAVE with its checks in order; inserts when add, else updates. False when nothing
// was written.
bool saveBlog(shell::Connection& main, shell::Interaction& io, bool add, const Blog& blog);

} // namespace managers
