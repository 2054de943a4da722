/*
 * Assigns one custom-field definition to every product of a chosen category of a site, or removes
 * it from them. The grid lists the site's definitions. categoryLabel and fieldLabel encode the
 * user's two choices as "|"-separated labels. apply parses them back, resolves the category id and
 * lists its products, then looks up each product's assignment before inserting or deleting it.
 * apply needs an opened connection and reports progress in a window it creates.
 */
#include "managers/category_custom_fields.h"

#include <cmath>

#include "categories/category_operations.h"
#include "categories/category_tree.h"
#include "common/text.h"
#include "managers/custom_fields.h"
#include "managers/managers_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace managers {


CategoryCustomFields::CategoryCustomFields(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, customFieldLayout(false))
{
}

void CategoryCustomFields::setSite(const QString& code)
{
    m_site = siteOrHu(code);
}

bool CategoryCustomFields::refreshGrid()
{
    return list(sql::customFieldListing(m_site, common::trim(m_search)));
}

QString CategoryCustomFields::categoryLabel(const categories::CategoryTree& tree, int node)
{
    if (!tree.contains(node))
        return notSelected;
    // apply passes both the text and the level to the category lookup: "Laptops" at level 2 gives
    // "Laptops|2".
    return tree.text(node) + u'|' + QString::number(tree.level(node));
}

QString CategoryCustomFields::fieldLabel()
{
    if (!checkCurrent(u"No records listed"_s, u"No record selected"_s))
        return {};
    // The site is carried inside the label, so apply writes for the site the definition was listed
    // under, even if the site filter changes afterwards.
    return current(u"cf_id"_s) + u'|' + current(u"cf_name"_s) + u'|' + m_site;
}

std::optional<int> CategoryCustomFields::apply(const QString& categoryLabel, const QString& fieldLabel, bool remove)
{
    if (categoryLabel == notSelected || fieldLabel == notSelected || categoryLabel.isEmpty() || fieldLabel.isEmpty()) {
        io().message(u"You have to select items first"_s);
        return std::nullopt;
    }
    const QStringList category = categoryLabel.split(u'|');
    const QStringList field = fieldLabel.split(u'|');
    bool levelOk = false;
    // The level is parsed only when the label has exactly two parts; a text containing "|" gives
    // more parts and ends apply below without a message.
    const int level = category.size() == 2 ? category.at(1).toInt(&levelOk) : 0;
    if (category.size() != 2 || field.size() != 3 || !levelOk || !connection() || !connection()->wasOpened())
        return std::nullopt;
    const QString& cfId = field.at(0);
    const QString& name = field.at(1);
    const QString& site = field.at(2);
    const QString caption = remove ? u":: DELETE ASSIGN :: Progress windows (Custom Field -> Category)"_s
                                   : u":: ASSIGN :: Progress windows (Custom Field -> Category)"_s;
    const std::unique_ptr<shell::Progress> progress = io().progress(caption);
    progress->setRange(0, 100);
    shell::Query query(*connection());
    const QString categoryId = categories::GetCategoryIDFromNameAndLevel(io(), query, category.at(0), level);
    if (categoryId == u"-1"_s)
        return std::nullopt;
    if (!shell::RunQuery(io(), query, sql::categoryProducts(categoryId)))
        return std::nullopt;
    QStringList products;
    while (query.next())
        products.append(query.text(0));
    if (products.isEmpty()) {
        io().message(u"Nem talaltam gepet ezalatt a kategoria alatt"_s);
        // Zero, not nullopt: the query ran but there was nothing to change.
        return 0;
    }
    progress->log(remove ? u"Operation Starting"_s : u"Operation Started"_s);
    int changed = 0;
    const int total = int(products.size());
    for (int n = 1; n <= total; ++n) {
        const QString& product = products.at(n - 1);
        // Percent done, rounded: product 1 of 3 gives 33, and product 3 of 3 gives 100.
        progress->setValue(int(std::nearbyint(double(n) / total * 100.0)));
        progress->log(remove ? u"Delete Assign to Custom Field: "_s + name + u" From Category: "_s + category.at(0)
                             : u"Assigning Custom Field: "_s + name + u" To category: "_s + category.at(0));
        progress->setCaption(caption + u' ' + QString::number(n) + u" of "_s + QString::number(total));
        io().pump();
        shell::Query look(*connection());
        // When removing, the lookup selects only pcf_id, so look.text(0) is the key to delete. A
        // failed lookup skips just this product.
        if (!shell::RunQuery(io(), look, sql::assignedCustomField(site, product, cfId, name, remove)))
            continue;
        const bool found = look.next();
        // Inserts only where no row exists and deletes only where one does, so a second ASSIGN
        // adds nothing. Each statement that succeeds counts one.
        if (!remove && !found)
            changed += run(sql::insertProductCustomField(cfId, name, product, site)) ? 1 : 0;
        else if (remove && found)
            changed += run(sql::deleteProductCustomField(look.text(0))) ? 1 : 0;
    }
    return changed;
}

int findCategoryNode(const categories::CategoryTree& tree, const QString& text)
{
    if (text.isEmpty())
        return categories::CategoryTree::noNode;
    // The match is a case-insensitive substring: "lap" finds "Laptops", and the first node in
    // display order wins.
    for (const categories::CategoryTree::NodeId node : tree.displayOrder()) {
        if (tree.text(node).contains(text, Qt::CaseInsensitive))
            return node;
    }
    return categories::CategoryTree::noNode;
}

} // namespace managers
