/*
 * Handles what the record window does in response to input. Focus leaving a field goes to the
 * field exits, and a click on the "+" label adds a status. The Modify buttons run the component
 * editor over the editing state's record buffer, the translate buttons open the translation
 * window, and the description button shows a stored description beside the window. Each step that
 * reaches the database returns quietly when the window has no connection of its own.
 */
#include "editing/ui/record_window.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/combo_helpers.h"
#include "editing/ui/combo_box_glue.h"
#include "editing/ui/component_editor_dialog.h"
#include "editing/ui/record_window_tables.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/dictionary.h"
#include "textgen/ui/translation_window.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Editable boxes and the top-row edits get this filter when the window is built, so their
    // focus-out events arrive here.
    if (event->type() == QEvent::FocusOut) {
        // An editable box's focus may sit in its line edit: leaving that leaves the box.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Without this mapping, the field exits would get the inner line edit and would not find
        // it among the named boxes.
        if (auto* box = widget ? qobject_cast<QComboBox*>(widget->parentWidget()) : nullptr;
            box && box->lineEdit() == widget)
            widget = box;
        if (widget)
            m_exits.fieldLeft(widget);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_ui.labels.value(u"plus"_s)) {
        addStatus();
        // Returning true keeps the release from going any further once the status has been added.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RecordWindow::addStatus()
{
    // An empty answer means nothing was entered, so the list and the modified flag stay as they
    // are.
    const QString name = GetNewItem(m_io);
    if (name.isEmpty())
        return;
    AddItem_CBOX(m_ui.boxes.value(u"status"_s), name);
    m_state.modification_made = true;
}

void RecordWindow::modify(const QString& field)
{
    QComboBox* box = m_ui.boxes.value(field);
    const ComponentButton* button = componentButton(field);
    if (!box || !button)
        return;
    const QString boxText = box->currentText();
    // The editor gets and returns the whole record buffer, and its result replaces the buffer
    // before takeEditorResult decides whether the box takes it.
    m_state.records = ComponentEditorDialog::edit(this, m_io, m_state.records, field, boxText,
                                                  columnList(m_lists, button->column), m_conversionOn);
    if (takeEditorResult(m_state, field, boxText)) {
        // The box shows the component field as the buffer now holds it, not the text the editor
        // was opened with.
        box->setEditText(*m_state.records.componentField(field));
        showStart(box);
    }
}

void RecordWindow::translate(const QString& field)
{
    QComboBox* box = m_ui.boxes.value(field);
    const QString text = box->currentText();
    if (text.isEmpty()) {
        m_io.message(field == u"kulonlegessegek"_s || field == u"kiegeszitok"_s ? u"Enter Text First"_s
                                                                              : u"Enter Text First!"_s);
        return;
    }
    // The empty-text check comes first, so even without a session the user is told to type
    // something.
    if (!m_connection)
        return;
    textgen::TranslationWindow window(*m_connection, m_io, field, text, this);
    window.addLanguagesThenClick();
    // exec() is modal, so the caption below is rebuilt only after the translation window closes,
    // with the count for the same source text.
    window.exec();
    m_ui.buttons.value(u"translate_"_s + field)
        ->setText(u"Fordítás ("_s + textgen::GetCount(*m_connection, m_io, text) + u")"_s);
}

void RecordWindow::showDescription()
{
    if (!m_connection)
        return;
    const QString site = m_ui.descriptionSiteBox->currentText();
    const QString type = m_ui.descriptionTypeBox->currentText();
    shell::Query query(*m_connection);
    const model::Lookup description = storedDescription(query, m_io, productId(), site, type);
    // A failed lookup returns without a second message; only a lookup that worked but found
    // nothing tells the user.
    if (description.status == model::Lookup::Status::Failed)
        return;
    if (!description.found()) {
        m_io.message(u"Nem találtam ilyen leírást!"_s);
        return;
    }
    // A non-modal tool window that deletes itself on close, so every click opens a new one and
    // nothing keeps it.
    auto* window = new QDialog(this, Qt::Tool);
    window->setObjectName(u"descriptionWindow"_s);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(u"Product Description (SITE: "_s + site + u" - Description Type: "_s + type + u")"_s);
    window->resize(400, 300);
    // Placed 5 pixels right of the record window's frame, level with its top.
    window->move(frameGeometry().right() + 5, frameGeometry().top());
    auto* layout = new QVBoxLayout(window);
    auto* memo = new QPlainTextEdit(description.text, window);
    memo->setReadOnly(true);
    QFont font = memo->font();
    font.setPointSize(10);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memo);
    window->show();
}

} // namespace editing
