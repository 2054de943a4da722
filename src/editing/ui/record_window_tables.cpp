/*
 * Holds the fixed field and button lists that the record window's files share. Each list is a
 * function-local static, built on first call and returned by reference, so callers may keep the
 * reference. columnList and columnOf connect a field to the value list that fills its box.
 */
#include "editing/ui/record_window_tables.h"

#include "editing/component_editors.h"
#include "model/product_columns.h"
#include "model/value_lists.h"

using namespace Qt::StringLiterals;

namespace editing::recordwindow {

const QStringList& componentFields()
{
    static const QStringList fields{
        u"processzor"_s, u"kijelzo"_s, u"memoria"_s, u"merevlemez"_s, u"grafikus_kartya"_s, u"optikai_meghajto"_s,
        u"wifi"_s, u"usb"_s, u"kartyaolvaso"_s, u"billentyuzet"_s, u"operacios_rendszer"_s, u"hdmi"_s,
        u"vga"_s, u"webkamera"_s, u"esata"_s, u"expresscard"_s, u"bluetooth"_s, u"lan"_s,
        u"tv"_s, u"haromg"_s, u"ujjlenyomatolvaso"_s, u"akkumulator"_s};
    return fields;
}

const QStringList& identityFields()
{
    static const QStringList fields{u"gyarto"_s, u"product_number"_s, u"tipusmegnevezes"_s, u"nev"_s, u"tipus"_s};
    return fields;
}

const QStringList& freeTextFields()
{
    static const QStringList fields{u"kulonlegessegek"_s, u"kiegeszitok"_s, u"garancia"_s, u"extra_mezo"_s};
    return fields;
}

const QStringList& siteGroups()
{
    static const QStringList groups{u"tobbletnyeresegek"_s, u"kedvezmenyek"_s, u"fix_ar"_s};
    return groups;
}

const QList<CountButton>& countButtons()
{
    // The order matters: setCounts pairs these entries with countSideRecords results by index. The
    // names are also the m_buttons keys and the manager table keys.
    static const QList<CountButton> buttons{
        {u"categories"_s, u"Categories"_s},
        {u"blogs"_s, u"Blogs"_s},
        {u"siteSpecific"_s, u"SiteSpecific Properties"_s},
        {u"modules"_s, u"Modules"_s},
        {u"customFields"_s, u"Custom Fields"_s},
        {u"extraProperties"_s, u"Extra Properties"_s},
        {u"description"_s, u"Mutasd a Leírást"_s},
        {u"relatedProducts"_s, u"Kapcsolódó Termékek"_s},
        {u"relatedCategories"_s, u"Kapcsolódó Kategóriák"_s},
        {u"parameters"_s, u"Parameters"_s},
    };
    return buttons;
}

QStringList columnList(const model::ValueLists& lists, const QString& column)
{
    // The column is found by a linear search through the product columns by name. An unknown name
    // returns an empty list rather than failing.
    for (int i = 0; i < model::productColumnCount; ++i) {
        if (model::productColumnName(i) == column)
            return lists.list(i).values();
    }
    return {};
}

QString columnOf(const QString& field)
{
    // A component field may take its values from another column, named by its component button.
    // Any other field is its own column.
    if (const ComponentButton* b = componentButton(field))
        return b->column;
    return field;
}

} // namespace editing::recordwindow
