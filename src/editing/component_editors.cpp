/*
 * Describes each "Modify" editor as data and runs the steps it takes. editorLayout gives the
 * fields, componentButtons ties a record field to its column, converter and editor kind, and
 * editorLists builds each field's drop-down from the column's stored values. prefillRecord or
 * prefillEntries turns the field's text into the starting values, and composeRecord or
 * composeEntries joins the edited values back, building readable text when conversion is on. A
 * record splits into parts at '|' ('+' for the battery); the list editors hold several
 * '^'-separated entries whose first part is a serial, and EntryList keeps their lines and the
 * entry being edited.
 */
#include "editing/component_editors.h"

#include "common/numbers.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "editing/combo_helpers.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

EditorField combo(const QString& label, bool snaps = true)
{
    // Combo boxes snap to a matching item on exit unless snaps is false. The serial fields and
    // both battery fields pass false.
    return {label, FieldType::Combo, snaps};
}

EditorField check(const QString& label)
{
    // Check boxes never snap.
    return {label, FieldType::Check, false};
}

QChar recordDelimiter(EditorKind kind)
{
    // Only the battery record joins its parts with '+'. Every other record, and every entry of a
    // list editor, uses '|'.
    return kind == EditorKind::Battery ? u'+' : u'|';
}

// parts, cut or padded with empty parts to n.
QStringList padded(QStringList parts, qsizetype n)
{
    // For example, ["a"] with n 3 becomes ["a","",""], and ["a","b","c","d"] with n 3 is cut to
    // ["a","b","c"].
    while (parts.size() < n)
        parts.append(QString());
    return parts.mid(0, n);
}

} // namespace

const EditorLayout& editorLayout(EditorKind kind)
{
    // Function-local statics are built once and returned by reference, so callers may keep the
    // reference. In multi-entry layouts the first field is the serial, which EntryList::startNew
    // fills.
    static const EditorLayout processor{
        u"TForm4"_s, u"Processzor módosítása"_s,
        {combo(u"Gyártó:"_s), combo(u"Típus:"_s), combo(u"Órajel:"_s), combo(u"Turbo órajel:"_s),
         {u"Magok száma:"_s, FieldType::Spin, false}, combo(u"Gyorsítótár"_s)},
        u"Close"_s, false, {}, {}};
    static const EditorLayout display{
        u"TForm5"_s, u"Kijelző módosítása"_s,
        {combo(u"Kijelzőméret:"_s), combo(u"HD?:"_s), combo(u"Kijelzőfelbontás:"_s), check(u"LED megvilágítás"_s),
         check(u"Matt"_s), check(u"TouchScreen"_s), combo(u"Egyéb tulajdonságok:"_s)},
        u"Cancel"_s, false, {}, {}};
    static const EditorLayout memory{
        u"TForm6"_s, u"Memória módosítása"_s,
        {combo(u"Memóriaméret:"_s), combo(u"Memóriatípus:"_s), combo(u"Memória sebesség:"_s)}, u"Cancel"_s, false, {}, {}};
    static const EditorLayout storage{
        u"TForm7"_s, u"Merevlemez módosítása"_s,
        {combo(u"Sorszám:"_s, false), combo(u"Méret:"_s), combo(u"Típus:"_s), combo(u"Sebesség:"_s),
         combo(u"Darabszám:"_s)},
        u"Cancel"_s, true, u"Merevlemezek:"_s, u" . Merevlemez adatai: "_s};
    static const EditorLayout graphics{
        u"TForm8"_s, u"Grafikus kártya módosítása"_s,
        {combo(u"Sorszám:"_s, false), combo(u"Gyártó:"_s), combo(u"Típus:"_s), combo(u"Memóriaméret:"_s),
         combo(u"Memóriatípus:"_s), combo(u"Memóriasebesség:"_s), combo(u"Darabszám:"_s)},
        u"Cancel"_s, true, u"Grafikus kártyák:"_s, u". Grafikus kártya "_s};
    static const EditorLayout element{
        u"TForm9"_s, u"Elem módosítása (item)"_s,
        {check(u"A gépben megtalálható"_s), combo(u"Típus:"_s), combo(u"Darabszám:"_s)}, u"Cancel"_s, false, {}, {}};
    static const EditorLayout numbered{
        u"TForm10"_s, u"Elem módosítása (item)"_s,
        {combo(u"Sorszám:"_s, false), check(u"A gépben megtalálható"_s), combo(u"Típus:"_s),
         combo(u"Darabszám:"_s)},
        u"Cancel"_s, true, u"item(e)k:"_s, u". item "_s};
    static const EditorLayout battery{
        u"TForm11"_s, u"Akkumulátor módosítása"_s, {combo(u"Cella:"_s, false), combo(u"Üzemidő:"_s, false)},
        u"Cancel"_s, false, {}, {}};
    switch (kind) {
    case EditorKind::Processor: return processor;
    case EditorKind::Display: return display;
    case EditorKind::Memory: return memory;
    case EditorKind::Storage: return storage;
    case EditorKind::GraphicsCard: return graphics;
    case EditorKind::Element: return element;
    case EditorKind::Numbered: return numbered;
    // Battery, and any value outside the enum, falls through to the return below.
    case EditorKind::Battery: break;
    }
    return battery;
}

const QList<ComponentButton>& componentButtons()
{
    // Each element button converts through components::Template with its kind number, and each
    // numbered button through Template_Numbered. field, column and captionName can differ: the
    // esata button shows "e-sata" in its caption, and expresscard reads column express_card.
    const auto element = [](const QString& field, const QString& column, const QString& name, int kind) {
        return ComponentButton{field, column, name, EditorKind::Element,
                               [kind](const QString& t) { return components::Template(t, kind); }};
    };
    const auto numbered = [](const QString& field, int kind) {
        return ComponentButton{field, field, field, EditorKind::Numbered,
                               [kind](const QString& t) { return components::Template_Numbered(t, kind); }};
    };
    // Built once; componentButton hands out pointers into this list, and they stay valid for the
    // rest of the run. The battery entry has no convert, so prefill and readable conversion leave
    // its text as it is.
    static const QList<ComponentButton> buttons{
        {u"processzor"_s, u"processzor"_s, {}, EditorKind::Processor, components::Template_Processzor},
        {u"kijelzo"_s, u"kijelzo"_s, {}, EditorKind::Display, components::Template_Kijelzo},
        {u"memoria"_s, u"memoria"_s, {}, EditorKind::Memory, components::Template_Memory},
        {u"merevlemez"_s, u"merevlemez"_s, {}, EditorKind::Storage, components::Template_Merevlemez},
        {u"grafikus_kartya"_s, u"grafikus_kartya"_s, {}, EditorKind::GraphicsCard, components::Template_GCard},
        element(u"optikai_meghajto"_s, u"optikai_meghajto"_s, u"optikai_meghajto"_s, 11),
        element(u"wifi"_s, u"wifi"_s, u"wifi"_s, 10),
        numbered(u"usb"_s, 0),
        element(u"kartyaolvaso"_s, u"kartyaolvaso"_s, u"kartyaolvaso"_s, 9),
        element(u"hdmi"_s, u"hdmi"_s, u"hdmi"_s, 8),
        element(u"vga"_s, u"vga"_s, u"vga"_s, 7),
        numbered(u"webkamera"_s, 1),
        element(u"esata"_s, u"esata"_s, u"e-sata"_s, 6),
        element(u"expresscard"_s, u"express_card"_s, u"expresscard"_s, 5),
        element(u"bluetooth"_s, u"bluetooth"_s, u"bluetooth"_s, 4),
        element(u"lan"_s, u"lan"_s, u"lan"_s, 3),
        element(u"tv"_s, u"tv"_s, u"tv"_s, 2),
        element(u"haromg"_s, u"3g"_s, u"3g"_s, 1),
        element(u"ujjlenyomatolvaso"_s, u"ujjlenyomat_olvaso"_s, u"ujjlenyomat_olvaso"_s, 0),
        {u"akkumulator"_s, u"akkumulator"_s, {}, EditorKind::Battery, {}},
        element(u"billentyuzet"_s, u"billentyuzet"_s, u"billentyuzet"_s, 12),
        numbered(u"operacios_rendszer"_s, 2),
    };
    return buttons;
}

const ComponentButton* componentButton(const QString& field)
{
    for (const ComponentButton& button : componentButtons()) {
        if (button.field == field)
            return &button;
    }
    return nullptr;
}

QString editorCaption(EditorKind kind, const QString& captionName)
{
    const QString design = editorLayout(kind).caption;
    if (kind != EditorKind::Element && kind != EditorKind::Numbered)
        return design;
    // For example, the esata button's caption "Elem módosítása (item)" becomes "Elem módosítása
    // (e-sata)". GetType then returns "e-sata", and elementTarget maps that back to field "esata".
    return common::replaceAllCI(design, u"item", captionName);
}

QString GetType(const QString& caption)
{
    const qsizetype open = caption.indexOf(u'(');
    if (open < 0)
        return {};
    const qsizetype close = caption.indexOf(u')', open + 1);
    if (close < 0)
        return {};
    // Takes the first '(' and the first ')' after it, so "a (x) (y)" gives "x".
    return caption.mid(open + 1, close - open - 1);
}

QString elementTarget(EditorKind kind, const QString& typeName)
{
    if (kind == EditorKind::Numbered) {
        static const QStringList numberedFields{u"usb"_s, u"webkamera"_s, u"operacios_rendszer"_s};
        // Numbered editors use the field name itself as the caption name, so only those three
        // names are accepted.
        return numberedFields.contains(typeName) ? typeName : QString();
    }
    if (kind != EditorKind::Element)
        return {};
    // Keys are caption names, as in componentButtons; values are buffer fields. Only the esata, 3g
    // and fingerprint-reader names differ from their fields.
    static const QList<std::pair<QString, QString>> targets{
        {u"optikai_meghajto"_s, u"optikai_meghajto"_s}, {u"wifi"_s, u"wifi"_s},
        {u"kartyaolvaso"_s, u"kartyaolvaso"_s},         {u"hdmi"_s, u"hdmi"_s},
        {u"vga"_s, u"vga"_s},                           {u"e-sata"_s, u"esata"_s},
        {u"expresscard"_s, u"expresscard"_s},           {u"bluetooth"_s, u"bluetooth"_s},
        {u"lan"_s, u"lan"_s},                           {u"tv"_s, u"tv"_s},
        {u"3g"_s, u"haromg"_s},                         {u"ujjlenyomat_olvaso"_s, u"ujjlenyomatolvaso"_s},
        {u"billentyuzet"_s, u"billentyuzet"_s}};
    for (const auto& [name, field] : targets) {
        if (name == typeName)
            return field;
    }
    return {};
}

QList<QStringList> editorLists(EditorKind kind, const QStringList& values)
{
    const EditorLayout& layout = editorLayout(kind);
    const qsizetype n = layout.fields.size();
    QList<QStringList> lists(n);
    const auto take = [&](const QString& record) {
        // Entries always split at '|' and are padded to the layout's size. For example, memory
        // values "8GB|DDR3|1600" and "4GB|DDR3" give ["4GB","8GB"], ["DDR3"] after dropping the
        // duplicate, and ["","1600"] after sorting.
        const QStringList parts = padded(common::StringExtract(record, u'|'), n);
        for (qsizetype k = 0; k < n; ++k) {
            // Check and spin fields are skipped, so their lists stay empty.
            if (layout.fields.at(k).type == FieldType::Combo)
                lists[k].append(parts.at(k));
        }
    };
    for (const QString& value : values) {
        if (layout.multiEntry) {
            for (const QString& entry : common::StringExtract(value, u'^'))
                take(entry);
        } else {
            take(value);
        }
    }
    for (QStringList& list : lists)
        list = sortedChoices(list);
    return lists;
}

Prefill prefillRecord(const ComponentButton& button, const QString& text, bool conversionOn)
{
    if (text.isEmpty())
        return {};
    const EditorKind kind = button.kind;
    // Conversion runs only with conversion on and a converter present. The split then uses the
    // kind's own delimiter, unlike editorLists.
    const QString record = conversionOn && button.convert ? button.convert(text) : text;
    const QStringList parts = common::StringExtract(record, recordDelimiter(kind));
    // Any part count other than the layout's gives Mismatch with no parts. A processor record
    // needs exactly 6 parts, so "a|b|c" gives Mismatch.
    if (parts.size() != editorLayout(kind).fields.size())
        return {Prefill::Mismatch, {}};
    return {Prefill::Filled, parts};
}

QStringList prefillEntries(const ComponentButton& button, const QString& text, bool conversionOn)
{
    if (text.isEmpty())
        return {};
    const QString record = conversionOn && button.convert ? button.convert(text) : text;
    // Entries are not checked against the field count here; EntryList::select pads or cuts each
    // one later.
    return common::StringExtract(record, u'^');
}

int coresValue(const QString& part)
{
    // The text is trimmed, parsed strictly, and clamped at 0. For example, " 4 " gives 4, while
    // "-3" and "4x" both give 0.
    return std::max(0, common::strictToInt(common::trim(part)).value_or(0));
}

components::BuildResult composeRecord(EditorKind kind, const QStringList& values, bool conversionOn)
{
    QStringList trimmed;
    for (const QString& value : values)
        trimmed.append(common::trim(value));
    // Every value is trimmed before joining, so " 8GB " is stored as "8GB".
    const QString record = trimmed.join(recordDelimiter(kind));
    if (!conversionOn)
        return {record, {}};
    switch (kind) {
    case EditorKind::Processor: return components::Build_Processzor(record);
    case EditorKind::Display: return components::Build_Kijelzo(record);
    case EditorKind::Memory: return components::Build_Memory(record);
    case EditorKind::Element: return components::Build(record);
    // Storage, graphics-card, numbered and battery records are returned joined but not built, and
    // with no error.
    default: return {record, {}};
    }
}

components::BuildResult composeEntries(EditorKind kind, const QStringList& lines, bool conversionOn)
{
    // Lines are joined as they are, with no trimming; EntryList::saveEntry has already joined each
    // line's fields with '|'.
    const QString record = lines.join(u'^');
    if (!conversionOn)
        return {record, {}};
    switch (kind) {
    case EditorKind::Storage: return components::Build_Merevlemez(record);
    case EditorKind::GraphicsCard: return components::build_GCard(record);
    case EditorKind::Numbered: return components::Build_Numbered(record);
    default: return {record, {}};
    }
}

EntryList::EntryList(EditorKind kind, QString fieldName)
    : m_kind(kind), m_fieldName(std::move(fieldName))
{
}

int EntryList::fieldCount() const
{
    return int(editorLayout(m_kind).fields.size());
}

QString EntryList::caption(const QString& serial, bool isNew) const
{
    switch (m_kind) {
    case EditorKind::Storage:
        // groupCaption starts with " . ", so serial "2" gives " 2 . Merevlemez adatai:  (NEW)" for
        // a new entry.
        return u" "_s + serial + editorLayout(m_kind).groupCaption + (isNew ? u" (NEW)"_s : QString());
    case EditorKind::GraphicsCard:
        return u" "_s + serial + (isNew ? u". Grafikus kártya (NEW)"_s : u". Grafikus kártya "_s);
    default:
        // Numbered editors show their field name. For example, " 2. usb (NEW)", or " 2. usb " for
        // an existing entry.
        return u" "_s + serial + u". "_s + m_fieldName + (isNew ? u" (NEW)"_s : u" "_s);
    }
}

void EntryList::setLines(const QStringList& lines)
{
    // Selection and group are reset before the new lines are shown. An empty list leaves the group
    // hidden with nothing selected.
    m_lines = lines;
    m_selected = -1;
    m_groupVisible = false;
    if (!m_lines.isEmpty())
        select(0);
}

void EntryList::startNew()
{
    QString serial = u"1"_s;
    if (!m_lines.isEmpty()) {
        // A hand-written serial that is no number still gets the next place in the list.
        const std::optional<int> last = common::strictToInt(common::StringExtract(m_lines.last(), u'|').first());
        // The serial is one more than the last line's first part. For example, last line "3|..."
        // gives "4". If the last line starts "x|..." and the list holds 3 lines, the list size
        // gives "4".
        serial = QString::number(last ? *last + 1 : int(m_lines.size()) + 1);
    }
    m_groupValues.clear();
    const EditorLayout& layout = editorLayout(m_kind);
    for (const EditorField& field : layout.fields)
        m_groupValues.append(field.type == FieldType::Check ? u"0"_s : QString());
    // Every layout has at least one field, so index 0 exists. For list editors that field is the
    // serial.
    m_groupValues[0] = serial;
    // The "(NEW)" marker put in the caption here is what makes saveEntry append rather than
    // replace. m_selected is left as it was.
    m_groupCaption = caption(serial, true);
    m_groupVisible = true;
}

void EntryList::select(int row)
{
    // A row out of range is ignored and the current group stays as it is.
    if (row < 0 || row >= m_lines.size())
        return;
    m_selected = row;
    m_groupValues = padded(common::StringExtract(m_lines.at(row), u'|'), fieldCount());
    m_groupCaption = caption(m_groupValues.first(), false);
    m_groupVisible = true;
}

void EntryList::saveEntry(const QStringList& values, shell::Interaction& io)
{
    const QString entry = values.join(u'|');
    // Answering No keeps the group visible and the lines unchanged.
    if (!io.confirm(u"Save?"_s))
        return;
    // An entry is appended when its caption carries "NEW" (any case) or when nothing is selected.
    // Otherwise the selected line is overwritten, and the selection stays on it.
    if (common::containsCI(m_groupCaption, u"NEW") || m_selected < 0)
        m_lines.append(entry);
    else
        m_lines[m_selected] = entry;
    m_groupVisible = false;
}

void EntryList::deleteSelected(shell::Interaction& io)
{
    if (m_lines.isEmpty() || m_selected < 0)
        return;
    // Nothing happens unless a line is selected and the user confirms. Afterwards no line is
    // selected and the group is hidden.
    if (!io.confirmDestructive(u"Delete Selected Item?"_s))
        return;
    m_lines.removeAt(m_selected);
    m_selected = -1;
    m_groupVisible = false;
}

void EntryList::deleteAll(shell::Interaction& io)
{
    // The question is asked even when the list is already empty.
    if (!io.confirmDestructive(u"Delete All Items?"_s))
        return;
    m_lines.clear();
    m_selected = -1;
    m_groupVisible = false;
}

} // namespace editing
