#pragma once

#include <optional>

#include <QDialog>
#include <QList>

#include "editing/component_editors.h"
#include "editing/editing_state.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QWidget;

namespace shell {
class Interaction;
}

namespace editing {

// The editor behind one "Modify" button of the record window: one box per field of the
// component's record, or, for storage, graphics cards and the numbered elements, a list
// of entries with an entry group. It starts from the record window's text of the field
// and hands back the new text on "Save".
class ComponentEditorDialog : public QDialog {
    Q_OBJECT
public:
    ComponentEditorDialog(const ComponentButton& button, const QString& text, const QStringList& valueList,
                          bool conversionOn, shell::Interaction& io, QWidget* parent = nullptr);

    // The text "Save" handed back; nullopt after Cancel/Close.
    std::optional<QString> result() const { return m_result; }
    // The buffer field the editor stores into (element editors: from the caption);
    // empty when the caption names no field it knows.
    QString targetField() const;

    // Opens the editor of field on record, its field first set to boxText (the record
    // window's text), and returns the record as the editor left it.
    static ProductRecord edit(QWidget* parent, shell::Interaction& io, ProductRecord record, const QString& field,
                              const QString& boxText, const QStringList& valueList, bool conversionOn);

    // The editor's field widgets in record order (a QComboBox, QCheckBox or QSpinBox each), named
    // field<k>Box, field<k>Check and coresBox.
    const QList<QWidget*>& fieldWidgets() const { return m_fields; }
    QComboBox* comboAt(int field) const;
    QCheckBox* checkAt(int field) const;
    QSpinBox* coresBox() const;
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    // List editors only.
    QListWidget* entryList() const { return m_list; }
    QGroupBox* entryGroup() const { return m_group; }
    QPushButton* entrySaveButton() const { return m_entrySaveButton; }
    QPushButton* discardButton() const { return m_discardButton; }
    QMenu* entryMenu() const { return m_menu; }

public Q_SLOTS:
    void saveRecord();   // "Save" of the window
    void startEntry();   // "Új hozzáadása"
    void deleteEntry();  // "Kijelölt elem törlése"
    void deleteEntries(); // "Minden elem törlése"
    void saveEntry();    // the entry group's "Save"
    void discardEntry(); // "Discard"
    void selectLine(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFields(QWidget* parent);
    void fillLists(const QStringList& valueList, shell::Interaction& io);
    void prefillSingle(const QString& text);
    void showValues(const QStringList& values);
    QStringList values() const;
    void refreshEntries();

    const ComponentButton& m_button;
    const EditorLayout& m_layout;
    bool m_conversionOn;
    shell::Interaction& m_io;
    EntryList m_entries;
    QList<QWidget*> m_fields;
    QListWidget* m_list = nullptr;
    QGroupBox* m_group = nullptr;
    QMenu* m_menu = nullptr;
    QPushButton* m_entrySaveButton = nullptr;
    QPushButton* m_discardButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    std::optional<QString> m_result;
};

} // namespace editing
