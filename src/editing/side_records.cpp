/*
 * Counts the side rows a product has of each registered kind, and copies a source product's side
 * rows under a temporary id for a clone. Counting goes through countRules, a fixed list whose
 * positions the exported CountAssigned* functions index by hand. countText turns each count into
 * text, treating an unusable connection or a failed statement as 0 while clearing a completeness
 * flag. Copying lists the source's keys first, then reads and inserts each row on the same Query,
 * reporting each failed statement and carrying on with the rest.
 */
#include "editing/side_records.h"

#include <functional>

#include <QStringList>

#include "editing/side_records_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

using model::SideRows;
using model::sideTable;

// Rows the statement returns; nullopt when it failed.
std::optional<int> rowsOf(shell::Query& query, const QString& sql)
{
    // Counts by stepping through the result rows rather than with COUNT. A failed statement is not
    // reported here, only returned as nullopt.
    if (!query.exec(sql))
        return std::nullopt;
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// A count of one statement, or nullopt when it failed.
using Counter = std::function<std::optional<int>(shell::Query& query, const QString& id)>;

// The rows of one table the registry counts.
Counter counted(const QString& table)
{
    // The registry entry is looked up on each call by the captured table name, and its count
    // setting picks the rows.
    return [table](shell::Query& query, const QString& id) {
        const model::SideTable& t = sideTable(table);
        return rowsOf(query, side_sql::selectKeys(t, t.count, id));
    };
}

// The same, with the type condition written first.
Counter countedTypeFirst(const QString& table)
{
    return [table](shell::Query& query, const QString& id) {
        return rowsOf(query, side_sql::selectLaptopKeysTypeFirst(sideTable(table), id));
    };
}

std::optional<int> categories(shell::Query& query, const QString& id)
{
    return counted(u"product_categories"_s)(query, id);
}

// The three site tables; a table that cannot be read adds nothing.
std::optional<int> modules(shell::Query& query, const QString& id, bool* complete)
{
    // For example, 2, failed and 3 across the sites gives 5 with *complete cleared. complete is
    // dereferenced without a check, which works because countText always passes a pointer.
    int sum = 0;
    for (const shell::Site site : shell::Site::all()) {
        const std::optional<int> rows = counted(site.suffixed(u"modules_"))(query, id);
        if (rows)
            sum += *rows;
        else
            *complete = false;
    }
    return sum;
}

// Related categories plus the category assignments; the assignments alone when the
// related categories cannot be read.
std::optional<int> categories2(shell::Query& query, const QString& id, bool* complete)
{
    // Both counts run even when the first fails: a failed related count and 4 assignments give 4,
    // marked incomplete.
    const std::optional<int> related = counted(u"related_categories"_s)(query, id);
    if (!related)
        *complete = false;
    const std::optional<int> assigned = categories(query, id);
    if (!assigned)
        *complete = false;
    return related.value_or(0) + assigned.value_or(0);
}

std::optional<int> siteCharacteristics(shell::Query& query, const QString& id)
{
    return rowsOf(query, side_sql::selectSiteCharacteristics(id));
}

struct CountRule {
    const char16_t* function;
    std::function<std::optional<int>(shell::Query&, const QString&, bool*)> count;
};

std::function<std::optional<int>(shell::Query&, const QString&, bool*)> plain(Counter counter)
{
    // Ignores the completeness pointer. A failure of these counters still shows as nullopt, which
    // countText turns into an incomplete 0.
    return [counter](shell::Query& query, const QString& id, bool*) { return counter(query, id); };
}

const QList<CountRule>& countRules()
{
    // Built once on first use, and the order is fixed. Each CountAssigned* function below passes
    // its own position (CountAssignedCategories 0 through CountAssignedParameters 9), so inserting
    // or moving a rule shifts every wrapper's count.
    static const QList<CountRule> rules{
        {u"CountAssignedCategories", plain(categories)},
        {u"CountAssignedBlogs", plain(countedTypeFirst(u"product_blogs"_s))},
        {u"CountAssignedExtraJellemzok", plain(counted(u"extra_jellemzo"_s))},
        {u"CountAssignedModules", modules},
        {u"CountAssignedCustomFields", plain(countedTypeFirst(u"product_custom_fields"_s))},
        {u"CountAssignedExtraProperties", plain(siteCharacteristics)},
        {u"CountAssignedDescriptions", plain(counted(u"laptop_description"_s))},
        {u"CountAssignedRelatedProducts", plain(counted(u"related_products"_s))},
        {u"CountAssignedCategories2", categories2},
        {u"CountAssignedParameters", plain(counted(u"parameters"_s))},
    };
    return rules;
}

QString countText(shell::Connection& connection, const QString& id, int index, bool* complete)
{
    bool dummy = true;
    // ok always points somewhere, so the rules may write through it; with no caller flag, the
    // writes go to a throwaway bool.
    bool* ok = complete ? complete : &dummy;
    if (!connection.ensureOpen()) {
        *ok = false;
        return u"0"_s;
    }
    shell::Query query(connection);
    const std::optional<int> rows = countRules().at(index).count(query, id, ok);
    if (!rows)
        *ok = false;
    // A failed count reads "0", just like an empty one; only the completeness flag tells them
    // apart.
    return QString::number(rows.value_or(0));
}

// One kind of side row a clone copies.
struct CopyRule {
    QString table;
    bool newestOnly = false; // of each listed key, only the newest row
    // Builds the inserted values from the row the query is positioned on, filed under the
    // temporary id.
    std::function<QStringList(shell::Query& row, const QString& temporaryId)> values;
};

bool copyRows(shell::Query& query, shell::Interaction& io, const CopyRule& rule, const QString& sourceId,
              const QString& temporaryId)
{
    const model::SideTable& t = sideTable(rule.table);
    // The copy setting Laptop lists keys with the type-first select; every other setting is passed
    // to selectKeys as it is.
    const QString list = t.copy == SideRows::Laptop ? side_sql::selectLaptopKeysTypeFirst(t, sourceId)
                                                    : side_sql::selectKeys(t, t.copy, sourceId);
    // A failed listing is reported, nothing is copied, and the rule answers false.
    if (!query.exec(list)) {
        shell::Exception_Found(io, list, query.errorText());
        return false;
    }
    bool copied = true;
    QStringList keys;
    // All keys are collected before any row is read, because each read and insert below reuses
    // this Query and would drop the listing's result.
    while (query.next())
        keys.append(query.text(0));
    for (const QString& key : keys) {
        const QString read = side_sql::selectRow(t, key, rule.newestOnly);
        // A failed read or insert is reported and costs only that row. The remaining keys are
        // still copied, and the rule answers false at the end.
        if (!query.exec(read)) {
            shell::Exception_Found(io, read, query.errorText());
            copied = false;
            continue;
        }
        if (!query.next())
            continue; // gone since it was listed
        // Every value escaped: a quote in a caption or name must not cost the row.
        const QString insert = side_sql::insertCopy(t, rule.values(query, temporaryId));
        if (!query.exec(insert)) {
            shell::Exception_Found(io, insert, query.errorText());
            copied = false;
        }
    }
    return copied;
}

CopyRule moduleRule(const QString& table)
{
    // All three site tables use the same mapping: the source row's position, caption, caption
    // visibility and text, then a literal '0' and the temporary id.
    return {table, false, [](shell::Query& row, const QString& temporaryId) {
                return QStringList{row.text(u"mod_position"_s), row.text(u"mod_box_caption"_s),
                                   row.text(u"mod_box_caption_visible"_s), row.text(u"mod_text"_s), u"0"_s,
                                   temporaryId};
            }};
}

} // namespace

// Each wrapper passes its position in countRules and no completeness flag, so a failed count shows
// only as "0".
QString CountAssignedCategories(shell::Connection& c, const QString& id) { return countText(c, id, 0, nullptr); }
QString CountAssignedBlogs(shell::Connection& c, const QString& id) { return countText(c, id, 1, nullptr); }
QString CountAssignedExtraJellemzok(shell::Connection& c, const QString& id) { return countText(c, id, 2, nullptr); }
QString CountAssignedModules(shell::Connection& c, const QString& id) { return countText(c, id, 3, nullptr); }
QString CountAssignedCustomFields(shell::Connection& c, const QString& id) { return countText(c, id, 4, nullptr); }
QString CountAssignedExtraProperties(shell::Connection& c, const QString& id) { return countText(c, id, 5, nullptr); }
QString CountAssignedDescriptions(shell::Connection& c, const QString& id) { return countText(c, id, 6, nullptr); }
QString CountAssignedRelatedProducts(shell::Connection& c, const QString& id) { return countText(c, id, 7, nullptr); }
QString CountAssignedCategories2(shell::Connection& c, const QString& id) { return countText(c, id, 8, nullptr); }
QString CountAssignedParameters(shell::Connection& c, const QString& id) { return countText(c, id, 9, nullptr); }

SideRecordCounts countSideRecords(shell::Connection& connection, const QString& id)
{
    SideRecordCounts result;
    for (int i = 0; i < countRules().size(); ++i) {
        // result.complete is only ever cleared, never set back, so one failed count marks the
        // whole result. Names come from each rule's function text, in rule order.
        const QString count = countText(connection, id, i, &result.complete);
        result.counts.append({QString::fromUtf16(countRules().at(i).function), count});
    }
    return result;
}

bool CreateDummyCategories(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                           const QString& temporaryId)
{
    // Of each listed key only the newest row is copied (newestOnly), and the source's type id is
    // kept rather than set to '0'.
    return copyRows(query, io,
                    {u"product_categories"_s, true,
                     [](shell::Query& row, const QString& temporaryId) {
                         return QStringList{row.text(u"prod_cat_type_id"_s), temporaryId,
                                            row.text(u"prod_cat_category_id"_s)};
                     }},
                    sourceId, temporaryId);
}

bool CreateDummySiteSpecificProperties(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                                       const QString& temporaryId)
{
    return copyRows(query, io,
                    {u"extra_jellemzo"_s, false,
                     [](shell::Query& row, const QString& temporaryId) {
                         return QStringList{row.text(u"ex_site"_s), row.text(u"ex_text"_s), u"0"_s, temporaryId};
                     }},
                    sourceId, temporaryId);
}

bool CreateDummyModules(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                        const QString& temporaryId)
{
    bool copied = true;
    for (const shell::Site site : shell::Site::all())
        copied = copyRows(query, io, moduleRule(site.suffixed(u"modules_")), sourceId, temporaryId) && copied;
    return copied;
}

bool CreateDummyCustomFields(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                             const QString& temporaryId)
{
    return copyRows(query, io,
                    {u"product_custom_fields"_s, false,
                     [](shell::Query& row, const QString& temporaryId) {
                         return QStringList{row.text(u"pcf_cf_id"_s), row.text(u"pcf_product_type_id"_s),
                                            row.text(u"pcf_name"_s), temporaryId, row.text(u"pcf_site"_s)};
                     }},
                    sourceId, temporaryId);
}

bool CreateDummyBlogs(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                      const QString& temporaryId)
{
    return copyRows(query, io,
                    {u"product_blogs"_s, false,
                     [](shell::Query& row, const QString& temporaryId) {
                         return QStringList{row.text(u"prod_blog_blog_id"_s), row.text(u"prod_blog_product_type_id"_s),
                                            temporaryId, row.text(u"prod_blog_title"_s)};
                     }},
                    sourceId, temporaryId);
}

bool CreateDummyRelatedProducts(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                                const QString& temporaryId)
{
    return copyRows(query, io,
                    {u"related_products"_s, false,
                     [](shell::Query& row, const QString& temporaryId) {
                         // Here the temporary id leads the list and '0' follows it; the related
                         // product and its type are copied as they are.
                         return QStringList{temporaryId, u"0"_s, row.text(u"rel_related_product_id"_s),
                                            row.text(u"rel_related_product_type_id"_s), row.text(u"rel_product_name"_s)};
                     }},
                    sourceId, temporaryId);
}

bool copySideRecords(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                     const QString& temporaryId)
{
    // Each copier runs whatever the one before met, as the window's Clone expects.
    bool copied = CreateDummyCategories(query, io, sourceId, temporaryId);
    // Same order rule as in CreateDummyModules: each copier sits before && so it always runs, and
    // the result is false if any of the six failed.
    copied = CreateDummySiteSpecificProperties(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyModules(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyCustomFields(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyBlogs(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyRelatedProducts(query, io, sourceId, temporaryId) && copied;
    return copied;
}

} // namespace editing
