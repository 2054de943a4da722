#pragma once

#include <optional>

#include "managers/record_list.h"
#include "shell/site.h"

// The custom-field definitions of a site (custom_fields_<site>): the rules behind the
// "Custom Fields" window and its editor with the paired item and value lists.
namespace managers {

struct CustomField {
    QString key; // cf_id; empty for a new definition
    QString title;
    QString name;
    bool cartAttribute = true;
    QStringList items;
    QStringList values;
};

// The definitions' columns; the category window leaves CART ATRIBUTE out.
ColumnLayout customFieldLayout(bool cartVisible);

class CustomFieldsManager : public RecordList {
public:
    static inline const QString editorDesign = QStringLiteral("Record detail [item] (site)");

    CustomFieldsManager(shell::Connection* connection, shell::Interaction& io);

    const QString& site() const { return m_site; }
    void setSite(const QString& code);
    void setSearch(const QString& text) { m_search = text; }
    QString listingSql() const;
    bool refreshGrid() override;

    QString editorCaptionFor(bool add) const;
    CustomField newField() const { return {}; }
    std::optional<CustomField> editField();
    bool deleteCurrent() override;
    bool deleteAll() override;

private:
    QString m_site = shell::Site::hu.code();
    QString m_search;
};

// The items and their values, moved in lockstep, with the selected position.
class ItemValueLists {
public:
    ItemValueLists() = default;
    ItemValueLists(QStringList items, QStringList values);

    const QStringList& items() const { return m_items; }
    const QStringList& values() const { return m_values; }
    int selected() const { return m_selected; }
    void select(int row) { m_selected = row >= 0 && row < m_items.size() ? row : -1; }
    int size() const { return int(m_items.size()); }

    // ADD: both on top and selected; nothing when either is empty.
    bool add(const QString& item, const QString& value);
    // EDIT: asks for the item, then the value (normalised as the VALUE: box does).
    bool editSelected(shell::Interaction& io);
    bool deleteSelected(shell::Interaction& io);
    bool deleteAll(shell::Interaction& io);
    bool moveFirst(shell::Interaction& io);
    bool moveUp(shell::Interaction& io);
    bool moveDown(shell::Interaction& io);
    bool moveLast(shell::Interaction& io);

private:
    bool checkSelected(shell::Interaction& io, const QString& empty);
    void moveTo(int to);

    QStringList m_items;
    QStringList m_values;
    int m_selected = -1;
};

// The VALUE: box when it is left: "0" when empty, else the trimmed number made storable.
QString normaliseItemValue(const QString& text);
// The entries joined by "|", none after the last.
QString BuildListFromListBox(const QStringList& entries);
// Free when no definition of the site has a name containing name; a failure counts as
// taken.
bool CheckNameAvailability(shell::Connection& main, const QString& site, const QString& name);

// SAVE, with its checks in order: in add mode a free name, a title, at least one item.
// The site comes from the caption's "(…)". False when nothing was written.
bool saveCustomField(shell::Connection& main, shell::Interaction& io, const QString& caption,
                     const CustomField& field);

} // namespace managers
