#pragma once

#include "managers/record_list.h"
#include "shell/site.h"

namespace categories {
class CategoryTree;
}

// "Assign Custom Fields to categories": one custom-field definition given to, or taken
// from, every product of a category.
namespace managers {

class CategoryCustomFields : public RecordList {
public:
    static inline const QString notSelected = QStringLiteral("N/A");

    CategoryCustomFields(shell::Connection* connection, shell::Interaction& io);

    const QString& site() const { return m_site; }
    void setSite(const QString& code);
    void setSearch(const QString& text) { m_search = text; }
    bool refreshGrid() override;

    // "Selected category:" for a tree node: its text, "|", its level.
    static QString categoryLabel(const categories::CategoryTree& tree, int node);
    // "Selected custom field:" for the current definition: cf_id|cf_name|site; empty
    // (told) without rows or a current row.
    QString fieldLabel();

    // ASSIGN (remove false) or DELETE ASSIGNMENT (remove true) for the two labels, with
    // a progress window. The number of rows added or removed; nullopt when nothing ran.
    std::optional<int> apply(const QString& categoryLabel, const QString& fieldLabel, bool remove);

private:
    QString m_site = shell::Site::hu.code();
    QString m_search;
};

// The first node in display order whose text contains text (any case); noNode for none
// or an empty text.
int findCategoryNode(const categories::CategoryTree& tree, const QString& text);

} // namespace managers
