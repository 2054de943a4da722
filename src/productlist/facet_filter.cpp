/*
 * Builds the listing statement from the filter panel's active facets. Each facet's checked values
 * become an OR clause on that facet's column. The facet clauses are joined in facet index order by
 * the chosen AND or OR. A marker or stock facet makes the statement alias laptop_adatbazis as `a`
 * and LEFT JOIN the marker or stock table. categoryProductIds runs a separate lookup of the
 * products in a category and collects their ids.
 */
#include "productlist/facet_filter.h"

#include "model/listing.h"
#include "model/value_lists.h"
#include "shell/connection.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace productlist {

QStringList operatorCaptions()
{
    return {u"ÉS (AND)"_s, u"VAGY (OR)"_s};
}

QString GetOperandus(int index)
{
    // Any index other than 1, including -1 for no selection, gives AND.
    return index == 1 ? u"OR"_s : u"AND"_s;
}

QString facetClause(int index, const QStringList& checked)
{
    const QString column = model::GetFieldName(index);
    QString clause;
    for (const QString& value : checked) {
        if (!clause.isEmpty())
            clause += u" OR "_s;
        // Example: column c with checked values x and y gives "(c='x') OR (c='y')", which then
        // gets the outer brackets.
        clause += u"("_s + column + u"="_s + shell::sqlQuote(value) + u")"_s;
    }
    // The test is on the text, so a value or column holding "or" is wrapped as well.
    if (clause.contains(u"AND"_s, Qt::CaseInsensitive) || clause.contains(u"OR"_s, Qt::CaseInsensitive))
        clause = u"("_s + clause + u")"_s;
    return clause;
}

QString filterSql(const QList<ActiveFacet>& facets, int operatorIndex, const QString& orderBy)
{
    QString where;
    bool markers = false;
    bool stock = false;
    QList<ActiveFacet> ordered = facets;
    // Sorting by index makes the clause order independent of the order facets were activated;
    // stable_sort keeps facets with the same index in their given order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ActiveFacet& a, const ActiveFacet& b) { return a.index < b.index; });
    for (const ActiveFacet& facet : std::as_const(ordered)) {
        const QString clause = facetClause(facet.index, facet.checked);
        // A facet with nothing checked adds no clause and no join.
        if (clause.isEmpty())
            continue;
        markers = markers || facet.index == model::aMarkerFacet;
        stock = stock || facet.index == model::stockFacet;
        if (!where.isEmpty())
            where += u' ' + GetOperandus(operatorIndex) + u' ';
        where += clause;
    }
    QString from = u"SELECT "_s + u"*"_s + u" "_s + u"FROM laptop_adatbazis"_s;
    // Without these facets the statement reads the plain table with no alias, so the joined
    // columns exist only when a clause needs them.
    if (markers || stock) {
        from += u" a"_s;
        if (markers)
            from += u" LEFT JOIN a_betu b "_s + u"ON a.id=b.a_product_id"_s;
        if (stock)
            from += u" LEFT JOIN product_raktaron c "_s + u"ON a.id=c.prod_rak_product_id"_s;
    }
    if (where.isEmpty())
        return from + u' ' + orderBy + u';';
    return from + u" WHERE "_s + where + u' ' + orderBy + u';';
}

QString categoryProductsSql(const QString& categoryId)
{
    return u"SELECT prod_cat_product_id FROM product_categories WHERE prod_cat_type_id='0' AND prod_cat_category_id="_s
        + shell::sqlQuote(categoryId) + u" "_s + u"ORDER BY prod_cat_id DESC;"_s;
}

QStringList categoryProductIds(shell::Interaction& io, shell::Query& query, const QString& categoryId)
{
    QStringList ids;
    // If the query fails, an empty list is returned; the failure is left to RunQuery to handle.
    if (!shell::RunQuery(io, query, categoryProductsSql(categoryId)))
        return ids;
    while (query.next())
        ids.append(query.text(0));
    return ids;
}

} // namespace productlist
