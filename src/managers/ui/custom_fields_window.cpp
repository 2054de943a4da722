/*
 * Provides the custom-field definition screens. CustomFieldsWindow lists a site's definitions
 * through CustomFieldsManager and opens a CustomFieldEditor with a caption from editorCaptionFor.
 * The editor uses that caption to tell add mode from edit mode, to pick the site for name checks
 * through captionSite, and as an argument to saveCustomField. Items and values live in an
 * ItemValueLists model shown in two QListWidgets, which are kept at the same row and scroll
 * position. List commands run on the model, and the widgets are rebuilt from it whenever a command
 * reports a change.
 */
#include "managers/ui/custom_fields_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "common/text.h"
#include "common/text_ci.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace managers {

namespace {

void showTick(QLabel* tick, bool green)
{
    // A bold green check when the name may be used, otherwise a grey cross.
    tick->setText(green ? u"✔"_s : u"✘"_s);
    tick->setStyleSheet(green ? u"color: rgb(0, 160, 0); font-weight: bold;"_s : u"color: rgb(128, 128, 128);"_s);
}

} // namespace

CustomFieldEditor::CustomFieldEditor(shell::Connection& main, shell::Interaction& io, const QString& caption,
                                     const CustomField& field, QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_io(io),
      m_field(field),
      m_lists(field.items, field.values),
      m_title(new QLineEdit(field.title, this)),
      m_name(new QLineEdit(field.name, this)),
      m_tick(new QLabel(this)),
      m_cart(new QCheckBox(u"CART ATRIBUTE?"_s, this)),
      m_item(new QLineEdit(this)),
      m_value(new QLineEdit(u"0"_s, this)),
      m_itemList(new QListWidget(this)),
      m_valueList(new QListWidget(this))
{
    setObjectName(u"TForm31"_s);
    setWindowTitle(caption);
    m_title->setObjectName(u"titleEdit"_s);
    m_name->setObjectName(u"nameEdit"_s);
    m_tick->setObjectName(u"tick"_s);
    m_cart->setObjectName(u"cartCheck"_s);
    m_item->setObjectName(u"itemEdit"_s);
    m_value->setObjectName(u"valueEdit"_s);
    m_itemList->setObjectName(u"itemList"_s);
    m_valueList->setObjectName(u"valueList"_s);
    m_cart->setChecked(field.cartAttribute);
    // The mode comes from the caption containing "add" in any letter case, not from the field. A
    // caption from editorCaptionFor(true) must therefore contain it.
    const bool add = common::containsCI(caption, u"add");
    // In edit mode the existing name is read-only and counted as free. In add mode the flag stays
    // false until nameLeft confirms the name.
    m_nameFree = !add;
    m_name->setReadOnly(!add);
    showTick(m_tick, !add);

    connect(m_title, &QLineEdit::editingFinished, this, [this] { m_title->setText(common::trim(m_title->text())); });
    connect(m_item, &QLineEdit::editingFinished, this, [this] { m_item->setText(common::trim(m_item->text())); });
    connect(m_value, &QLineEdit::editingFinished, this, &CustomFieldEditor::valueLeft);
    // The availability check is wired only in add mode; in edit mode the name cannot change.
    if (add)
        connect(m_name, &QLineEdit::editingFinished, this, &CustomFieldEditor::nameLeft);
    // The two lists move together.
    connect(m_itemList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Updates the model's selection. The blocker stops the other list's currentRowChanged from
        // re-entering its own handler, which would select in the model a second time.
        m_lists.select(row);
        const QSignalBlocker blocker(m_valueList);
        m_valueList->setCurrentRow(row);
        m_valueList->verticalScrollBar()->setValue(m_itemList->verticalScrollBar()->value());
    });
    connect(m_valueList, &QListWidget::currentRowChanged, this, [this](int row) {
        m_lists.select(row);
        const QSignalBlocker blocker(m_itemList);
        m_itemList->setCurrentRow(row);
        m_itemList->verticalScrollBar()->setValue(m_valueList->verticalScrollBar()->value());
    });
    // The scroll bars are linked in both directions without a loop, because setValue emits
    // valueChanged only when the value actually changes.
    connect(m_itemList->verticalScrollBar(), &QScrollBar::valueChanged, m_valueList->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_valueList->verticalScrollBar(), &QScrollBar::valueChanged, m_itemList->verticalScrollBar(),
            &QScrollBar::setValue);

    auto* addButton = new QPushButton(u"ADD"_s, this);
    connect(addButton, &QPushButton::clicked, this, &CustomFieldEditor::addItem);
    auto* listButtons = new QVBoxLayout;
    // Each pair is a caption and an ItemValueLists member that returns whether the lists changed;
    // every button built from it calls apply with its member.
    const std::pair<QString, bool (ItemValueLists::*)(shell::Interaction&)> commands[] = {
        {u"EDIT"_s, &ItemValueLists::editSelected},   {u"DELETE"_s, &ItemValueLists::deleteSelected},
        {u"DELETE ALL"_s, &ItemValueLists::deleteAll}, {u"MOVE FIRST"_s, &ItemValueLists::moveFirst},
        {u"MOVE UP"_s, &ItemValueLists::moveUp},       {u"MOVE DOWN"_s, &ItemValueLists::moveDown},
        {u"MOVE LAST"_s, &ItemValueLists::moveLast}};
    for (const auto& [text, command] : commands) {
        auto* b = new QPushButton(text, this);
        // The member pointer is captured by value, so each button keeps its own command after the
        // loop ends.
        connect(b, &QPushButton::clicked, this, [this, command] { apply(command); });
        listButtons->addWidget(b);
    }
    listButtons->addStretch(1);
    auto* saveButton = new QPushButton(u"SAVE"_s, this);
    connect(saveButton, &QPushButton::clicked, this, &CustomFieldEditor::save);
    auto* close = new QPushButton(u"CLOSE"_s, this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(u"TITLE:"_s, this), 0, 0);
    form->addWidget(m_title, 0, 1, 1, 3);
    form->addWidget(new QLabel(u"NAME:"_s, this), 1, 0);
    form->addWidget(m_name, 1, 1, 1, 2);
    form->addWidget(m_tick, 1, 3);
    form->addWidget(m_cart, 2, 1);
    form->addWidget(new QLabel(u"ITEM:"_s, this), 3, 0);
    form->addWidget(m_item, 3, 1);
    form->addWidget(new QLabel(u"VALUE:"_s, this), 3, 2);
    form->addWidget(m_value, 3, 3);
    form->addWidget(addButton, 3, 4);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(u"ITEMS:"_s, this), 0, 0);
    lists->addWidget(new QLabel(u"VALUES:"_s, this), 0, 1);
    lists->addWidget(m_itemList, 1, 0);
    lists->addWidget(m_valueList, 1, 1);
    lists->addLayout(listButtons, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(640, 480);
    // Fills both lists from the model once the widgets exist.
    showLists();
}

QPushButton* CustomFieldEditor::button(const QString& caption) const
{
    // Delegates to textgen::findButton with this dialog and the given caption.
    return textgen::findButton(this, caption);
}

void CustomFieldEditor::showLists()
{
    // Signals are blocked during the rebuild. Otherwise clear would report row -1 and the row
    // handlers would pass that to m_lists.select.
    const QSignalBlocker a(m_itemList);
    const QSignalBlocker b(m_valueList);
    m_itemList->clear();
    m_valueList->clear();
    m_itemList->addItems(m_lists.items());
    m_valueList->addItems(m_lists.values());
    m_itemList->setCurrentRow(m_lists.selected());
    m_valueList->setCurrentRow(m_lists.selected());
}

void CustomFieldEditor::apply(bool (ItemValueLists::*command)(shell::Interaction&))
{
    // The widgets are rebuilt only when the command returns true; a false result leaves them as
    // they were.
    if ((m_lists.*command)(m_io))
        showLists();
}

void CustomFieldEditor::nameLeft()
{
    // The trimmed name is written back. An empty name is never free; any other name is checked
    // with CheckNameAvailability for the site taken from the window title.
    const QString name = common::trim(m_name->text());
    m_name->setText(name);
    m_nameFree = !name.isEmpty() && CheckNameAvailability(m_main, captionSite(windowTitle()), name);
    showTick(m_tick, m_nameFree);
}

void CustomFieldEditor::valueLeft()
{
    // Replaces the typed value with normaliseItemValue's form when the field loses focus.
    m_value->setText(normaliseItemValue(m_value->text()));
}

void CustomFieldEditor::addItem()
{
    // The model decides whether to accept the pair; the lists are redrawn only when it does.
    if (m_lists.add(m_item->text(), m_value->text()))
        showLists();
}

void CustomFieldEditor::save()
{
    // Starts from the stored copy. Items and values come from the model, not from the list
    // widgets.
    CustomField field = m_field;
    field.title = m_title->text();
    field.name = m_name->text();
    field.cartAttribute = m_cart->isChecked();
    field.items = m_lists.items();
    field.values = m_lists.values();
    // The window title goes to saveCustomField as the same caption that chose the mode. The dialog
    // stays open when saving fails.
    if (saveCustomField(m_main, m_io, windowTitle(), field))
        accept();
}

CustomFieldsWindow::CustomFieldsWindow(shell::Connection& main, shell::Interaction& io, QWidget* parent)
    : ManagerWindow(main, io, parent),
      m_manager(adopt(std::make_unique<CustomFieldsManager>(m_connection.get(), io))),
      m_siteBox(new QComboBox(this)),
      m_search(new QLineEdit(this))
{
    setObjectName(u"TForm30"_s);
    setWindowTitle(u"Custom Fields"_s);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_search->setObjectName(u"searchEdit"_s);
    // The filter offers only the three sites, with no all-sites entry.
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});

    layOut(siteSearchRow(
               m_siteBox, [this](const QString& site) { m_manager->setSite(site); }, m_search,
               [this](const QString& text) { m_manager->setSearch(text); }),
           u"CLOSE"_s);
    resize(900, 500);

    // Without a connection the grid is disabled and the first refresh is skipped.
    if (!m_connection->isConnected()) {
        io.message(u"Can't connect to server"_s);
        grid()->setEnabled(false);
        return;
    }
    refresh();
}

void CustomFieldsWindow::newRecord()
{
    // The caption from editorCaptionFor(true) is what puts the editor into add mode.
    CustomFieldEditor editor(m_main, m_io, m_manager->editorCaptionFor(true), m_manager->newField(), this);
    editor.exec();
    refresh();
}

void CustomFieldsWindow::editRecord()
{
    const std::optional<CustomField> field = m_manager->editField();
    if (!field)
        return;
    CustomFieldEditor editor(m_main, m_io, m_manager->editorCaptionFor(false), *field, this);
    editor.exec();
    // The grid shows what was saved; its current row stays where it was.
    const int row = m_manager->currentRow();
    refresh();
    if (row < m_manager->rowCount())
        m_manager->setCurrentRow(row);
    // Redraws the grid so it matches the restored row.
    showList();
}

} // namespace managers
