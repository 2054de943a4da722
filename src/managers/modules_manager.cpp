/*
 * Keeps one site's module grid. The site, the product and position filters and the search text
 * live in members and become the listing statement that each refresh runs. The filter and editor
 * boxes are filled from single-column queries. NEW and EDIT hand out a Module, and the editor
 * caption from editorCaptionFor later tells saveModule the site and whether to insert or update.
 * Deletes ask first and refresh the grid whatever the outcome.
 */
#include "managers/modules_manager.h"

#include <QRegularExpression>

#include "common/numeric.h"
#include "common/text.h"
#include "managers/managers_sql.h"
#include "managers/site_properties.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

// ID and Product Type ID get false in the flag list, which pairs with the captions by index.
ColumnLayout moduleLayout()
{
    return {{u"ID"_s, u"Position"_s, u"Caption"_s, u"Caption Visible"_s, u"Text"_s, u"Product Type ID"_s,
             u"Product ID"_s},
            {false, true, true, true, true, false, true}};
}

// Takes column 0 of each result row. Without an opened connection nothing runs, and a failed query
// also leaves the list empty.
QStringList firstColumn(shell::Connection* connection, shell::Interaction& io, const QString& sql)
{
    QStringList values;
    if (!connection || !connection->wasOpened())
        return values;
    shell::Query query(*connection);
    if (shell::RunQuery(io, query, sql)) {
        while (query.next())
            values.append(query.text(0));
    }
    return values;
}

} // namespace

ModulesManager::ModulesManager(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, moduleLayout())
{
}

void ModulesManager::setSite(const QString& code)
{
    m_site = siteOrHu(code);
}

void ModulesManager::setFilter(const QString& product, const QString& position, const QString& search)
{
    // An empty box means no filter and is stored as "ALL", so listingSql and the delete paths test
    // one value.
    m_product = product.isEmpty() ? all : product;
    m_position = position.isEmpty() ? all : position;
    m_search = search;
}

void ModulesManager::lockToProduct(const QString& id)
{
    m_locked = true;
    m_product = id;
    m_search.clear();
}

QString ModulesManager::listingSql() const
{
    // "ALL" becomes an empty string, which the statement builder takes as no filter. For example,
    // product "ALL" and position "top" give moduleListing(site, "", "top", search).
    return sql::moduleListing(m_site, m_product == all ? QString() : m_product,
                              m_position == all ? QString() : m_position, m_search);
}

bool ModulesManager::refreshGrid()
{
    return list(listingSql());
}

QStringList ModulesManager::productChoices()
{
    QStringList choices;
    // Prepending reverses the query's order: rows 1, 2, 3 become "ALL", 3, 2, 1.
    for (const QString& id : firstColumn(connection(), io(), sql::moduleProductIds()))
        choices.prepend(id);
    choices.prepend(all);
    return choices;
}

QStringList ModulesManager::positionChoices()
{
    QStringList choices;
    for (const QString& position : firstColumn(connection(), io(), sql::modulePositions(m_site)))
        insertAtTopWhenMissing(choices, position);
    // These go in after the site's positions, so when both are missing "bottom" lands first and
    // "top" second, right below "ALL".
    insertAtTopWhenMissing(choices, u"top"_s);
    insertAtTopWhenMissing(choices, u"bottom"_s);
    choices.prepend(all);
    return choices;
}

const QStringList& ModulesManager::standardPositions()
{
    // The list is built once, on the first call. editorPositions puts the missing ones on top one
    // by one, so they appear in the reverse of this order.
    static const QStringList positions{
        u"processzor_top"_s,         u"processzor_bottom"_s,         u"kijelzo_top"_s,
        u"kijelzo_bottom"_s,         u"memoria_top"_s,               u"memoria_bottom"_s,
        u"hattertar_top"_s,          u"hattertar_bottom"_s,          u"grafikus_kartya_top"_s,
        u"grafikus_kartya_bottom"_s, u"optikai_meghajto_top"_s,      u"optikai_meghajto_bottom"_s,
        u"egyeb_jellemzok_top"_s,    u"egyeb_jellemzok_bottom"_s,    u"operacios_rendszer_top"_s,
        u"operacios_rendszer_bottom"_s, u"billentyuzet_top"_s,       u"billentyuzet_bottom"_s,
        u"keszlet_top"_s,            u"keszlet_bottom"_s,            u"garancia_top"_s,
        u"garancia_bottom"_s,        u"bottom"_s,                    u"top"_s};
    return positions;
}

QStringList ModulesManager::editorPositions()
{
    QStringList positions = sortedDistinct(firstColumn(connection(), io(), sql::modulePositions(m_site)));
    for (const QString& position : standardPositions())
        insertAtTopWhenMissing(positions, position);
    return positions;
}

std::optional<Module> ModulesManager::newModule()
{
    if (m_product == all) {
        io().message(u"Modult csak termék mellé lehet létrehozni. Elõbb meg kell jelölni egy termék id-t"_s);
        return std::nullopt;
    }
    // The other fields keep Module's defaults: an empty key, which marks the module as new, a
    // visible title and product type "0".
    Module module;
    module.productId = m_product;
    return module;
}

std::optional<Module> ModulesManager::editModule()
{
    if (!checkCurrent(u"No records in database"_s, u"No record is selected"_s))
        return std::nullopt;
    Module module;
    module.key = current(u"mod_id"_s);
    module.position = current(u"mod_position"_s);
    module.titleVisible = common::StrToBool(current(u"mod_box_caption_visible"_s));
    module.title = current(u"mod_box_caption"_s);
    module.content = current(u"mod_text"_s);
    module.productType = current(u"mod_product_type_id"_s);
    module.productId = current(u"mod_product_id"_s);
    return module;
}

QString ModulesManager::editorCaptionFor(bool add) const
{
    // The caption carries the mode and the site. saveModule reads both back from it, so the editor
    // needs no other state.
    return editorCaption(editorDesign, add ? u"add"_s : u"edit"_s, m_site);
}

bool ModulesManager::deleteCurrent()
{
    if (!checkCurrent(u"No records in database"_s, u"No record is selected"_s))
        return false;
    const QString key = current(u"mod_id"_s);
    if (!io().confirmDestructive(u"Do you really want to delete module with id: "_s + key))
        return false;
    const bool done = run(sql::deleteModule(m_site, key));
    // The grid is refreshed even when the delete failed, so it shows what is actually stored.
    refreshGrid();
    return done;
}

bool ModulesManager::deleteAll()
{
    if (!checkRows(u"No records in database"_s))
        return false;
    const bool oneProduct = m_product != all;
    const QString site = common::asciiUpper(m_site);
    const QString question =
        oneProduct ? QString(u"Do you really want to delete every module of product: "_s + m_product + u" on site "_s
                             + site + u'?')
                   : QString(u"Do you really want to empty the database? Every product's modules on site "_s + site
                             + u" will be deleted."_s);
    if (!io().confirmDestructive(question))
        return false;
    // An empty product id makes the statement cover every product on the site.
    const bool done = run(sql::deleteModules(m_site, oneProduct ? m_product : QString()));
    refreshGrid();
    return done;
}

QString cleanCode(const QString& content)
{
    QString text = content;
    // One pass halves a run rather than collapsing it, so the loop repeats: five blanks become
    // three, then two, then one.
    while (text.contains(u"  "_s))
        text.replace(u"  "_s, u" "_s);
    return text;
}

QString joinContentLines(const QString& content)
{
    QString joined;
    // CR LF, a lone CR and a lone LF all end a line. Empty lines vanish and no separator is put
    // back, so "<p>a</p>\r\n\r\n<p>b</p>" is stored as "<p>a</p><p>b</p>".
    for (const QString& line : content.split(QRegularExpression(u"\r\n|\r|\n"_s))) {
        if (!line.isEmpty())
            joined += line;
    }
    return joined;
}

bool saveModule(shell::Connection& main, shell::Interaction& io, const QString& caption, const Module& module)
{
    // The site becomes part of the table name, so anything but hu, sk or cz stops here before a
    // statement is built.
    const QString site = captionSite(caption);
    if (!isSiteCode(site))
        return false;
    // The position is stored in lower case, the title and the joined content go through
    // MagicQuotes, and the product fields go as given.
    sql::ModuleValues values{common::asciiLower(module.position), common::MagicQuotes(module.title),
                             common::BoolToStr(module.titleVisible),
                             common::MagicQuotes(joinContentLines(module.content)), module.productType,
                             module.productId};
    const QString sql =
        isAddCaption(caption) ? sql::insertModule(site, values) : sql::updateModule(site, module.key, values);
    return runOnOwnConnection(main, io, sql);
}

} // namespace managers
