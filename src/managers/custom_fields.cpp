/*
 * Edits a site's custom-field definitions. Each is a titled, named record with a cart flag and two
 * parallel lists, items and their values, stored "|"-joined. CustomFieldsManager lists, loads and
 * deletes the definitions of one site; its editor caption carries the mode and the site, and
 * saveCustomField reads both back from that caption. ItemValueLists keeps the two lists the same
 * length and inserts, moves and deletes pairs together, so an item never parts from its value.
 * Before a definition is added, its name is checked on a separate connection.
 */
#include "managers/custom_fields.h"

#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "managers/managers_sql.h"
#include "managers/site_properties.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace managers {

ColumnLayout customFieldLayout(bool cartVisible)
{
    // Captions with visibility flags: ID is always hidden, and CART ATRIBUTE follows cartVisible.
    return {{u"ID"_s, u"TITLE"_s, u"NAME"_s, u"CART ATRIBUTE"_s, u"ITEMS"_s, u"VALUES"_s},
            {false, true, true, cartVisible, true, true}};
}

CustomFieldsManager::CustomFieldsManager(shell::Connection* connection, shell::Interaction& io)
    : RecordList(connection, io, customFieldLayout(true))
{
}

void CustomFieldsManager::setSite(const QString& code)
{
    m_site = siteOrHu(code);
}

QString CustomFieldsManager::listingSql() const
{
    return sql::customFieldListing(m_site, m_search);
}

bool CustomFieldsManager::refreshGrid()
{
    return list(listingSql());
}

QString CustomFieldsManager::editorCaptionFor(bool add) const
{
    // saveCustomField later finds "add" and the site in this caption, so the caption must keep
    // both.
    return editorCaption(editorDesign, add ? u"add"_s : u"edit"_s, m_site);
}

std::optional<CustomField> CustomFieldsManager::editField()
{
    if (!checkCurrent(u"No records in database"_s, u"No record selected"_s))
        return std::nullopt;
    CustomField field;
    field.key = current(u"cf_id"_s);
    field.name = current(u"cf_name"_s);
    field.title = current(u"cf_title"_s);
    field.cartAttribute = common::StrToBool(current(u"cf_cart_atribute"_s));
    // The stored columns hold "|"-joined lists, as saveCustomField writes them. Both are read with
    // the same separator, so items[i] still pairs with values[i].
    field.items = common::StringExtract(current(u"cf_items"_s), u'|');
    field.values = common::StringExtract(current(u"cf_values"_s), u'|');
    return field;
}

bool CustomFieldsManager::deleteCurrent()
{
    if (!checkCurrent(u"No records in database"_s, u"No record is selected"_s))
        return false;
    if (!io().confirmDestructive(u"Do you really want to delete the selected item?"_s))
        return false;
    // Deletes only from this site's table; other sites' definitions stay.
    const bool done = run(sql::deleteCustomField(m_site, current(u"cf_id"_s)));
    refreshGrid();
    return done;
}

bool CustomFieldsManager::deleteAll()
{
    if (!checkRows(u"no records in database"_s))
        return false;
    if (!io().confirmDestructive(u"Do you really want to empty the database"_s))
        return false;
    const bool done = run(sql::deleteCustomFields(m_site));
    refreshGrid();
    return done;
}

// Three items with one value "x" give the values "x", "0", "0"; one item with two values gets an
// empty item appended.
ItemValueLists::ItemValueLists(QStringList items, QStringList values)
    : m_items(std::move(items)), m_values(std::move(values))
{
    // The lists move together: a stored pair of unequal length is padded, never cut.
    while (m_values.size() < m_items.size())
        m_values.append(u"0"_s);
    while (m_items.size() < m_values.size())
        m_items.append(QString());
}

bool ItemValueLists::add(const QString& item, const QString& value)
{
    if (item.isEmpty() || value.isEmpty())
        return false;
    m_items.prepend(item);
    m_values.prepend(value);
    m_selected = 0;
    return true;
}

bool ItemValueLists::checkSelected(shell::Interaction& io, const QString& empty)
{
    if (m_items.isEmpty()) {
        io.message(empty);
        return false;
    }
    // When the list is empty the caller's own message is shown; a selection of -1, or one past the
    // end, gets the general one.
    if (m_selected < 0 || m_selected >= m_items.size()) {
        io.message(u"You have to select an item first"_s);
        return false;
    }
    return true;
}

bool ItemValueLists::editSelected(shell::Interaction& io)
{
    if (!checkSelected(io, u"No item there to edit"_s))
        return false;
    // The item is stored as typed; only the value passes through normaliseItemValue.
    m_items[m_selected] = shell::inputBox(io, u"EDIT ITEM"_s, u"Enter new items name: "_s, m_items.at(m_selected));
    const QString value = shell::inputBox(io, u"EDIT VALUE"_s, u"Enter new value: "_s, m_values.at(m_selected));
    m_values[m_selected] = normaliseItemValue(value);
    return true;
}

bool ItemValueLists::deleteSelected(shell::Interaction& io)
{
    if (!checkSelected(io, u"No item delete there."_s))
        return false;
    if (!io.confirm(u"Do you really want to delete the selected item?"_s))
        return false;
    m_items.removeAt(m_selected);
    m_values.removeAt(m_selected);
    // Removing a pair shifts the later rows up, so no row is kept selected.
    m_selected = -1;
    return true;
}

bool ItemValueLists::deleteAll(shell::Interaction& io)
{
    if (m_items.isEmpty()) {
        io.message(u"No item in list"_s);
        return false;
    }
    if (!io.confirm(u"Do you really want to empty both lists?"_s))
        return false;
    m_items.clear();
    m_values.clear();
    m_selected = -1;
    return true;
}

void ItemValueLists::moveTo(int to)
{
    // QList::move shifts the rows between the two positions. Doing it on both lists with the same
    // indexes keeps each item beside its value, and the selection follows the moved pair.
    m_items.move(m_selected, to);
    m_values.move(m_selected, to);
    m_selected = to;
}

bool ItemValueLists::moveFirst(shell::Interaction& io)
{
    if (!checkSelected(io, u"No item in list"_s))
        return false;
    if (m_selected == 0) {
        io.message(u"Can't move, item allready at the first position"_s);
        return false;
    }
    moveTo(0);
    return true;
}

bool ItemValueLists::moveUp(shell::Interaction& io)
{
    if (!checkSelected(io, u"No item in list"_s))
        return false;
    if (m_selected == 0) {
        io.message(u"Can't move up, item allready at the first position"_s);
        return false;
    }
    // With three rows and row 2 selected, moveUp selects row 1, and moveDown is refused.
    moveTo(m_selected - 1);
    return true;
}

bool ItemValueLists::moveDown(shell::Interaction& io)
{
    if (!checkSelected(io, u"No item in list"_s))
        return false;
    if (m_selected == m_items.size() - 1) {
        io.message(u"Can't move down, item allready on the last position"_s);
        return false;
    }
    moveTo(m_selected + 1);
    return true;
}

bool ItemValueLists::moveLast(shell::Interaction& io)
{
    if (!checkSelected(io, u"No item in list"_s))
        return false;
    if (m_selected == m_items.size() - 1) {
        io.message(u"Item is allready on the last position"_s);
        return false;
    }
    // The last index is size - 1: with four rows the pair goes to position 3.
    moveTo(int(m_items.size()) - 1);
    return true;
}

QString normaliseItemValue(const QString& text)
{
    const QString trimmed = common::trim(text);
    // Always "." as the decimal point: the value goes to the shops' files as it is stored.
    return trimmed.isEmpty() ? u"0"_s : common::MakeValidNumericValue_save(trimmed);
}

QString BuildListFromListBox(const QStringList& entries)
{
    // ["a","b","c"] gives "a|b|c", and an empty list gives an empty string.
    return entries.join(u'|');
}

bool CheckNameAvailability(shell::Connection& main, const QString& site, const QString& name)
{
    // Without a valid site code there is no table to look in, so the name counts as taken.
    if (!isSiteCode(site))
        return false;
    const std::unique_ptr<shell::Connection> own = main.openWorkingConnection();
    if (!own->isConnected())
        return false;
    shell::Query query(*own);
    if (!query.exec(sql::customFieldNameTaken(site, name)))
        return false;
    // The name is matched with LIKE anywhere in cf_name, so "col" is taken when "color" exists.
    // Any row found means taken.
    return !query.next();
}

bool saveCustomField(shell::Connection& main, shell::Interaction& io, const QString& caption,
                     const CustomField& field)
{
    const QString site = captionSite(caption);
    // The mode comes from the caption: "add" in any case means insert; otherwise the row with
    // field.key is updated.
    const bool add = common::containsCI(caption, u"add");
    const QString name = common::trim(field.name);
    const QString title = common::trim(field.title);
    // Only a new definition has its name checked; an edit writes its name unchecked.
    if (add && (name.isEmpty() || !CheckNameAvailability(main, site, name))) {
        io.message(u"Nem zold a pipa ezert nem tudom letrehozni. Annak a mezonek egyedinek kell lenni."_s);
        return false;
    }
    if (title.isEmpty()) {
        io.message(u"Record must have title!"_s);
        return false;
    }
    if (field.items.isEmpty() || field.values.isEmpty()) {
        io.message(u"Record must have at least 1 item and an associated value"_s);
        return false;
    }
    // A bad site is refused only after the field checks, and without a message.
    if (!isSiteCode(site))
        return false;
    const sql::CustomFieldValues values{title, name, field.cartAttribute, BuildListFromListBox(field.items),
                                       BuildListFromListBox(field.values)};
    const QString sql = add ? sql::insertCustomField(site, values) : sql::updateCustomField(site, field.key, values);
    return runOnOwnConnection(main, io, sql, u"Can't connect to server"_s);
}

} // namespace managers
