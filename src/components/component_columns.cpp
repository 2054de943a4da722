/*
 * Holds one static table that says which converter and which builder serve each component column,
 * and finds a column by its name. Columns with their own parser name their functions directly. The
 * others go through element() or numbered(), which capture a kind number in a lambda, so the
 * shared Template or Template_Numbered applies that column's rules and all of them share one
 * builder.
 */
#include "components/component_records.h"

using namespace Qt::StringLiterals;

namespace components {

namespace {

ComponentColumn element(const QString& name, int kind)
{
    return {name, [kind](const QString& text) { return Template(text, kind); }, Build};
}

ComponentColumn numbered(const QString& name, int kind)
{
    return {name, [kind](const QString& text) { return Template_Numbered(text, kind); }, Build_Numbered};
}

} // namespace

const QList<ComponentColumn>& componentColumns()
{
    // A function-local static: it is built on the first call, thread-safely since C++11, and
    // componentColumn returns pointers into it that stay valid. Each element() kind must equal
    // that column's row in elementKind; kind 12 is the keyboard case that Template answers itself.
    static const QList<ComponentColumn> columns{
        {u"processzor"_s, Template_Processzor, Build_Processzor},
        {u"kijelzo"_s, Template_Kijelzo, Build_Kijelzo},
        {u"memoria"_s, Template_Memory, Build_Memory},
        {u"merevlemez"_s, Template_Merevlemez, Build_Merevlemez},
        {u"grafikus_kartya"_s, Template_GCard, build_GCard},
        element(u"optikai_meghajto"_s, 11),
        element(u"wifi"_s, 10),
        numbered(u"usb"_s, 0),
        element(u"kartyaolvaso"_s, 9),
        element(u"hdmi"_s, 8),
        element(u"vga"_s, 7),
        numbered(u"webkamera"_s, 1),
        element(u"esata"_s, 6),
        element(u"express_card"_s, 5),
        element(u"bluetooth"_s, 4),
        element(u"lan"_s, 3),
        element(u"tv"_s, 2),
        element(u"3g"_s, 1),
        element(u"ujjlenyomat_olvaso"_s, 0),
        {u"akkumulator"_s, Template_Akkumulator, Build_Akkumulator},
        numbered(u"operacios_rendszer"_s, 2),
        element(u"billentyuzet"_s, 12),
        {u"nagyraktar"_s, Template_Nagyraktar, {}},
    };
    return columns;
}

const ComponentColumn* componentColumn(QStringView name)
{
    for (const ComponentColumn& column : componentColumns()) {
        // Exact, case-sensitive match only.
        if (column.name == name)
            return &column;
    }
    return nullptr;
}

} // namespace components
