/*
 * Manages one product's characteristics: a grid of its jellemzok rows, loading them as
 * Characteristic values and saving them back. setProductId must come before refreshGrid,
 * newCharacteristic and the deletes, because all of them use the stored product id. The two stored
 * image flags are folded into needImage plus green on load and unfolded on save. The site is kept
 * to the entries characteristicSites gives.
 */
#include "managers/characteristics.h"

#include "common/numeric.h"
#include "common/text.h"
#include "managers/managers_sql.h"
#include "managers/site_properties.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

ColumnLayout characteristicLayout()
{
    // Captions, visibility flags and column widths, in matching order; ID and Gép ID stay hidden.
    return {{u"ID"_s, u"Gép ID"_s, u"Site"_s, u"Need Image (GREEN)"_s, u"Need Image (RED)"_s, u"Title"_s,
             u"Value"_s},
            {false, false, true, true, true, true, true},
            {10, 10, 50, 50, 50, 300, 300}};
}

} // namespace

CharacteristicsManager::CharacteristicsManager(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, characteristicLayout())
{
}

bool CharacteristicsManager::refreshGrid()
{
    return list(sql::characteristicListing(m_productId));
}

Characteristic CharacteristicsManager::newCharacteristic() const
{
    Characteristic c;
    c.productId = m_productId;
    return c;
}

std::optional<Characteristic> CharacteristicsManager::editCharacteristic()
{
    if (!checkCurrent(u"No records in the database"_s, u"No record is selected"_s))
        return std::nullopt;
    Characteristic c;
    c.key = current(u"jell_id"_s);
    c.productId = m_productId;
    c.site = current(u"jell_site"_s);
    // Two stored flags become one switch: green only gives needImage with green, red only gives
    // needImage with red, and neither gives no image. When both are set, red wins.
    const bool green = common::StrToBool(current(u"jell_need_image_green"_s));
    const bool red = common::StrToBool(current(u"jell_need_image_red"_s));
    c.needImage = green || red;
    c.green = !red;
    c.title = current(u"jell_title"_s);
    c.value = current(u"jell_value"_s);
    return c;
}

bool CharacteristicsManager::deleteCurrent()
{
    if (!checkCurrent(u"No records in the database"_s, u"No record is selected"_s))
        return false;
    if (!io().confirmDestructive(u"Do you really want to delete the selected entry?"_s))
        return false;
    const bool done = run(sql::deleteCharacteristic(current(u"jell_id"_s)));
    refreshGrid();
    return done;
}

bool CharacteristicsManager::deleteAll()
{
    if (!checkRows(u"No records in the database"_s))
        return false;
    // The prompt names the product id, so the user sees which product loses all its rows.
    if (!io().confirmDestructive(u"Do you really want to delete all items associated with id: "_s + m_productId
                                 + u'?'))
        return false;
    // Deletes by jell_gep_id alone, so the product's rows for every site go.
    const bool done = run(sql::deleteCharacteristics(m_productId));
    refreshGrid();
    return done;
}

QStringList characteristicSites()
{
    // "all" comes first and "none" last, with every site code between them; saveCharacteristic
    // also checks a site against this list.
    QStringList sites{u"all"_s};
    for (const shell::Site site : shell::Site::all())
        sites.append(site.code());
    sites.append(u"none"_s);
    return sites;
}

CharacteristicChoices loadCharacteristicChoices(shell::Connection& connection, shell::Interaction& io)
{
    QStringList titles;
    QStringList values;
    shell::Query query(connection);
    // A failed query leaves both lists empty, and the choices come back empty rather than failing.
    if (shell::RunQuery(io, query, sql::characteristicChoices())) {
        while (query.next()) {
            titles.append(common::trim(query.text(0)));
            values.append(common::trim(query.text(1)));
            io.pump();
        }
    }
    return {sortedDistinct(titles), sortedDistinct(values)};
}

bool saveCharacteristic(shell::Connection& main, shell::Interaction& io, const Characteristic& c)
{
    const QString title = common::trim(c.title);
    if (title.isEmpty()) {
        io.message(u"Record must have title!"_s);
        return false;
    }
    const sql::CharacteristicValues values{c.productId,
                                           characteristicSites().contains(c.site) ? c.site : u"all"_s,
                                           c.needImage && c.green,
                                           c.needImage && !c.green,
                                           common::MagicQuotes(title),
                                           common::MagicQuotes(c.value)};
    // The key "NA" marks a row not yet stored; any other key updates that jell_id.
    const QString sql = c.key == Characteristic::newKey ? sql::insertCharacteristic(values)
                                                        : sql::updateCharacteristic(c.key, values);
    return runOnOwnConnection(main, io, sql, u"Can't connect to sql database"_s);
}

} // namespace managers
