/*
 * Lays out the whole record window and wires the edits that mark the record as modified. A scroll
 * area holds the top row and a body of two columns: identity and component boxes on the left, and
 * the right column on the right. The save and close buttons sit outside the scroll area. Widgets
 * are registered by name in the m_ui maps, and most boxes and edits get the window as event filter
 * so that leaving them reaches fieldLeft. The final loop over every combo box must run after all
 * the builders, because it can only find boxes that already exist.
 */
#include "editing/ui/record_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common/text.h"
#include "editing/ui/record_window_tables.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

void RecordWindow::build()
{
    // The outer layout holds only the scroll area and, below it, the button row.
    auto* outer = new QVBoxLayout(this);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(u"recordScrollArea"_s);
    // With a resizable widget the content follows the viewport width, so only height overflow
    // makes it scroll.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(m_scrollArea);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_ui.idLabel = new QLabel(this);
    m_ui.idLabel->setObjectName(u"idLabel"_s);
    QFont idFont = m_ui.idLabel->font();
    idFont.setBold(true);
    idFont.setPointSize(16);
    m_ui.idLabel->setFont(idFont);
    top->addWidget(m_ui.idLabel);

    top->addWidget(new QLabel(recordCaption(u"status"_s), this));
    auto* status = new QComboBox(this);
    status->setObjectName(u"statusBox"_s);
    m_ui.boxes.insert(u"status"_s, status);
    top->addWidget(status);
    auto* plus = new QLabel(u"+"_s, this);
    plus->setObjectName(u"addStatusLabel"_s);
    // The filter turns a mouse release on this label into addStatus.
    plus->installEventFilter(this);
    m_ui.labels.insert(u"plus"_s, plus);
    top->addWidget(plus);
    for (const QString& field : {u"publish"_s, u"onspecial"_s, u"raktaron"_s}) {
        auto* check = new QCheckBox(recordCaption(field), this);
        check->setObjectName(field + u"Check"_s);
        m_ui.checks.insert(field, check);
        top->addWidget(check);
    }
    for (const QString& field : {u"valuta"_s, u"netto_darabar"_s, u"uj_netto_darabar"_s}) {
        top->addWidget(new QLabel(recordCaption(field), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field + u"Edit"_s);
        edit->setMaximumWidth(90);
        // Price edits need the filter so fieldLeft can check the amount and reprice when focus
        // leaves.
        edit->installEventFilter(this);
        m_ui.edits.insert(field, edit);
        top->addWidget(edit);
    }
    top->addStretch();
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildIdentity(this));
    left->addWidget(buildComponents(this));
    left->addStretch();
    // The left and right columns share the width 3 to 2.
    body->addLayout(left, 3);
    body->addWidget(buildRightSide(this), 2);
    layout->addLayout(body);
    m_scrollArea->setWidget(m_content);
    outer->addWidget(m_scrollArea, 1);

    // Below the scrolled part, under the right-hand column, so a small screen never hides them.
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"Save and Close"_s, this);
    save->setObjectName(u"saveButton"_s);
    m_ui.buttons.insert(u"save"_s, save);
    connect(save, &QPushButton::clicked, this, &RecordWindow::saveAndClose);
    auto* close = new QPushButton(u"Close without Saving"_s, this);
    close->setObjectName(u"closeButton"_s);
    m_ui.buttons.insert(u"close"_s, close);
    connect(close, &QPushButton::clicked, this, &RecordWindow::closeWithoutSaving);
    buttons->addStretch(3);
    buttons->addWidget(save, 1);
    buttons->addWidget(close, 1);
    outer->addLayout(buttons);

    // clicked fires only on user clicks, so publish changes made by stockToggled do not mark the
    // record modified.
    connect(m_ui.checks.value(u"publish"_s), &QCheckBox::clicked, this, [this] { m_state.modification_made = true; });
    connect(m_ui.checks.value(u"onspecial"_s), &QCheckBox::clicked, this, [this] { m_state.modification_made = true; });
    // toggled also fires on setChecked from code, so the publish box follows stock however
    // raktaron changes.
    connect(m_ui.checks.value(u"raktaron"_s), &QCheckBox::toggled, this, [this](bool on) { m_exits.stockToggled(on); });
    connect(status, &QComboBox::activated, this, [this] { m_state.modification_made = true; });
    // These two edits exist because buildIdentity ran above. textEdited fires only on typing, not
    // on setText.
    for (const QString& field : {u"sorszam"_s, u"beszerzesi_link"_s})
        connect(m_ui.edits.value(field), &QLineEdit::textEdited, this, [this] { m_state.modification_made = true; });
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->setMaxVisibleItems(16);
        // Only editable boxes have a line edit. Their focus sits in that edit, so the edit needs
        // the filter as well.
        if (box->lineEdit()) {
            box->lineEdit()->installEventFilter(this);
            // A long list item widens the drop-down list (ComboBox_AutoWidth), not the window.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(12);
        }
    }
}

QWidget* RecordWindow::buildIdentity(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Both helpers share the row counter and advance it after placing a label and a field in the
    // next free row.
    const auto addEdit = [&](const QString& field) {
        grid->addWidget(new QLabel(recordCaption(field), group), row, 0);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(field + u"Edit"_s);
        m_ui.edits.insert(field, edit);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    const auto addBox = [&](const QString& field) {
        grid->addWidget(new QLabel(recordCaption(field), group), row, 0);
        auto* box = new QComboBox(group);
        box->setObjectName(field + u"Box"_s);
        box->setEditable(true);
        box->installEventFilter(this);
        m_ui.boxes.insert(field, box);
        grid->addWidget(box, row++, 1);
        return box;
    };
    addEdit(u"sorszam"_s);
    addBox(u"nagyraktar"_s);
    addEdit(u"beszerzesi_link"_s);
    auto* showLink = new QPushButton(u"Show Link in Browser"_s, group);
    showLink->setObjectName(u"showLinkButton"_s);
    m_ui.buttons.insert(u"showLink"_s, showLink);
    // The row is row - 1 because addEdit has already advanced past the beszerzesi_link row, so the
    // button lands beside that field.
    grid->addWidget(showLink, row - 1, 2);
    connect(showLink, &QPushButton::clicked, this, [this] {
        const QString link = m_ui.edits.value(u"beszerzesi_link"_s)->text();
        if (link.isEmpty()) {
            m_io.message(u"Legalább írj be valamit mielõtt idekattintasz! :)"_s);
            return;
        }
        // Only web addresses go to the browser: a typed path would start a program.
        const std::optional<QUrl> url = common::webAddress(link);
        // The same message appears when the text is not a web address and when opening it fails.
        if (!url || !m_openUrl(*url))
            m_io.message(u"Cannot open the procurement link: "_s + link);
    });
    for (const QString& field : identityFields())
        addBox(field);
    return group;
}

QWidget* RecordWindow::buildComponents(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    auto* grid = new QGridLayout(group);
    // half is the row count, rounded up. For the 22 fields half is 11, so field 13 goes to row 2,
    // with its label in grid column 3, its box in 4 and its button in 5.
    const int half = int((componentFields().size() + 1) / 2);
    for (int i = 0; i < componentFields().size(); ++i) {
        const QString& field = componentFields().at(i);
        const int row = i % half;
        const int column = (i / half) * 3;
        grid->addWidget(new QLabel(recordCaption(field), group), row, column);
        auto* box = new QComboBox(group);
        box->setObjectName(field + u"Box"_s);
        box->setEditable(true);
        box->setMinimumWidth(150);
        box->installEventFilter(this);
        m_ui.boxes.insert(field, box);
        grid->addWidget(box, row, column + 1);
        auto* modify = new QPushButton(u"Modify"_s, group);
        modify->setObjectName(field + u"ModifyButton"_s);
        m_ui.buttons.insert(u"modify_"_s + field, modify);
        // The field is captured by value so each Modify button edits its own component.
        connect(modify, &QPushButton::clicked, this, [this, field] { this->modify(field); });
        grid->addWidget(modify, row, column + 2);
    }
    return group;
}

} // namespace editing
