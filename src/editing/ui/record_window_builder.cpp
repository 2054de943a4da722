/*
 * Builds the record window's controls and fills their choice lists. build() lays out a scroll area
 * holding the top row and two columns, with the left column in buildIdentity and buildComponents.
 * It puts the Save and Close buttons outside the scroll area and connects the controls to the
 * window, its actions and its field exits. Every control is registered by field name in
 * RecordControls, and the window's other code looks them up there. fillLists() runs as a second
 * step on a live connection: it fills each named box from the value lists or the database behind a
 * progress window.
 */
#include "editing/ui/record_window_builder.h"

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

#include "editing/combo_helpers.h"
#include "editing/component_editors.h"
#include "editing/product_record_io.h"
#include "editing/ui/combo_box_glue.h"
#include "editing/ui/record_window.h"
#include "editing/ui/record_window_tables.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/ui/initialize_progress_window.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

void RecordWindowBuilder::build()
{
    RecordWindow* window = &m_window;
    auto* outer = new QVBoxLayout(window);
    // Everything except the Save/Close row lives inside this scroll area, so a short screen
    // scrolls the record instead of clipping it.
    m_ui.scrollArea = new QScrollArea(window);
    m_ui.scrollArea->setObjectName(u"recordScrollArea"_s);
    m_ui.scrollArea->setWidgetResizable(true);
    m_ui.scrollArea->setFrameShape(QFrame::NoFrame);
    m_ui.content = new QWidget(m_ui.scrollArea);
    auto* layout = new QVBoxLayout(m_ui.content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_ui.idLabel = new QLabel(window);
    m_ui.idLabel->setObjectName(u"idLabel"_s);
    QFont idFont = m_ui.idLabel->font();
    idFont.setBold(true);
    idFont.setPointSize(16);
    m_ui.idLabel->setFont(idFont);
    top->addWidget(m_ui.idLabel);

    top->addWidget(new QLabel(recordCaption(u"status"_s), window));
    auto* status = new QComboBox(window);
    status->setObjectName(u"statusBox"_s);
    m_ui.boxes.insert(u"status"_s, status);
    top->addWidget(status);
    auto* plus = new QLabel(u"+"_s, window);
    plus->setObjectName(u"addStatusLabel"_s);
    // A QLabel has no clicked signal; the window's eventFilter watches this label for a mouse
    // release and adds a status.
    plus->installEventFilter(&m_window);
    m_ui.labels.insert(u"plus"_s, plus);
    top->addWidget(plus);
    for (const QString& field : {u"publish"_s, u"onspecial"_s, u"raktaron"_s}) {
        auto* check = new QCheckBox(recordCaption(field), window);
        check->setObjectName(field + u"Check"_s);
        m_ui.checks.insert(field, check);
        top->addWidget(check);
    }
    for (const QString& field : {u"valuta"_s, u"netto_darabar"_s, u"uj_netto_darabar"_s}) {
        top->addWidget(new QLabel(recordCaption(field), window));
        auto* edit = new QLineEdit(window);
        edit->setObjectName(field + u"Edit"_s);
        edit->setMaximumWidth(90);
        // The filter lets the field exits react when focus leaves these money edits.
        edit->installEventFilter(&m_window);
        m_ui.edits.insert(field, edit);
        top->addWidget(edit);
    }
    top->addStretch();
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildIdentity(window));
    left->addWidget(buildComponents(window));
    left->addStretch();
    // The left and right columns share the width 3 to 2.
    body->addLayout(left, 3);
    body->addWidget(buildRightSide(window), 2);
    layout->addLayout(body);
    m_ui.scrollArea->setWidget(m_ui.content);
    outer->addWidget(m_ui.scrollArea, 1);

    // Below the scrolled part, under the right-hand column, so a small screen never hides them.
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"Save and Close"_s, window);
    save->setObjectName(u"saveButton"_s);
    m_ui.buttons.insert(u"save"_s, save);
    QObject::connect(save, &QPushButton::clicked, window, &RecordWindow::saveAndClose);
    auto* close = new QPushButton(u"Close without Saving"_s, window);
    close->setObjectName(u"closeButton"_s);
    m_ui.buttons.insert(u"close"_s, close);
    QObject::connect(close, &QPushButton::clicked, window, &RecordWindow::closeWithoutSaving);
    buttons->addStretch(3);
    buttons->addWidget(save, 1);
    buttons->addWidget(close, 1);
    outer->addLayout(buttons);

    // The connections below mark the record modified only on user actions. clicked, activated and
    // textEdited are not emitted when code calls setChecked, setCurrentIndex or setText, so
    // filling the controls does not set the flag.
    RecordActions* actions = &m_window.actions();
    const auto modified = [actions] { actions->markModified(); };
    QObject::connect(m_ui.checks.value(u"publish"_s), &QCheckBox::clicked, window, modified);
    QObject::connect(m_ui.checks.value(u"onspecial"_s), &QCheckBox::clicked, window, modified);
    FieldExits* exits = &m_window.exits();
    // toggled also fires when code sets the check, so the stock exit also runs when the record is
    // shown.
    QObject::connect(m_ui.checks.value(u"raktaron"_s), &QCheckBox::toggled, window,
                     [exits](bool on) { exits->stockToggled(on); });
    QObject::connect(status, &QComboBox::activated, window, modified);
    for (const QString& field : {u"sorszam"_s, u"beszerzesi_link"_s})
        QObject::connect(m_ui.edits.value(field), &QLineEdit::textEdited, window, modified);
    // This runs after the right-hand column is built, so it reaches every combo box in the window,
    // not just the left-hand ones.
    for (QComboBox* box : window->findChildren<QComboBox*>()) {
        box->setMaxVisibleItems(16);
        if (box->lineEdit()) {
            // The filter sits on the inner line edit, because that is what holds focus in an
            // editable box; eventFilter maps it back to the box.
            box->lineEdit()->installEventFilter(&m_window);
            // A long list item widens the drop-down list (ComboBox_AutoWidth), not the window.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(12);
        }
    }
}

QWidget* RecordWindowBuilder::buildIdentity(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // row is captured by reference and moves down one line with each field added, so fields appear
    // in the order they are added.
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
        box->installEventFilter(&m_window);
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
    // addEdit has already moved row on, so row - 1 puts the button beside the beszerzesi_link
    // edit.
    grid->addWidget(showLink, row - 1, 2);
    RecordActions* actions = &m_window.actions();
    QObject::connect(showLink, &QPushButton::clicked, &m_window, [actions] { actions->showLink(); });
    for (const QString& field : identityFields())
        addBox(field);
    return group;
}

QWidget* RecordWindowBuilder::buildComponents(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    auto* grid = new QGridLayout(group);
    // The fields are split into two halves of rows, the left half rounding up. For example, 7
    // fields give half = 4: field 5 lands on row 1, columns 3 to 5.
    const int half = int((componentFields().size() + 1) / 2);
    for (int i = 0; i < componentFields().size(); ++i) {
        const QString& field = componentFields().at(i);
        const int row = i % half;
        // Each half takes three grid columns: caption, box and Modify button.
        const int column = (i / half) * 3;
        grid->addWidget(new QLabel(recordCaption(field), group), row, column);
        auto* box = new QComboBox(group);
        box->setObjectName(field + u"Box"_s);
        box->setEditable(true);
        box->setMinimumWidth(150);
        box->installEventFilter(&m_window);
        m_ui.boxes.insert(field, box);
        grid->addWidget(box, row, column + 1);
        auto* modify = new QPushButton(u"Modify"_s, group);
        modify->setObjectName(field + u"ModifyButton"_s);
        m_ui.buttons.insert(u"modify_"_s + field, modify);
        QObject::connect(modify, &QPushButton::clicked, &m_window,
                         [actions = &m_window.actions(), field] { actions->modify(field); });
        grid->addWidget(modify, row, column + 2);
    }
    return group;
}

void RecordWindowBuilder::fillLists(shell::Connection& connection)
{
    shell::Interaction& io = m_window.interaction();
    {
        // The query is scoped so it is released before the progress window and the per-box lookups
        // start.
        shell::Query query(connection);
        m_ui.priceSiteBox->addItems(priceSites(query, io));
    }
    // The captions of the progress steps, and the box each one fills.
    struct Step {
        QString label;
        QString field;
    };
    // There are 36 steps: indexes 0–32 fill named boxes, and 33–35 are the three category levels,
    // which the code below picks out by index.
    static const QList<Step> steps{
        {u"Státusz"_s, u"status"_s}, {u"Nagyraktár"_s, u"nagyraktar"_s}, {u"Gyártó"_s, u"gyarto"_s},
        {u"Product Number"_s, u"product_number"_s}, {u"Típusmegnevezés"_s, u"tipusmegnevezes"_s},
        {u"Név"_s, u"nev"_s}, {u"Típus"_s, u"tipus"_s}, {u"Processzor"_s, u"processzor"_s},
        {u"Kijelzõ"_s, u"kijelzo"_s}, {u"Memória"_s, u"memoria"_s}, {u"Merevlemez"_s, u"merevlemez"_s},
        {u"Grafikus kártya"_s, u"grafikus_kartya"_s}, {u"Optikai meghajtó"_s, u"optikai_meghajto"_s},
        {u"WiFi"_s, u"wifi"_s}, {u"USB"_s, u"usb"_s}, {u"Kártyaolvasó"_s, u"kartyaolvaso"_s},
        {u"HDMI"_s, u"hdmi"_s}, {u"VGA"_s, u"vga"_s}, {u"Webkamera"_s, u"webkamera"_s},
        {u"e-SATA"_s, u"esata"_s}, {u"ExpressCard"_s, u"expresscard"_s}, {u"BlueTooth"_s, u"bluetooth"_s},
        {u"LAN"_s, u"lan"_s}, {u"TV"_s, u"tv"_s}, {u"3G"_s, u"haromg"_s},
        {u"Ujjlenyomat olvasó"_s, u"ujjlenyomatolvaso"_s}, {u"Akkumulátor"_s, u"akkumulator"_s},
        {u"Operációs rendszer"_s, u"operacios_rendszer"_s}, {u"Különlegességek"_s, u"kulonlegessegek"_s},
        {u"Kiegészítõk"_s, u"kiegeszitok"_s}, {u"Garancia"_s, u"garancia"_s},
        {u"Billentyûzet"_s, u"billentyuzet"_s}, {u"Extra mezõ"_s, u"extra_mezo"_s},
        {u"Category First LEVEL"_s, u"first"_s}, {u"Category Second LEVEL"_s, u"second"_s},
        {u"Category Third LEVEL"_s, u"third"_s},
    };
    shell::InitializeProgressWindow progress(&m_window, QSize(600, 80),
                                             shell::InitializeProgressWindow::Placement::CentredOnOwner);
    progress.show();

    // The progress value is step * 100 / 36 and is shown before the step runs. Step 18 shows 50,
    // and the last step shows 97.
    for (int step = 0; step < steps.size(); ++step) {
        io.pump();
        const Step& s = steps.at(step);
        progress.showStep(u"Választható lista készítése: "_s + s.label, step * 100 / int(steps.size()));
        // Only the first level gets real choices and is enabled. The second and third hold just
        // "Select" and stay disabled until a higher level is chosen.
        if (step >= 33) {
            QComboBox* box = m_ui.levelBoxes.at(std::size_t(step - 33));
            box->clear();
            box->addItems(step == 33 ? firstLevelChoices() : QStringList{u"Select"_s});
            box->setCurrentIndex(0);
            box->setEnabled(step == 33);
            continue;
        }
        QComboBox* box = m_ui.boxes.value(s.field);
        QStringList list;
        if (s.field == u"nagyraktar"_s) {
            // nagyraktar's choices come from the connection, not from the value lists, and never
            // pass through MakeListReadable.
            GetNagyraktarList(connection, list);
        } else {
            const QString column = columnOf(s.field);
            list = columnList(m_window.valueLists(), column);
            const bool component = componentButton(s.field) != nullptr;
            const bool alwaysReadable = freeTextFields().contains(s.field);
            // Free-text fields always get their readable form; component fields get it only while
            // conversion is on, and other fields keep the raw column values.
            if (alwaysReadable || (component && m_window.conversionOn()))
                list = MakeListReadable(list, column, io);
        }
        // Empty entries are dropped so the box offers no blank choice.
        list.removeAll(QString());
        AddListItemsTo_CBOX(list, box);
        ComboBox_AutoWidth(box);
    }
}

} // namespace editing
