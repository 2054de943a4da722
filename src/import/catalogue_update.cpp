/*
 * Compares a workbook row with the stored product that has the same serial, and makes the stored
 * product match the row. The call operator serves as the importer's per-row existing hook. It
 * loads the newest product with the row's serial and has productChanges list every difference in
 * columns, fixed prices, stock flag, currency and category paths. It reports that list through the
 * changed callback, then runs statements only for the parts that differ. prepare must succeed
 * first, because the category comparison reads the names loaded into m_categories.
 */
#include "import/catalogue_update.h"

#include <algorithm>

#include "import/import_sql.h"
#include "model/marker_sql.h"
#include "model/markers.h"
#include "model/product_columns.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace import {

namespace {

// The fixed-price columns, in the shops' order.
const QStringList fixFields = [] {
    // One column per site, in Site::all order. productChanges indexes this list for sites 0 to 2.
    QStringList fields;
    for (const shell::Site site : shell::Site::all())
        fields.append(site.suffixed(u"fix_ar_"));
    return fields;
}();

// "fix_ar_hu='1', fix_ar_sk='2', fix_ar_cz='3'"
QString fixPriceSets(const QStringList& prices)
{
    QStringList sets;
    // A missing price becomes an empty value, quoted.
    for (int site = 0; site < fixFields.size(); ++site)
        sets.append(fixFields.at(site) + u'=' + sqlQuote(prices.value(site)));
    return sets.join(u", "_s);
}

QString stockText(bool inStock)
{
    return inStock ? u"in stock"_s : u"not in stock"_s;
}

// What the import assigns for the paths: every level of every path.
QSet<QString> rowPaths(const QList<QStringList>& paths)
{
    QSet<QString> result;
    for (const QStringList& path : paths) {
        // Path {"A","B"} gives "A" and "A/B", because the import assigns the product to every
        // level of a path.
        for (qsizetype level = 1; level <= path.size(); ++level)
            result.insert(path.mid(0, level).join(u'/'));
    }
    return result;
}

QString sortedJoined(const QSet<QString>& paths)
{
    // Sorting keeps the before and after texts independent of set order, so the two can be
    // compared by eye.
    QStringList list(paths.cbegin(), paths.cend());
    std::sort(list.begin(), list.end());
    return list.join(u'|');
}

QString setColumns(const QList<FieldChange>& changes)
{
    QStringList sets;
    for (const FieldChange& c : changes) {
        // Only fields that are product columns from index 1 on get a SET. Fixed prices, stock,
        // currency and categories have their own statements.
        for (int i = 1; i < model::productColumnCount; ++i) {
            if (model::productColumnName(i) == c.field)
                sets.append(u'`' + c.field + u"`="_s + sqlQuote(c.after));
        }
    }
    return sets.join(u", "_s);
}

} // namespace

QList<FieldChange> productChanges(const StoredProduct& stored, const ImportRow& row, const CategoryNames& categories)
{
    QList<FieldChange> changes;
    // Stored column 0 is never compared. Stored column i lines up with row.product i-1.
    for (int i = 1; i < model::productColumnCount; ++i) {
        const QString before = stored.columns.value(i);
        const QString after = row.product.value(i - 1);
        if (before != after)
            changes.append({model::productColumnName(i), before, after});
    }
    for (int site = 0; site < 3; ++site) {
        // A missing price counts as "0" on both sides. So a product without fix_arak values and a
        // row of zero prices show no change.
        const QString before = stored.fixPrices.value(site, u"0"_s);
        const QString after = row.fixPrices.value(site, u"0"_s);
        if (before != after)
            changes.append({fixFields.at(site), before, after});
    }
    if (stored.inStock != row.inStock)
        changes.append({u"stock"_s, stockText(stored.inStock), stockText(row.inStock)});
    if (stored.currency != row.currency)
        changes.append({u"currency"_s, stored.currency, row.currency});
    const QSet<QString> before = categories.assignedPaths(stored.categoryIds);
    const QSet<QString> after = rowPaths(row.categoryPaths);
    if (before != after)
        changes.append({u"categories"_s, sortedJoined(before), sortedJoined(after)});
    return changes;
}

CatalogueUpdater::CatalogueUpdater(shell::Interaction& io, shell::Connection& connection, bool dryRun, Changed changed)
    : m_io(io), m_connection(connection), m_dryRun(dryRun), m_changed(std::move(changed))
{
}

CatalogueUpdater::~CatalogueUpdater() = default;

bool CatalogueUpdater::prepare()
{
    return m_categories.load(m_io, m_connection);
}

bool CatalogueUpdater::write(shell::Query& query, const QString& sql, QString& error)
{
    if (m_dryRun || query.exec(sql))
        return true;
    error = query.errorText() + u" ("_s + sql + u')';
    return false;
}

std::optional<ExistingRow> CatalogueUpdater::operator()(const ImportRow& row)
{
    shell::Query query(m_connection);
    // If several products share the serial, only the newest (highest id) is updated. No match
    // returns nullopt, so the importer adds the row as a new product.
    const QString find = layout_sql::selectStored(u"l.sorszam="_s + sqlQuote(row.serial), u"l.id DESC LIMIT 1"_s);
    ExistingRow result;
    if (!query.exec(find)) {
        result.error = query.errorText() + u" ("_s + find + u')';
        return result;
    }
    if (!query.next())
        return std::nullopt;
    const StoredProduct stored = storedProduct(query);
    result.id = stored.id();
    const QList<FieldChange> changes = productChanges(stored, row, m_categories);
    // Written but unchanged: the importer counts the row under productsUnchanged.
    result.written = true;
    if (changes.isEmpty())
        return result;
    result.changed = true;
    if (m_changed)
        m_changed(row, result.id, changes);
    const QString id = sqlQuote(result.id);
    QString& error = result.error;
    const auto fails = [&](const QString& sql) { return !write(query, sql, error); };
    const QString sets = setColumns(changes);
    // sets is empty when no product column changed, and then no UPDATE runs.
    bool ok = sets.isEmpty() || !fails(u"UPDATE laptop_adatbazis SET "_s + sets + u" WHERE id="_s + id + u";"_s);
    const bool fixChanged = std::any_of(changes.cbegin(), changes.cend(),
                                        [](const FieldChange& c) { return fixFields.contains(c.field); });
    if (ok && fixChanged) {
        // A product without stored fixed prices gets a new fix_arak row instead of an UPDATE.
        ok = stored.fixPrices.isEmpty()
            ? !fails(import_sql::insertFixPrices(result.id, row.fixPrices))
            : !fails(u"UPDATE fix_arak SET "_s + fixPriceSets(row.fixPrices) + u" WHERE fix_product_id="_s + id
                     + u" AND fix_product_type_id='0';"_s);
    }
    if (ok && stored.inStock != row.inStock) {
        ok = row.inStock ? !fails(model::marker_sql::insertInStock(result.id))
                         : !fails(u"DELETE FROM product_raktaron WHERE prod_rak_product_id="_s + id
                                  + u" AND prod_rak_product_type_id='0';"_s);
    }
    if (ok && stored.currency != row.currency) {
        ok = stored.currency.isEmpty()
            ? !fails(import_sql::insertCurrency(result.id, row.currency))
            : !fails(u"UPDATE product_valuta SET prod_val_valuta="_s + sqlQuote(row.currency)
                     + u" WHERE prod_val_product_id="_s + id + u" AND prod_val_product_type_id='0';"_s);
    }
    // productChanges appends the categories change last, so checking last() is enough.
    if (ok && changes.last().field == u"categories"_s) {
        // The row's paths are assigned again by the import, as for a new product.
        ok = !fails(u"DELETE FROM product_categories WHERE prod_cat_product_id="_s + id
                    + u" AND prod_cat_type_id='0';"_s);
        // Tells the importer to assign the row's paths again through its own category lookup.
        result.assignCategories = ok;
    }
    // Runs only for a changed product, and never in a dry run. A failure refuses the whole row
    // under its savepoint.
    if (ok && !m_dryRun && !model::AddToMarkerA(m_io, query, result.id)) {
        error = u"the product could not be marked A"_s;
        ok = false;
    }
    result.written = ok;
    return result;
}

} // namespace import
