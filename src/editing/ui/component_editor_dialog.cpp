/*
 * Builds and runs the modal editor for one component field of a product record. The constructor
 * lays out the fields from the kind's EditorLayout, either directly or inside an entry group under
 * an entry list with a context menu. It then fills the combo lists and prefills them from the
 * record window's text. List actions all go through the EntryList model and are redrawn by
 * refreshEntries. Save composes the text with composeRecord or composeEntries and accepts, and
 * edit() wraps the whole cycle on a copy of the record.
 */
#include "editing/ui/component_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editing/ui/combo_box_glue.h"
#include "shell/interaction.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

// Rows each combo drop-down shows.
constexpr int dropDownCount = 16;

} // namespace

ComponentEditorDialog::ComponentEditorDialog(const ComponentButton& button, const QString& text,
                                             const QStringList& valueList, bool conversionOn,
                                             shell::Interaction& io, QWidget* parent)
    : QDialog(parent),
      m_button(button),
      m_layout(editorLayout(button.kind)),
      m_conversionOn(conversionOn),
      m_io(io),
      m_entries(button.kind, button.captionName)
{
    setObjectName(m_layout.formName);
    setWindowTitle(editorCaption(button.kind, button.captionName));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    // Multi-entry layouts put the fields in a group below the list of entries; the other layouts
    // place the fields directly in the window.
    if (m_layout.multiEntry) {
        m_list = new QListWidget(this);
        m_list->setObjectName(u"entryList"_s);
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        m_menu = new QMenu(this);
        m_menu->setObjectName(u"entryMenu"_s);
        connect(m_menu->addAction(u"Új hozzáadása"_s), &QAction::triggered, this, &ComponentEditorDialog::startEntry);
        connect(m_menu->addAction(u"Kijelölt elem törlése"_s), &QAction::triggered, this,
                &ComponentEditorDialog::deleteEntry);
        m_menu->addSeparator();
        connect(m_menu->addAction(u"Minden elem törlése"_s), &QAction::triggered, this,
                &ComponentEditorDialog::deleteEntries);
        connect(m_list, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
        connect(m_list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { selectLine(m_list->row(item)); });

        m_group = new QGroupBox(m_layout.groupCaption, this);
        m_group->setObjectName(u"entryGroup"_s);
        auto* groupLayout = new QVBoxLayout(m_group);
        groupLayout->addWidget(buildFields(m_group));
        m_entrySaveButton = new QPushButton(u"Save"_s, m_group);
        m_entrySaveButton->setObjectName(u"entrySaveButton"_s);
        m_discardButton = new QPushButton(u"Discard"_s, m_group);
        m_discardButton->setObjectName(u"discardButton"_s);
        auto* entryButtons = new QHBoxLayout;
        entryButtons->addStretch(1);
        entryButtons->addWidget(m_entrySaveButton);
        entryButtons->addWidget(m_discardButton);
        groupLayout->addLayout(entryButtons);
        connect(m_entrySaveButton, &QPushButton::clicked, this, &ComponentEditorDialog::saveEntry);
        connect(m_discardButton, &QPushButton::clicked, this, &ComponentEditorDialog::discardEntry);

        layout->addWidget(new QLabel(m_layout.listLabel, this));
        layout->addWidget(m_list, 1);
        layout->addWidget(m_group);
    } else {
        layout->addWidget(buildFields(this));
    }

    m_saveButton = new QPushButton(u"Save"_s, this);
    m_saveButton->setObjectName(u"saveButton"_s);
    m_closeButton = new QPushButton(m_layout.closeCaption, this);
    m_closeButton->setObjectName(u"closeButton"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    connect(m_saveButton, &QPushButton::clicked, this, &ComponentEditorDialog::saveRecord);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The width depends on the layout kind, and the height is taken from the laid-out widgets.
    resize(m_layout.multiEntry ? 460 : 420, sizeHint().height());
    // Lists are filled before prefilling because showInBox selects a matching item, which needs
    // the items present.
    fillLists(valueList, io);
    if (m_layout.multiEntry) {
        // The entries are parsed from the field's text; refreshEntries then shows them and sets up
        // the group.
        m_entries.setLines(prefillEntries(button, text, conversionOn));
        refreshEntries();
    } else {
        prefillSingle(text);
    }
    // Set once the lists are in: ComboBox_AutoWidth sizes the list for the default count.
    for (QWidget* field : m_fields) {
        if (auto* box = qobject_cast<QComboBox*>(field))
            box->setMaxVisibleItems(dropDownCount);
    }
    shell::HoverEmphasis::instance().install(this);
}

QWidget* ComponentEditorDialog::buildFields(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    // One grid row per layout field, with k serving as both the row and the index into m_fields;
    // comboAt, checkAt, values and showValues rely on that match.
    for (int k = 0; k < m_layout.fields.size(); ++k) {
        const EditorField& field = m_layout.fields.at(k);
        switch (field.type) {
        case FieldType::Combo: {
            auto* box = new QComboBox(panel);
            box->setObjectName(u"field"_s + QString::number(k) + u"Box"_s);
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMinimumWidth(220);
            if (field.snapsOnExit) {
                // Focus can leave through the box or through its line edit while typing, so both
                // are watched; eventFilter maps either back to the box.
                box->installEventFilter(this);
                box->lineEdit()->installEventFilter(this);
            }
            grid->addWidget(new QLabel(field.label, panel), k, 0);
            grid->addWidget(box, k, 1);
            m_fields.append(box);
            break;
        }
        case FieldType::Check: {
            auto* check = new QCheckBox(field.label, panel);
            check->setObjectName(u"field"_s + QString::number(k) + u"Check"_s);
            // A check box carries its own label, so column 0 stays empty on its row.
            grid->addWidget(check, k, 1);
            m_fields.append(check);
            break;
        }
        case FieldType::Spin: {
            auto* spin = new QSpinBox(panel);
            // Every spin field gets this same name, and coresBox returns the first one.
            spin->setObjectName(u"coresBox"_s);
            spin->setRange(0, 9999);
            grid->addWidget(new QLabel(field.label, panel), k, 0);
            grid->addWidget(spin, k, 1, Qt::AlignLeft);
            m_fields.append(spin);
            break;
        }
        }
    }
    return panel;
}

void ComponentEditorDialog::fillLists(const QStringList& valueList, shell::Interaction& io)
{
    // lists is indexed by field number, so it holds an entry for each field position; fields that
    // are not combos skip theirs.
    const QList<QStringList> lists = editorLists(m_button.kind, valueList);
    for (int k = 0; k < m_fields.size(); ++k) {
        QComboBox* box = comboAt(k);
        if (!box)
            continue;
        box->clear();
        AddToCBOX(box, lists.at(k));
        ComboBox_AutoWidth(box);
        io.pump();
    }
}

void ComponentEditorDialog::prefillSingle(const QString& text)
{
    const Prefill prefill = prefillRecord(m_button, text, m_conversionOn);
    if (prefill.state == Prefill::Filled) {
        showValues(prefill.parts);
        return;
    }
    // Otherwise all fields are cleared. A processor text that did not match the record form then
    // has each of its first four boxes set to its first item, when that box has any items.
    showValues({});
    if (prefill.state == Prefill::Mismatch && m_button.kind == EditorKind::Processor) {
        for (int k = 0; k < 4; ++k) {
            if (comboAt(k)->count() > 0)
                comboAt(k)->setCurrentIndex(0);
        }
    }
}

void ComponentEditorDialog::showValues(const QStringList& values)
{
    for (int k = 0; k < m_fields.size(); ++k) {
        // A missing value counts as empty, which gives an empty combo text, an unchecked box, and
        // coresValue of an empty string for the spin.
        const QString value = k < values.size() ? values.at(k) : QString();
        if (QComboBox* box = comboAt(k))
            showInBox(box, value);
        else if (QCheckBox* check = checkAt(k))
            check->setChecked(value == u"1"_s);
        else if (auto* spin = qobject_cast<QSpinBox*>(m_fields.at(k)))
            spin->setValue(coresValue(value));
    }
}

QStringList ComponentEditorDialog::values() const
{
    // Uses the same order and encoding that showValues reads: the combo text, "1" or "0" for a
    // check, and the spin number as text.
    QStringList values;
    for (int k = 0; k < m_fields.size(); ++k) {
        if (QComboBox* box = comboAt(k))
            values.append(box->currentText());
        else if (QCheckBox* check = checkAt(k))
            values.append(check->isChecked() ? u"1"_s : u"0"_s);
        else if (auto* spin = qobject_cast<QSpinBox*>(m_fields.at(k)))
            values.append(QString::number(spin->value()));
    }
    return values;
}

QComboBox* ComponentEditorDialog::comboAt(int field) const
{
    return field >= 0 && field < m_fields.size() ? qobject_cast<QComboBox*>(m_fields.at(field)) : nullptr;
}

QCheckBox* ComponentEditorDialog::checkAt(int field) const
{
    return field >= 0 && field < m_fields.size() ? qobject_cast<QCheckBox*>(m_fields.at(field)) : nullptr;
}

QSpinBox* ComponentEditorDialog::coresBox() const
{
    for (QWidget* field : m_fields) {
        if (auto* spin = qobject_cast<QSpinBox*>(field))
            return spin;
    }
    return nullptr;
}

QString ComponentEditorDialog::targetField() const
{
    // Element and numbered editors store into the field named by their window title, read with
    // GetType; the other kinds store into the button's own field.
    if (m_button.kind == EditorKind::Element || m_button.kind == EditorKind::Numbered)
        return elementTarget(m_button.kind, GetType(windowTitle()));
    return m_button.field;
}

void ComponentEditorDialog::saveRecord()
{
    // List editors compose from the model's entry lines, single editors from the widgets. A build
    // error is shown and the dialog stays open.
    const components::BuildResult built = m_layout.multiEntry ? composeEntries(m_button.kind, m_entries.lines(), m_conversionOn)
                                                  : composeRecord(m_button.kind, values(), m_conversionOn);
    if (!built.ok()) {
        m_io.message(built.error);
        return;
    }
    m_result = built.text;
    accept();
}

void ComponentEditorDialog::refreshEntries()
{
    m_list->clear();
    m_list->addItems(m_entries.lines());
    // The list is rebuilt from the model after every action, so the widget holds no state of its
    // own. The fields show the model's group values only while the group is visible.
    m_list->setCurrentRow(m_entries.selected());
    // An empty caption from the model falls back to the layout's group caption.
    m_group->setTitle(m_entries.groupCaption().isEmpty() ? m_layout.groupCaption : m_entries.groupCaption());
    m_group->setVisible(m_entries.groupVisible());
    if (m_entries.groupVisible())
        showValues(m_entries.groupValues());
}

void ComponentEditorDialog::startEntry()
{
    m_entries.startNew();
    refreshEntries();
}

void ComponentEditorDialog::deleteEntry()
{
    m_entries.deleteSelected(m_io);
    refreshEntries();
}

void ComponentEditorDialog::deleteEntries()
{
    m_entries.deleteAll(m_io);
    refreshEntries();
}

void ComponentEditorDialog::saveEntry()
{
    m_entries.saveEntry(values(), m_io);
    refreshEntries();
}

void ComponentEditorDialog::discardEntry()
{
    m_entries.discard();
    refreshEntries();
}

void ComponentEditorDialog::selectLine(int row)
{
    m_entries.select(row);
    refreshEntries();
}

bool ComponentEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* box = qobject_cast<QComboBox*>(watched);
        if (!box)
            box = qobject_cast<QComboBox*>(watched->parent());
        if (box)
            ChangeTextWhenExit(box);
    }
    // The event is always passed on, so the focus change itself still happens.
    return QDialog::eventFilter(watched, event);
}

ProductRecord ComponentEditorDialog::edit(QWidget* parent, shell::Interaction& io, ProductRecord record,
                                          const QString& field, const QString& boxText, const QStringList& valueList,
                                          bool conversionOn)
{
    QString* value = record.componentField(field);
    const ComponentButton* button = componentButton(field);
    // An unknown field or button returns the record untouched.
    if (!value || !button)
        return record;
    *value = boxText;
    ComponentEditorDialog dialog(*button, boxText, valueList, conversionOn, io, parent);
    if (dialog.exec() != QDialog::Accepted || !dialog.result())
        return record;
    // The result goes to targetField, which for element editors can differ from field; a target
    // the record does not know drops the result.
    if (QString* target = record.componentField(dialog.targetField()))
        *target = *dialog.result();
    return record;
}

} // namespace editing
