/*
 * Carries out the record window's side buttons against three things shared with the window: the
 * EditingState, the named widgets in RecordControls, and the session and user channel of the
 * RecordHost. Every action that needs the database gets it only through the host's connection and
 * returns quietly when that connection is null. addStatus and markModified set
 * m_state.modification_made, and modify replaces m_state.records with what the component editor
 * returns. Windows opened here are parented to the host widget: the translation window runs
 * modally, while the description window is non-modal and frees itself on close.
 */
#include "editing/ui/record_actions.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editing/combo_helpers.h"
#include "editing/editing_state.h"
#include "editing/ui/combo_box_glue.h"
#include "editing/ui/component_editor_dialog.h"
#include "editing/ui/record_controls.h"
#include "editing/ui/record_host.h"
#include "editing/ui/record_window_tables.h"
#include "common/text.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "textgen/dictionary.h"
#include "textgen/ui/translation_window.h"
#include "tools/ui/picture_commands.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

void RecordActions::addStatus()
{
    // An empty name means nothing was entered, and it leaves both the list and the flag unchanged.
    const QString name = GetNewItem(m_host.interaction());
    if (name.isEmpty())
        return;
    // Adding a choice to the status list is a change the form's text does not show, so the flag is
    // set by hand.
    AddItem_CBOX(m_ui.boxes.value(u"status"_s), name);
    m_state.modification_made = true;
}

// Opens the component editor on the box's current text, with the value list of the button's
// column, and keeps whatever records the editor returns. A field that lacks either a box or a
// component button does nothing.
void RecordActions::modify(const QString& field)
{
    QComboBox* box = m_ui.boxes.value(field);
    const ComponentButton* button = componentButton(field);
    if (!box || !button)
        return;
    const QString boxText = box->currentText();
    m_state.records = ComponentEditorDialog::edit(m_host.hostWidget(), m_host.interaction(), m_state.records, field,
                                                  boxText, columnList(m_host.valueLists(), button->column),
                                                  m_host.conversionOn());
    // Only when takeEditorResult accepts the editor's outcome is the box's text replaced with the
    // record's component value and showStart called on it.
    if (takeEditorResult(m_state, field, boxText)) {
        box->setEditText(*m_state.records.componentField(field));
        showStart(box);
    }
}

// Runs the translation window for a free-text field's current text. Afterwards it puts the number
// of stored translations of that text into the field's translate_ button caption, so the count
// includes what was changed in the window.
void RecordActions::translate(const QString& field)
{
    QComboBox* box = m_ui.boxes.value(field);
    const QString text = box->currentText();
    // Empty text stops before any query. The kulonlegessegek and kiegeszitok fields get the
    // message without the exclamation mark.
    if (text.isEmpty()) {
        m_host.interaction().message(field == u"kulonlegessegek"_s || field == u"kiegeszitok"_s ? u"Enter Text First"_s
                                                                              : u"Enter Text First!"_s);
        return;
    }
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    textgen::TranslationWindow window(*connection, m_host.interaction(), field, text, m_host.hostWidget());
    window.addLanguagesThenClick();
    window.exec();
    m_ui.buttons.value(u"translate_"_s + field)
        ->setText(u"Fordítás ("_s + textgen::GetCount(*connection, m_host.interaction(), text) + u")"_s);
}

// Looks up the stored description for the product and the chosen site and type, and shows it in a
// read-only tool window beside the record window.
void RecordActions::showDescription()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return;
    const QString site = m_ui.descriptionSiteBox->currentText();
    const QString type = m_ui.descriptionTypeBox->currentText();
    shell::Query query(*connection);
    const model::Lookup description = storedDescription(query, m_host.interaction(), m_host.productId(), site, type);
    // A failed lookup returns without a message here; a lookup that worked but found nothing tells
    // the user.
    if (description.status == model::Lookup::Status::Failed)
        return;
    if (!description.found()) {
        m_host.interaction().message(u"Nem találtam ilyen leírást!"_s);
        return;
    }
    QWidget* owner = m_host.hostWidget();
    // Each click makes a new window, which WA_DeleteOnClose frees when the user closes it.
    auto* window = new QDialog(owner, Qt::Tool);
    window->setObjectName(u"descriptionWindow"_s);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(u"Product Description (SITE: "_s + site + u" - Description Type: "_s + type + u")"_s);
    window->resize(400, 300);
    // Five pixels right of the owner's frame, with the top edges aligned.
    window->move(owner->frameGeometry().right() + 5, owner->frameGeometry().top());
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

void RecordActions::showLink()
{
    const QString link = m_ui.edits.value(u"beszerzesi_link"_s)->text();
    if (link.isEmpty()) {
        m_host.interaction().message(u"Legalább írj be valamit mielõtt idekattintasz! :)"_s);
        return;
    }
    // Only web addresses go to the browser: a typed path would start a program.
    const std::optional<QUrl> url = common::webAddress(link);
    // A link that is not a web address, or one the hook fails to open, shows the message with the
    // typed text appended.
    if (!url || !m_hooks.openUrl(*url))
        m_host.interaction().message(u"Cannot open the procurement link: "_s + link);
}

void RecordActions::checkPictures()
{
    shell::Connection* connection = m_host.connection();
    if (!connection)
        return; // not connected: the window has said so
    // The hooks are passed on, so the check opens addresses through the same openUrl hook that
    // showLink uses.
    tools::CheckImageAvailability(m_host.hostWidget(), *connection, m_host.interaction(), m_state.records.id,
                                  m_hooks);
}

void RecordActions::markModified()
{
    m_state.modification_made = true;
}

} // namespace editing
