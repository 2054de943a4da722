#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "components/component_records.h"

namespace shell {
class Interaction;
}

// The small editors behind the record window's "Modify" buttons: which fields each
// shows, how it is filled from a field's text and value list, and what it hands back.
namespace editing {

enum class EditorKind { Processor, Display, Memory, Storage, GraphicsCard, Element, Numbered, Battery };

enum class FieldType { Combo, Check, Spin };

struct EditorField {
    QString label;
    FieldType type = FieldType::Combo;
    bool snapsOnExit = true; // ChangeTextWhenExit when the box is left
};

struct EditorLayout {
    QString formName;
    QString caption;            // element editors: "item" stands for the field name
    QList<EditorField> fields;  // in record order; list editors: one entry's fields
    QString closeCaption;       // "Close" or "Cancel"
    bool multiEntry = false;
    QString listLabel;          // list editors
    QString groupCaption;       // list editors: the entry group's design caption
};

const EditorLayout& editorLayout(EditorKind kind);

// One "Modify" button of the record window.
struct ComponentButton {
    QString field;       // in the record buffer
    QString column;      // of laptop_adatbazis, whose value list feeds the editor
    QString captionName; // put for "item" into an element editor's caption
    EditorKind kind;
    std::function<QString(const QString&)> convert; // empty for the battery
};

const QList<ComponentButton>& componentButtons();
const ComponentButton* componentButton(const QString& field);

// An element editor's caption: "item" (any case) replaced by the field name.
QString editorCaption(EditorKind kind, const QString& captionName);

// The text between "(" and ")" of an element editor's caption; empty without both.
QString GetType(const QString& caption);
// The buffer field an element or numbered editor stores into, by the name in its
// caption; empty for a name that editor does not know.
QString elementTarget(EditorKind kind, const QString& typeName);

// The drop-down lists of an editor's fields from the value list of its column: part k
// of every stored value (of every entry, for list editors) feeds field k, a missing
// part counting as empty. Each list sorted ignoring case, adjacent equals dropped.
// Fields without a list (check boxes, the cores) get an empty one.
QList<QStringList> editorLists(EditorKind kind, const QStringList& values);

// How a single-record editor starts.
struct Prefill {
    enum State { Empty, Filled, Mismatch };
    State state = Empty;
    QStringList parts; // Filled: one per field
};

// text is the record window's text of the field; with conversion on it is converted
// first (never the battery's, which is split at "+").
Prefill prefillRecord(const ComponentButton& button, const QString& text, bool conversionOn);
// A list editor's starting lines.
QStringList prefillEntries(const ComponentButton& button, const QString& text, bool conversionOn);

// The processor's cores part as a number; 0 when it is not a whole number.
int coresValue(const QString& part);

// What a single-record editor's "Save" hands back: values in record order (check
// boxes "1"/"0", the cores as a number), trimmed and joined, built into readable text
// with conversion on. A builder's error leaves the editor open with nothing stored.
components::BuildResult composeRecord(EditorKind kind, const QStringList& values, bool conversionOn);
// What a list editor's window "Save" hands back.
components::BuildResult composeEntries(EditorKind kind, const QStringList& lines, bool conversionOn);

// The list and entry group of a list editor.
class EntryList {
public:
    // fieldName: the numbered editor's field name, shown in its group caption.
    explicit EntryList(EditorKind kind, QString fieldName = {});

    void setLines(const QStringList& lines); // selects and shows the first line
    const QStringList& lines() const { return m_lines; }
    int selected() const { return m_selected; }
    bool groupVisible() const { return m_groupVisible; }
    QString groupCaption() const { return m_groupCaption; }
    // What the group's fields show (a started entry: its serial, the rest empty).
    const QStringList& groupValues() const { return m_groupValues; }

    void startNew();
    void select(int row);
    // Asks "Save?"; Yes adds a new entry at the end or replaces the selected line.
    void saveEntry(const QStringList& values, shell::Interaction& io);
    void discard() { m_groupVisible = false; }
    void deleteSelected(shell::Interaction& io);
    void deleteAll(shell::Interaction& io);

private:
    QString caption(const QString& serial, bool isNew) const;
    int fieldCount() const;

    EditorKind m_kind;
    QString m_fieldName;
    QStringList m_lines;
    int m_selected = -1;
    bool m_groupVisible = false;
    QString m_groupCaption;
    QStringList m_groupValues;
};

} // namespace editing
