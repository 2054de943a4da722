#include "editing/side_records.h"

#include <functional>

#include <QStringList>

#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

// Rows the statement returns; nullopt when it failed.
std::optional<int> rowsOf(shell::Query& query, const QString& sql)
{
    if (!query.exec(sql))
        return std::nullopt;
    int rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

QString quoted(const QString& id)
{
    return shell::sqlQuote(id);
}

// A count of one statement, or nullopt when it failed.
using Counter = std::function<std::optional<int>(shell::Query& query, const QString& id)>;

Counter single(QString head, QString tail = u";"_s)
{
    return [head, tail](shell::Query& query, const QString& id) { return rowsOf(query, head + quoted(id) + tail); };
}

std::optional<int> categories(shell::Query& query, const QString& id)
{
    return rowsOf(query, u"SELECT prod_cat_id FROM product_categories WHERE prod_cat_product_id="_s + quoted(id)
                             + u" "_s + u"AND prod_cat_type_id='0';"_s);
}

// The three site tables; a table that cannot be read adds nothing.
std::optional<int> modules(shell::Query& query, const QString& id, bool* complete)
{
    int sum = 0;
    for (const QString& table : {u"modules_hu"_s, u"modules_sk"_s, u"modules_cz"_s}) {
        const std::optional<int> rows =
            rowsOf(query, u"SELECT mod_id FROM "_s + table + u" WHERE mod_product_id="_s + quoted(id) + u";"_s);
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
    const std::optional<int> related =
        rowsOf(query, u"SELECT rel_id FROM related_categories WHERE rel_product_id="_s + quoted(id) + u" "_s
                          + u"AND rel_product_type_id='0';"_s);
    if (!related)
        *complete = false;
    const std::optional<int> assigned = categories(query, id);
    if (!assigned)
        *complete = false;
    return related.value_or(0) + assigned.value_or(0);
}

struct CountSpec {
    const char16_t* function;
    std::function<std::optional<int>(shell::Query&, const QString&, bool*)> count;
};

std::function<std::optional<int>(shell::Query&, const QString&, bool*)> plain(Counter counter)
{
    return [counter](shell::Query& query, const QString& id, bool*) { return counter(query, id); };
}

const QList<CountSpec>& countSpecs()
{
    static const QList<CountSpec> specs{
        {u"CountAssignedCategories", plain(categories)},
        {u"CountAssignedBlogs",
         plain(single(u"SELECT prod_blog_id FROM product_blogs WHERE prod_blog_product_type_id='0' AND prod_blog_product_id="_s))},
        {u"CountAssignedExtraJellemzok", plain(single(u"SELECT ex_id FROM extra_jellemzo WHERE ex_product_id="_s))},
        {u"CountAssignedModules", modules},
        {u"CountAssignedCustomFields",
         plain(single(u"SELECT pcf_id FROM product_custom_fields WHERE pcf_product_type_id='0' AND pcf_product_id="_s))},
        {u"CountAssignedExtraProperties",
         plain(single(u"SELECT jell_id FROM jellemzok WHERE jell_site<>'none' AND jell_gep_id="_s))},
        {u"CountAssignedDescriptions", plain(single(u"SELECT lt_id FROM laptop_description WHERE lt_laptop_id="_s))},
        {u"CountAssignedRelatedProducts", plain(single(u"SELECT rel_id FROM related_products WHERE rel_product_id="_s))},
        {u"CountAssignedCategories2", categories2},
        {u"CountAssignedParameters",
         plain(single(u"SELECT param_id FROM parameters WHERE param_product_id="_s,
                      u" "_s + u"AND param_product_type_id='0';"_s))},
    };
    return specs;
}

QString countText(shell::Connection& connection, const QString& id, int index, bool* complete)
{
    bool dummy = true;
    bool* ok = complete ? complete : &dummy;
    if (!connection.ensureOpen()) {
        *ok = false;
        return u"0"_s;
    }
    shell::Query query(connection);
    const std::optional<int> rows = countSpecs().at(index).count(query, id, ok);
    if (!rows)
        *ok = false;
    return QString::number(rows.value_or(0));
}

// One kind of side row a clone copies.
struct CopyRule {
    QString table;
    QString key;
    QString listSql;                      // up to the quoted source id
    QString readTail = u";"_s;            // after the quoted key
    std::function<QStringList(shell::Query& row, const QString& temporaryId)> values;
};

bool copyRows(shell::Query& query, shell::Interaction& io, const CopyRule& rule, const QString& sourceId,
              const QString& temporaryId)
{
    const QString list = rule.listSql + quoted(sourceId) + u";"_s;
    if (!query.exec(list)) {
        shell::Exception_Found(io, list, query.errorText());
        return false;
    }
    bool copied = true;
    QStringList keys;
    while (query.next())
        keys.append(query.text(0));
    for (const QString& key : keys) {
        const QString read = u"SELECT * FROM "_s + rule.table + u" WHERE "_s + rule.key + u"="_s + quoted(key)
            + rule.readTail;
        if (!query.exec(read)) {
            shell::Exception_Found(io, read, query.errorText());
            copied = false;
            continue;
        }
        if (!query.next())
            continue; // gone since it was listed
        // Every value escaped: a quote in a caption or name must not cost the row.
        const QString insert = u"INSERT INTO "_s + rule.table + u" VALUES (NULL, "_s
            + shell::sqlQuoteList(rule.values(query, temporaryId)) + u");"_s;
        if (!query.exec(insert)) {
            shell::Exception_Found(io, insert, query.errorText());
            copied = false;
        }
    }
    return copied;
}

CopyRule moduleRule(const QString& table)
{
    return {table, u"mod_id"_s,
            u"SELECT mod_id FROM "_s + table + u" WHERE mod_product_type_id='0' AND mod_product_id="_s, u";"_s,
            [](shell::Query& row, const QString& temporaryId) {
                return QStringList{row.text(u"mod_position"_s), row.text(u"mod_box_caption"_s),
                                   row.text(u"mod_box_caption_visible"_s), row.text(u"mod_text"_s), u"0"_s,
                                   temporaryId};
            }};
}

} // namespace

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
    for (int i = 0; i < countSpecs().size(); ++i) {
        const QString count = countText(connection, id, i, &result.complete);
        result.counts.append({QString::fromUtf16(countSpecs().at(i).function), count});
    }
    return result;
}

bool CreateDummyCategories(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                           const QString& temporaryId)
{
    return copyRows(query, io,
                    {u"product_categories"_s, u"prod_cat_id"_s,
                     u"SELECT prod_cat_id FROM product_categories WHERE prod_cat_type_id='0' AND prod_cat_product_id="_s,
                     u" "_s + u"ORDER BY prod_cat_id DESC LIMIT 1;"_s,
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
                    {u"extra_jellemzo"_s, u"ex_id"_s,
                     u"SELECT ex_id FROM extra_jellemzo WHERE ex_product_type_id='0' AND ex_product_id="_s, u";"_s,
                     [](shell::Query& row, const QString& temporaryId) {
                         return QStringList{row.text(u"ex_site"_s), row.text(u"ex_text"_s), u"0"_s, temporaryId};
                     }},
                    sourceId, temporaryId);
}

bool CreateDummyModules(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                        const QString& temporaryId)
{
    bool copied = true;
    for (const QString& table : {u"modules_hu"_s, u"modules_sk"_s, u"modules_cz"_s})
        copied = copyRows(query, io, moduleRule(table), sourceId, temporaryId) && copied;
    return copied;
}

bool CreateDummyCustomFields(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                             const QString& temporaryId)
{
    return copyRows(query, io,
                    {u"product_custom_fields"_s, u"pcf_id"_s,
                     u"SELECT pcf_id FROM product_custom_fields WHERE pcf_product_type_id='0' AND pcf_product_id="_s,
                     u";"_s,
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
                    {u"product_blogs"_s, u"prod_blog_id"_s,
                     u"SELECT prod_blog_id FROM product_blogs WHERE prod_blog_product_type_id='0' AND prod_blog_product_id="_s,
                     u";"_s,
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
                    {u"related_products"_s, u"rel_id"_s, u"SELECT rel_id FROM related_products WHERE rel_product_id="_s,
                     u";"_s,
                     [](shell::Query& row, const QString& temporaryId) {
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
    copied = CreateDummySiteSpecificProperties(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyModules(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyCustomFields(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyBlogs(query, io, sourceId, temporaryId) && copied;
    copied = CreateDummyRelatedProducts(query, io, sourceId, temporaryId) && copied;
    return copied;
}

} // namespace editing
