/*
 * Gives name-based access to the component fields of the record buffer and records whether an
 * editor changed one. The lookup table uses buffer names, not database column names, so callers
 * pass ComponentButton::field. takeEditorResult combines the lookup with a comparison and sets the
 * state's modified flag.
 */
#include "editing/editing_state.h"

using namespace Qt::StringLiterals;

namespace editing {

QString* ProductRecord::componentField(QStringView name)
{
    // Delegates to the const overload. The cast only removes the const that std::as_const added,
    // because this object is non-const here.
    return const_cast<QString*>(std::as_const(*this).componentField(name));
}

const QString* ProductRecord::componentField(QStringView name) const
{
    // A local table of names and member pointers. The match is exact and case-sensitive, so
    // "express_card" and "3g" return nullptr.
    const struct {
        QStringView name;
        const QString ProductRecord::*member;
    } fields[] = {
        {u"processzor", &ProductRecord::processzor},
        {u"kijelzo", &ProductRecord::kijelzo},
        {u"memoria", &ProductRecord::memoria},
        {u"merevlemez", &ProductRecord::merevlemez},
        {u"grafikus_kartya", &ProductRecord::grafikus_kartya},
        {u"optikai_meghajto", &ProductRecord::optikai_meghajto},
        {u"wifi", &ProductRecord::wifi},
        {u"usb", &ProductRecord::usb},
        {u"kartyaolvaso", &ProductRecord::kartyaolvaso},
        {u"hdmi", &ProductRecord::hdmi},
        {u"vga", &ProductRecord::vga},
        {u"webkamera", &ProductRecord::webkamera},
        {u"esata", &ProductRecord::esata},
        {u"expresscard", &ProductRecord::expresscard},
        {u"bluetooth", &ProductRecord::bluetooth},
        {u"lan", &ProductRecord::lan},
        {u"tv", &ProductRecord::tv},
        {u"haromg", &ProductRecord::haromg},
        {u"ujjlenyomatolvaso", &ProductRecord::ujjlenyomatolvaso},
        {u"akkumulator", &ProductRecord::akkumulator},
        {u"operacios_rendszer", &ProductRecord::operacios_rendszer},
        {u"billentyuzet", &ProductRecord::billentyuzet},
    };
    for (const auto& f : fields) {
        if (f.name == name)
            return &(this->*f.member);
    }
    return nullptr;
}

bool takeEditorResult(EditingState& state, QStringView field, const QString& boxText)
{
    const QString* value = state.records.componentField(field);
    // An unknown field or unchanged text leaves the flag alone. The flag is only ever set here,
    // never cleared.
    if (!value || *value == boxText)
        return false;
    state.modification_made = true;
    return true;
}

} // namespace editing
