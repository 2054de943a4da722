#include "editing/ui/record_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QShowEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "categories/category_operations.h"
#include "categories/ui/category_manager_window.h"
#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "editing/combo_helpers.h"
#include "editing/component_editors.h"
#include "editing/record_save.h"
#include "editing/side_records.h"
#include "editing/ui/combo_box_glue.h"
#include "editing/ui/component_editor_dialog.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "model/product_columns.h"
#include "pricing/price_calculation.h"
#include "pricing/price_rules.h"
#include "model/value_lists.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"
#include "shell/ui/hover_emphasis.h"
#include "shell/ui/initialize_progress_window.h"
#include "textgen/dictionary.h"
#include "textgen/ui/translation_window.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

constexpr int pingIntervalMs = 30000;
// An amount box's last text that was kept.
constexpr char acceptedAmount[] = "acceptedAmount";

// The component boxes in the window's order, each with a "Modify" button.
const QStringList& componentFields()
{
    static const QStringList fields{
        u"processzor"_s, u"kijelzo"_s, u"memoria"_s, u"merevlemez"_s, u"grafikus_kartya"_s, u"optikai_meghajto"_s,
        u"wifi"_s, u"usb"_s, u"kartyaolvaso"_s, u"billentyuzet"_s, u"operacios_rendszer"_s, u"hdmi"_s,
        u"vga"_s, u"webkamera"_s, u"esata"_s, u"expresscard"_s, u"bluetooth"_s, u"lan"_s,
        u"tv"_s, u"haromg"_s, u"ujjlenyomatolvaso"_s, u"akkumulator"_s};
    return fields;
}

const QStringList& identityFields()
{
    static const QStringList fields{u"gyarto"_s, u"product_number"_s, u"tipusmegnevezes"_s, u"nev"_s, u"tipus"_s};
    return fields;
}

const QStringList& freeTextFields()
{
    static const QStringList fields{u"kulonlegessegek"_s, u"kiegeszitok"_s, u"garancia"_s, u"extra_mezo"_s};
    return fields;
}

const QStringList& siteGroups()
{
    static const QStringList groups{u"tobbletnyeresegek"_s, u"kedvezmenyek"_s, u"fix_ar"_s};
    return groups;
}

// The count buttons in the order of countSideRecords, with their design names.
struct CountButton {
    QString name;
    QString caption; // "Modules" → "Modules (n)"
};
const QList<CountButton>& countButtons()
{
    static const QList<CountButton> buttons{
        {u"categories"_s, u"Categories"_s},
        {u"blogs"_s, u"Blogs"_s},
        {u"siteSpecific"_s, u"SiteSpecific Properties"_s},
        {u"modules"_s, u"Modules"_s},
        {u"customFields"_s, u"Custom Fields"_s},
        {u"extraProperties"_s, u"Extra Properties"_s},
        {u"description"_s, u"Mutasd a Leírást"_s},
        {u"relatedProducts"_s, u"Kapcsolódó Termékek"_s},
        {u"relatedCategories"_s, u"Kapcsolódó Kategóriák"_s},
        {u"parameters"_s, u"Parameters"_s},
    };
    return buttons;
}

// The value list of a column of laptop_adatbazis.
QStringList columnList(const productlist::ValueLists& lists, const QString& column)
{
    for (int i = 0; i < model::productColumnCount; ++i) {
        if (model::productColumnName(i) == column)
            return lists.list(i).values();
    }
    return {};
}

QString columnOf(const QString& field)
{
    if (const ComponentButton* b = componentButton(field))
        return b->column;
    return field;
}

void setButtonColour(QPushButton* button, bool red)
{
    QPalette palette = QApplication::palette(button);
    if (red)
        palette.setColor(QPalette::Button, QColor(255, 0, 0));
    button->setPalette(palette);
    button->setAutoFillBackground(red);
}

} // namespace

RecordWindow::RecordWindow(shell::Connection& mainConnection, shell::Interaction& io,
                           const productlist::ValueLists& lists, EditingState& state, Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint)
    , m_io(io)
    , m_lists(lists)
    , m_state(state)
    , m_mode(mode)
    , m_conversionOn(shell::appState().do_parameter_convert)
    , m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(u"TForm1"_s);
    setWindowTitle(u"Record Details [item]"_s);
    setFont(QFont(u"Tahoma"_s, 8));
    build();
    shell::HoverEmphasis::instance().install(this);
    m_connection = mainConnection.openWorkingConnection();
    if (m_connection && m_connection->isConnected())
        openConnection();
    else
        m_connection.reset(); // the lists stay empty; saving says so

    // Keeps the window's session from timing out while the user types.
    m_pingTimer = new QTimer(this);
    m_pingTimer->setInterval(pingIntervalMs);
    connect(m_pingTimer, &QTimer::timeout, this, [this] {
        m_pingTimer->stop();
        if (m_connection)
            m_connection->ping();
        m_pingTimer->start();
    });
    m_pingTimer->start();
}

RecordWindow::~RecordWindow() = default;

void RecordWindow::build()
{
    auto* outer = new QVBoxLayout(this);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(u"recordScrollArea"_s);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(m_scrollArea);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_idLabel = new QLabel(this);
    m_idLabel->setObjectName(u"idLabel"_s);
    QFont idFont = m_idLabel->font();
    idFont.setBold(true);
    idFont.setPointSize(16);
    m_idLabel->setFont(idFont);
    top->addWidget(m_idLabel);

    top->addWidget(new QLabel(recordCaption(u"status"_s), this));
    auto* status = new QComboBox(this);
    status->setObjectName(u"statusBox"_s);
    m_boxes.insert(u"status"_s, status);
    top->addWidget(status);
    auto* plus = new QLabel(u"+"_s, this);
    plus->setObjectName(u"addStatusLabel"_s);
    plus->installEventFilter(this);
    m_labels.insert(u"plus"_s, plus);
    top->addWidget(plus);
    for (const QString& field : {u"publish"_s, u"onspecial"_s, u"raktaron"_s}) {
        auto* check = new QCheckBox(recordCaption(field), this);
        check->setObjectName(field + u"Check"_s);
        m_checks.insert(field, check);
        top->addWidget(check);
    }
    for (const QString& field : {u"valuta"_s, u"netto_darabar"_s, u"uj_netto_darabar"_s}) {
        top->addWidget(new QLabel(recordCaption(field), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(field + u"Edit"_s);
        edit->setMaximumWidth(90);
        edit->installEventFilter(this);
        m_edits.insert(field, edit);
        top->addWidget(edit);
    }
    top->addStretch();
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildIdentity(this));
    left->addWidget(buildComponents(this));
    left->addStretch();
    body->addLayout(left, 3);
    body->addWidget(buildRightSide(this), 2);
    layout->addLayout(body);
    m_scrollArea->setWidget(m_content);
    outer->addWidget(m_scrollArea, 1);

    // Below the scrolled part, under the right-hand column, so a small screen never hides them.
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"Save and Close"_s, this);
    save->setObjectName(u"saveButton"_s);
    m_buttons.insert(u"save"_s, save);
    connect(save, &QPushButton::clicked, this, &RecordWindow::saveAndClose);
    auto* close = new QPushButton(u"Close without Saving"_s, this);
    close->setObjectName(u"closeButton"_s);
    m_buttons.insert(u"close"_s, close);
    connect(close, &QPushButton::clicked, this, &RecordWindow::closeWithoutSaving);
    buttons->addStretch(3);
    buttons->addWidget(save, 1);
    buttons->addWidget(close, 1);
    outer->addLayout(buttons);

    connect(m_checks.value(u"publish"_s), &QCheckBox::clicked, this, [this] { m_state.modification_made = true; });
    connect(m_checks.value(u"onspecial"_s), &QCheckBox::clicked, this, [this] { m_state.modification_made = true; });
    connect(m_checks.value(u"raktaron"_s), &QCheckBox::toggled, this, &RecordWindow::stockToggled);
    connect(status, &QComboBox::activated, this, [this] { m_state.modification_made = true; });
    for (const QString& field : {u"sorszam"_s, u"beszerzesi_link"_s})
        connect(m_edits.value(field), &QLineEdit::textEdited, this, [this] { m_state.modification_made = true; });
    for (QComboBox* box : findChildren<QComboBox*>()) {
        box->setMaxVisibleItems(16);
        if (box->lineEdit()) {
            box->lineEdit()->installEventFilter(this);
            // A long list item widens the drop-down list (ComboBox_AutoWidth), not the window.
            box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            box->setMinimumContentsLength(12);
        }
    }
}

void RecordWindow::fitToScreen()
{
    // The inner layouts hand their new size hints up through these.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QLayout* outer = layout();
    const QMargins margins = outer->contentsMargins();
    const QSize content = m_content->sizeHint();
    QSize designed(content.width() + margins.left() + margins.right(),
                   content.height() + outer->spacing() + m_buttons.value(u"save"_s)->sizeHint().height()
                       + margins.top() + margins.bottom());
    const QScreen* shownOn = parentWidget() ? parentWidget()->screen() : screen();
    // The title bar and borders are not known before the window is shown.
    const QSize room = shownOn->availableGeometry().size() - QSize(16, 48);
    if (designed.height() > room.height())
        designed.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(designed.boundedTo(room));
}

QWidget* RecordWindow::buildIdentity(QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    const auto addEdit = [&](const QString& field) {
        grid->addWidget(new QLabel(recordCaption(field), group), row, 0);
        auto* edit = new QLineEdit(group);
        edit->setObjectName(field + u"Edit"_s);
        m_edits.insert(field, edit);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    const auto addBox = [&](const QString& field) {
        grid->addWidget(new QLabel(recordCaption(field), group), row, 0);
        auto* box = new QComboBox(group);
        box->setObjectName(field + u"Box"_s);
        box->setEditable(true);
        box->installEventFilter(this);
        m_boxes.insert(field, box);
        grid->addWidget(box, row++, 1);
        return box;
    };
    addEdit(u"sorszam"_s);
    addBox(u"nagyraktar"_s);
    addEdit(u"beszerzesi_link"_s);
    auto* showLink = new QPushButton(u"Show Link in Browser"_s, group);
    showLink->setObjectName(u"showLinkButton"_s);
    m_buttons.insert(u"showLink"_s, showLink);
    grid->addWidget(showLink, row - 1, 2);
    connect(showLink, &QPushButton::clicked, this, [this] {
        const QString link = m_edits.value(u"beszerzesi_link"_s)->text();
        if (link.isEmpty()) {
            m_io.message(u"Legalább írj be valamit mielõtt idekattintasz! :)"_s);
            return;
        }
        // Only web addresses go to the browser: a typed path would start a program.
        const std::optional<QUrl> url = common::webAddress(link);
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
        m_boxes.insert(field, box);
        grid->addWidget(box, row, column + 1);
        auto* modify = new QPushButton(u"Modify"_s, group);
        modify->setObjectName(field + u"ModifyButton"_s);
        m_buttons.insert(u"modify_"_s + field, modify);
        connect(modify, &QPushButton::clicked, this, [this, field] { this->modify(field); });
        grid->addWidget(modify, row, column + 2);
    }
    return group;
}

QWidget* RecordWindow::buildRightSide(QWidget* parent)
{
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* more = new QGroupBox(u"További beállítások"_s, side);
    auto* moreGrid = new QGridLayout(more);
    for (int i = 0; i < freeTextFields().size(); ++i) {
        const QString& field = freeTextFields().at(i);
        moreGrid->addWidget(new QLabel(recordCaption(field), more), i, 0);
        auto* box = new QComboBox(more);
        box->setObjectName(field + u"Box"_s);
        box->setEditable(true);
        box->installEventFilter(this);
        m_boxes.insert(field, box);
        moreGrid->addWidget(box, i, 1);
        auto* translate = new QPushButton(u"Fordítás (0)"_s, more);
        translate->setObjectName(field + u"TranslateButton"_s);
        m_buttons.insert(u"translate_"_s + field, translate);
        connect(translate, &QPushButton::clicked, this, [this, field] { this->translate(field); });
        moreGrid->addWidget(translate, i, 2);
    }
    layout->addWidget(more);

    auto* money = new QGroupBox(u"Pénzbeállítások"_s, side);
    auto* moneyLayout = new QHBoxLayout(money);
    const QStringList sites{u"HU"_s, u"SK"_s, u"CZ"_s};
    for (int g = 0; g < siteGroups().size(); ++g) {
        auto* box = new QGroupBox(recordCaption(siteGroups().at(g)), money);
        auto* grid = new QGridLayout(box);
        for (int s = 0; s < 3; ++s) {
            grid->addWidget(new QLabel(sites.at(s), box), s, 0);
            auto* edit = new QLineEdit(box);
            edit->setObjectName(siteGroups().at(g) + u'_' + sites.at(s) + u"Edit"_s);
            edit->setMaximumWidth(80);
            edit->installEventFilter(this);
            m_siteEdits.at(std::size_t(g * 3 + s)) = edit;
            grid->addWidget(edit, s, 1);
        }
        moneyLayout->addWidget(box);
    }
    layout->addWidget(money);

    auto* cats = new QGroupBox(u" Categories "_s, side);
    auto* catGrid = new QGridLayout(cats);
    for (int level = 0; level < 3; ++level) {
        catGrid->addWidget(new QLabel(recordCaption(QStringList{u"first"_s, u"second"_s, u"third"_s}.at(level)), cats),
                           level, 0);
        auto* box = new QComboBox(cats);
        box->setObjectName(u"level"_s + QString::number(level) + u"Box"_s);
        m_levelBoxes.at(std::size_t(level)) = box;
        catGrid->addWidget(box, level, 1, 1, 2);
        connect(box, &QComboBox::activated, this, [this, level] { levelChanged(level); });
    }
    m_noSaleRadio = new QRadioButton(u"NINCS akció"_s, cats);
    m_noSaleRadio->setObjectName(u"noSaleRadio"_s);
    m_noSaleRadio->setChecked(true);
    m_saleRadio = new QRadioButton(u"VAN akció"_s, cats);
    m_saleRadio->setObjectName(u"saleRadio"_s);
    catGrid->addWidget(m_noSaleRadio, 3, 0);
    catGrid->addWidget(m_saleRadio, 3, 1);
    auto* fix = new QPushButton(u"FIX Category Associations"_s, cats);
    fix->setObjectName(u"fixButton"_s);
    m_buttons.insert(u"fix"_s, fix);
    connect(fix, &QPushButton::clicked, this, &RecordWindow::fixCategoryAssociations);
    catGrid->addWidget(fix, 4, 0, 1, 3);
    layout->addWidget(cats);

    auto* counts = new QGridLayout;
    int i = 0;
    for (const CountButton& c : countButtons()) {
        if (c.name == u"description"_s)
            continue; // beside its site and type boxes below
        auto* button = new QPushButton(c.caption + u" (0)"_s, side);
        button->setObjectName(c.name + u"Button"_s);
        m_buttons.insert(c.name, button);
        counts->addWidget(button, i / 2, i % 2);
        ++i;
    }
    layout->addLayout(counts);
    connect(m_buttons.value(u"categories"_s), &QPushButton::clicked, this, &RecordWindow::editCategories);
    // Counted only; their editors are not part of this window.
    m_buttons.value(u"blogs"_s)->setEnabled(false);
    m_buttons.value(u"customFields"_s)->setEnabled(false);
    // Their managers are not in the program yet.
    for (const QString& name : {u"siteSpecific"_s, u"modules"_s, u"extraProperties"_s, u"relatedProducts"_s,
                                u"relatedCategories"_s, u"parameters"_s})
        m_buttons.value(name)->setEnabled(false);

    auto* pictures = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{u"pictureName"_s, u"kép neve?"_s},
                                        std::pair{u"availability"_s, u"elérhető?"_s}}) {
        auto* button = new QPushButton(caption, side);
        button->setObjectName(name + u"Button"_s);
        button->setEnabled(false); // the picture tools are not in the program yet
        m_buttons.insert(name, button);
        pictures->addWidget(button);
    }
    layout->addLayout(pictures);

    auto* description = new QHBoxLayout;
    auto* siteLabel = new QLabel(u"Oldal:"_s, side);
    m_labels.insert(u"descriptionSite"_s, siteLabel);
    description->addWidget(siteLabel);
    m_descriptionSiteBox = new QComboBox(side);
    m_descriptionSiteBox->setObjectName(u"descriptionSiteBox"_s);
    m_descriptionSiteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});
    description->addWidget(m_descriptionSiteBox);
    auto* typeLabel = new QLabel(u"Típus:"_s, side);
    m_labels.insert(u"descriptionType"_s, typeLabel);
    description->addWidget(typeLabel);
    m_descriptionTypeBox = new QComboBox(side);
    m_descriptionTypeBox->setObjectName(u"descriptionTypeBox"_s);
    m_descriptionTypeBox->addItems({u"SD"_s, u"LD"_s});
    description->addWidget(m_descriptionTypeBox);
    auto* show = new QPushButton(u"Mutasd a Leírást"_s, side);
    show->setObjectName(u"descriptionButton"_s);
    m_buttons.insert(u"description"_s, show);
    connect(show, &QPushButton::clicked, this, &RecordWindow::showDescription);
    description->addWidget(show);
    layout->addLayout(description);

    auto* price = new QHBoxLayout;
    m_priceSiteLabel = new QLabel(u"Select site:"_s, side);
    price->addWidget(m_priceSiteLabel);
    m_priceSiteBox = new QComboBox(side);
    m_priceSiteBox->setObjectName(u"priceSiteBox"_s);
    connect(m_priceSiteBox, &QComboBox::activated, this, &RecordWindow::siteChanged);
    price->addWidget(m_priceSiteBox);
    m_priceLabel = new QLabel(side);
    m_priceLabel->setObjectName(u"priceLabel"_s);
    m_priceLabel->setToolTip(u"Regular Price / Fix Price"_s);
    m_priceLabel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    QFont priceFont = m_priceLabel->font();
    priceFont.setBold(true);
    priceFont.setPixelSize(19);
    m_priceLabel->setFont(priceFont);
    price->addWidget(m_priceLabel, 1);
    layout->addLayout(price);

    auto* sheet = new QCheckBox(recordCaption(u"adatlap"_s), side);
    sheet->setObjectName(u"adatlapCheck"_s);
    m_checks.insert(u"adatlap"_s, sheet);
    layout->addWidget(sheet);
    layout->addStretch();
    return side;
}

void RecordWindow::openConnection()
{
    shell::Query query(*m_connection);
    m_priceSiteBox->addItems(priceSites(query, m_io));
    AddItemsToCBOXs();
}

void RecordWindow::AddItemsToCBOXs()
{
    // The captions of the progress steps, and the box each one fills.
    struct Step {
        QString label;
        QString field;
    };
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
    shell::InitializeProgressWindow progress(this, QSize(600, 80),
                                             shell::InitializeProgressWindow::Placement::CentredOnOwner);
    progress.show();

    for (int step = 0; step < steps.size(); ++step) {
        m_io.pump();
        const Step& s = steps.at(step);
        progress.showStep(u"Választható lista készítése: "_s + s.label, step * 100 / int(steps.size()));
        if (step >= 33) {
            QComboBox* box = m_levelBoxes.at(std::size_t(step - 33));
            box->clear();
            box->addItems(step == 33 ? firstLevelChoices() : QStringList{u"Select"_s});
            box->setCurrentIndex(0);
            box->setEnabled(step == 33);
            continue;
        }
        QComboBox* box = m_boxes.value(s.field);
        QStringList list;
        if (s.field == u"nagyraktar"_s) {
            GetNagyraktarList(*m_connection, list);
        } else {
            const QString column = columnOf(s.field);
            list = columnList(m_lists, column);
            const bool component = componentButton(s.field) != nullptr;
            const bool alwaysReadable = freeTextFields().contains(s.field);
            if (alwaysReadable || (component && m_conversionOn))
                list = MakeListReadable(list, column, m_io);
        }
        list.removeAll(QString());
        AddListItemsTo_CBOX(list, box);
        ComboBox_AutoWidth(box);
    }
}

QString RecordWindow::amountEditCaption(QLineEdit* edit) const
{
    for (const QString& field : {u"netto_darabar"_s, u"uj_netto_darabar"_s}) {
        if (edit == m_edits.value(field))
            return amountCaption(field);
    }
    const auto at = std::find(m_siteEdits.begin(), m_siteEdits.end(), edit);
    if (at == m_siteEdits.end())
        return {};
    const int index = int(at - m_siteEdits.begin());
    return amountCaption(siteGroups().at(index / 3), index % 3);
}

QLineEdit* RecordWindow::siteEdit(const QString& group, int site) const
{
    const int g = int(siteGroups().indexOf(group));
    return g < 0 || site < 0 || site > 2 ? nullptr : m_siteEdits.at(std::size_t(g * 3 + site));
}

void RecordWindow::showRecord()
{
    const ProductRecord& records = m_state.records;
    const bool edit = m_mode == Mode::Edit;
    setWindowTitle(common::replaceAllCI(windowTitle(), u"item", edit ? u"Edit" : u"Add"));
    m_idLabel->setText(records.id);
    m_buttons.value(u"pictureName"_s)->setVisible(edit);
    m_buttons.value(u"availability"_s)->setVisible(edit);

    if (m_mode == Mode::Add) {
        m_priceSiteBox->hide();
        m_priceSiteLabel->hide();
        fillControls(records);
        for (QWidget* w : {static_cast<QWidget*>(m_labels.value(u"descriptionSite"_s)),
                           static_cast<QWidget*>(m_descriptionSiteBox),
                           static_cast<QWidget*>(m_labels.value(u"descriptionType"_s)),
                           static_cast<QWidget*>(m_descriptionTypeBox),
                           static_cast<QWidget*>(m_buttons.value(u"description"_s))})
            w->hide();
        m_checks.value(u"adatlap"_s)->setChecked(false);
        setCounts(true, true);
        m_buttons.value(u"fix"_s)->setEnabled(false);
        m_noSaleRadio->setEnabled(true);
        m_noSaleRadio->setChecked(true);
        m_saleRadio->setEnabled(false);
    } else {
        fillControls(readableRecord(records, m_conversionOn));
        setCounts(edit, edit);
        setTranslationCaptions();
    }
    if (const int hu = m_priceSiteBox->findText(u"HU"_s, Qt::MatchFixedString); hu >= 0) {
        m_priceSiteBox->setCurrentIndex(hu);
        siteChanged();
    }
    if (m_mode != Mode::Add)
        selectCategories(records.id);
    m_shownForm = form();
    m_shownCategories = categoryChoice();
}

void RecordWindow::fillControls(const ProductRecord& shown)
{
    showInBox(m_boxes.value(u"status"_s), shown.status);
    m_checks.value(u"publish"_s)->setChecked(common::StrToBool(shown.publish));
    m_checks.value(u"onspecial"_s)->setChecked(common::StrToBool(shown.onspecial));
    m_checks.value(u"raktaron"_s)->setChecked(common::StrToBool(shown.raktaron));
    stockToggled(common::StrToBool(shown.raktaron));
    m_checks.value(u"adatlap"_s)->setChecked(shown.adatlap);
    m_edits.value(u"sorszam"_s)->setText(shown.sorszam);
    m_edits.value(u"beszerzesi_link"_s)->setText(shown.beszerzesi_link);
    m_edits.value(u"netto_darabar"_s)->setText(shown.netto_darabar);
    m_edits.value(u"uj_netto_darabar"_s)->setText(shown.uj_netto_darabar);
    m_edits.value(u"valuta"_s)->setText(shown.valuta);
    showInBox(m_boxes.value(u"nagyraktar"_s), shown.nagyraktar);
    for (const QString& field : identityFields() + freeTextFields()) {
        for (const RecordColumn& c : recordColumns()) {
            if (c.column == field)
                showInBox(m_boxes.value(field), shown.*c.field);
        }
    }
    for (const QString& field : componentFields())
        showInBox(m_boxes.value(field), *shown.componentField(field));
    const QString joined[] = {shown.tobbletnyeresegek, shown.kedvezmenyek, shown.fix_ar};
    for (int g = 0; g < 3; ++g) {
        const QStringList parts = common::StringExtract(joined[g], u'|');
        for (int s = 0; s < 3; ++s)
            m_siteEdits.at(std::size_t(g * 3 + s))->setText(parts.value(s));
    }
    // What leaving an amount box puts back when its new text is refused.
    for (QLineEdit* edit : m_edits.values() + QList<QLineEdit*>(m_siteEdits.begin(), m_siteEdits.end())) {
        if (!amountEditCaption(edit).isEmpty())
            edit->setProperty(acceptedAmount, edit->text());
    }
}

void RecordWindow::setCountCaption(const QString& name, const QString& caption, const QString& count, bool coloured)
{
    QPushButton* button = m_buttons.value(name);
    button->setText(caption + u" ("_s + count + u")"_s);
    if (coloured)
        setButtonColour(button, count.toInt() >= 1);
}

void RecordWindow::setCounts(bool coloured, bool all)
{
    if (!m_connection)
        return;
    const SideRecordCounts counts = countSideRecords(*m_connection, productId());
    for (int i = 0; i < countButtons().size() && i < counts.counts.size(); ++i) {
        const CountButton& c = countButtons().at(i);
        if (!all && (c.name == u"extraProperties"_s || c.name == u"parameters"_s))
            continue; // a clone keeps their design captions
        setCountCaption(c.name, c.caption, counts.counts.at(i).count, coloured && c.name != u"parameters"_s);
    }
}

void RecordWindow::setTranslationCaptions()
{
    if (!m_connection)
        return;
    for (const QString& field : freeTextFields())
        textgen::CheckTranslation(*m_connection, m_io, *m_buttons.value(u"translate_"_s + field),
                                  *m_boxes.value(field));
}

void RecordWindow::selectCategories(const QString& id)
{
    if (!m_connection)
        return;
    const CategoryChoice choice = productCategoryChoice(*m_connection, m_io, id);
    const auto select = [this](int level, const QString& name) {
        QComboBox* box = m_levelBoxes.at(std::size_t(level));
        const int index = box->findText(name, Qt::MatchFixedString);
        if (name.isEmpty() || index < 0 || !box->isEnabled())
            return false;
        box->setCurrentIndex(index);
        levelChanged(level);
        return true;
    };
    if (select(0, choice.first) && select(1, choice.second))
        select(2, choice.third);
    if (m_saleRadio->isEnabled() && choice.sale)
        m_saleRadio->setChecked(true);
    else
        m_noSaleRadio->setChecked(true);
}

void RecordWindow::levelChanged(int level)
{
    QComboBox* box = m_levelBoxes.at(std::size_t(level));
    QPushButton* fix = m_buttons.value(u"fix"_s);
    if (level == 2) {
        bool ok = false;
        const qint64 id = productId().toLongLong(&ok);
        fix->setEnabled(box->isEnabled() && box->currentIndex() > 0 && ok && id >= 0);
        return;
    }
    const auto reset = [this](int from) {
        for (int l = from; l < 3; ++l) {
            QComboBox* b = m_levelBoxes.at(std::size_t(l));
            b->clear();
            b->addItem(u"Select"_s);
            b->setEnabled(false);
        }
    };
    fix->setEnabled(false);
    if (level == 0 && box->currentIndex() <= 0) {
        reset(1);
        m_noSaleRadio->setEnabled(true);
        m_noSaleRadio->setChecked(true);
        m_saleRadio->setEnabled(false);
        return;
    }
    if (level == 1 && (!box->isEnabled() || box->currentIndex() <= 0))
        return;
    if (level == 0) {
        m_noSaleRadio->setEnabled(true);
        m_saleRadio->setEnabled(true);
    }
    if (!m_connection)
        return;
    shell::Query query(*m_connection);
    const QString name = box->currentText();
    const QString id = categories::GetCategoryIDFromNameAndLevel(m_io, query, name, level);
    if (id == u"-1"_s) {
        m_io.message(level == 0 ? u"Can't find First LEVEL category unique ID"_s
                                : u"Can't find Second LEVEL category unique ID"_s);
        return;
    }
    const std::optional<QStringList> read = childCategoryNames(query, m_io, id, level);
    if (!read)
        return;
    const QStringList& children = *read;
    reset(level + 1);
    if (children.isEmpty()) {
        m_io.message((level == 0 ? u"No Child categories for First LEVEL category: "_s
                                 : u"No Child categories for Second LEVEL category: "_s)
                     + name);
        return;
    }
    QComboBox* next = m_levelBoxes.at(std::size_t(level + 1));
    next->addItems(children);
    next->setCurrentIndex(0);
    next->setEnabled(true);
}

QString RecordWindow::productId() const
{
    return m_idLabel->text();
}

CategoryChoice RecordWindow::categoryChoice() const
{
    CategoryChoice choice;
    QString* names[] = {&choice.first, &choice.second, &choice.third};
    for (int level = 0; level < 3; ++level) {
        const QComboBox* box = m_levelBoxes.at(std::size_t(level));
        if (box->isEnabled() && box->currentIndex() > 0)
            *names[level] = box->currentText();
    }
    choice.sale = m_saleRadio->isEnabled() && m_saleRadio->isChecked();
    return choice;
}

ProductRecord RecordWindow::form() const
{
    ProductRecord form;
    form.id = productId();
    for (const RecordColumn& c : recordColumns()) {
        if (QComboBox* box = m_boxes.value(c.column))
            form.*c.field = box->currentText();
        else if (QLineEdit* edit = m_edits.value(c.column))
            form.*c.field = edit->text();
    }
    for (const QString& field : componentFields())
        *form.componentField(field) = m_boxes.value(field)->currentText();
    form.publish = common::BoolToStr(m_checks.value(u"publish"_s)->isChecked());
    form.onspecial = common::BoolToStr(m_checks.value(u"onspecial"_s)->isChecked());
    form.raktaron = common::BoolToStr(m_checks.value(u"raktaron"_s)->isChecked());
    form.adatlap = m_checks.value(u"adatlap"_s)->isChecked();
    form.valuta = m_edits.value(u"valuta"_s)->text();
    QString* joined[] = {&form.tobbletnyeresegek, &form.kedvezmenyek, &form.fix_ar};
    for (int g = 0; g < 3; ++g) {
        QStringList parts;
        for (int s = 0; s < 3; ++s)
            parts.append(m_siteEdits.at(std::size_t(g * 3 + s))->text());
        *joined[g] = parts.join(u'|');
    }
    return form;
}

void RecordWindow::stockToggled(bool on)
{
    QCheckBox* published = m_checks.value(u"publish"_s);
    if (on)
        published->setChecked(true);
    published->setEnabled(!on);
}

bool RecordWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // An editable box's focus may sit in its line edit: leaving that leaves the box.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (auto* box = widget ? qobject_cast<QComboBox*>(widget->parentWidget()) : nullptr;
            box && box->lineEdit() == widget)
            widget = box;
        if (widget)
            fieldLeft(widget);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_labels.value(u"plus"_s)) {
        addStatus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RecordWindow::fieldLeft(QWidget* field)
{
    if (auto* box = qobject_cast<QComboBox*>(field)) {
        if (!box->isEditable())
            return;
        ChangeTextWhenExit(box);
        const QString name = m_boxes.key(box);
        if (freeTextFields().contains(name)) {
            QPushButton* button = m_buttons.value(u"translate_"_s + name);
            if (box->currentText().isEmpty())
                button->setText(u"Fordítás (0)"_s);
            else if (m_connection)
                textgen::CheckTranslation(*m_connection, m_io, *button, *box);
        } else if (name == u"nagyraktar"_s) {
            proposeCurrency();
        }
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (!edit)
        return;
    if (edit == m_edits.value(u"valuta"_s)) {
        recalculatePrice();
        return;
    }
    const QString caption = amountEditCaption(edit);
    if (caption.isEmpty())
        return;
    if (const QString refusal = amountRefusal(caption, edit->text()); !refusal.isEmpty()) {
        m_io.message(refusal);
        edit->setText(edit->property(acceptedAmount).toString());
        return;
    }
    edit->setText(numericOnExit(edit->text(), shell::appState().separator));
    edit->setProperty(acceptedAmount, edit->text());
    // The HU price follows the new net price and the HU margin, discount and fixed price.
    if (edit == m_edits.value(u"uj_netto_darabar"_s) || edit == siteEdit(u"tobbletnyeresegek"_s, 0)
        || edit == siteEdit(u"kedvezmenyek"_s, 0) || edit == siteEdit(u"fix_ar"_s, 0))
        recalculatePrice();
}

void RecordWindow::recalculatePrice()
{
    if (!m_connection)
        return;
    model::LiveCatalogueReader reader(*m_connection, m_io);
    const std::optional<QString> label = pricing::CalculateNewItemsPrice(
        reader, m_boxes.value(u"nagyraktar"_s)->currentText(), m_edits.value(u"valuta"_s)->text(),
        m_edits.value(u"uj_netto_darabar"_s)->text(), siteEdit(u"kedvezmenyek"_s, 0)->text(),
        siteEdit(u"tobbletnyeresegek"_s, 0)->text(), siteEdit(u"fix_ar"_s, 0)->text());
    if (label)
        m_priceLabel->setText(*label);
}

void RecordWindow::proposeCurrency()
{
    const QString proposed =
        pricing::GetValutaFromCountry(pricing::GetCountryFromWarehouse2(m_boxes.value(u"nagyraktar"_s)->currentText()));
    QLineEdit* currency = m_edits.value(u"valuta"_s);
    if (proposed.isEmpty() || currency->text() == proposed)
        return;
    if (currency->text().isEmpty()) {
        currency->setText(proposed);
        return;
    }
    if (m_io.confirm(u"Valuta is not correct!\r\rCurrent: "_s + currency->text() + u"\rNew: "_s + proposed
                     + u"\r\rDo you want to change to the new one?"_s))
        currency->setText(proposed);
}

void RecordWindow::siteChanged()
{
    if (!m_connection)
        return;
    model::LiveCatalogueReader reader(*m_connection, m_io);
    m_priceLabel->setText(pricing::RowClicked(reader, productId(), common::asciiLower(m_priceSiteBox->currentText())));
}

void RecordWindow::addStatus()
{
    const QString name = GetNewItem(m_io);
    if (name.isEmpty())
        return;
    AddItem_CBOX(m_boxes.value(u"status"_s), name);
    m_state.modification_made = true;
}

void RecordWindow::modify(const QString& field)
{
    QComboBox* box = m_boxes.value(field);
    const ComponentButton* button = componentButton(field);
    if (!box || !button)
        return;
    const QString boxText = box->currentText();
    m_state.records = ComponentEditorDialog::edit(this, m_io, m_state.records, field, boxText,
                                                  columnList(m_lists, button->column), m_conversionOn);
    if (takeEditorResult(m_state, field, boxText)) {
        box->setEditText(*m_state.records.componentField(field));
        showStart(box);
    }
}

void RecordWindow::translate(const QString& field)
{
    QComboBox* box = m_boxes.value(field);
    const QString text = box->currentText();
    if (text.isEmpty()) {
        m_io.message(field == u"kulonlegessegek"_s || field == u"kiegeszitok"_s ? u"Enter Text First"_s
                                                                              : u"Enter Text First!"_s);
        return;
    }
    if (!m_connection)
        return;
    textgen::TranslationWindow window(*m_connection, m_io, field, text, this);
    window.addLanguagesThenClick();
    window.exec();
    m_buttons.value(u"translate_"_s + field)
        ->setText(u"Fordítás ("_s + textgen::GetCount(*m_connection, m_io, text) + u")"_s);
}

void RecordWindow::showDescription()
{
    if (!m_connection)
        return;
    const QString site = m_descriptionSiteBox->currentText();
    const QString type = m_descriptionTypeBox->currentText();
    shell::Query query(*m_connection);
    const model::Lookup description = storedDescription(query, m_io, productId(), site, type);
    if (description.status == model::Lookup::Status::Failed)
        return;
    if (!description.found()) {
        m_io.message(u"Nem találtam ilyen leírást!"_s);
        return;
    }
    auto* window = new QDialog(this, Qt::Tool);
    window->setObjectName(u"descriptionWindow"_s);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(u"Product Description (SITE: "_s + site + u" - Description Type: "_s + type + u")"_s);
    window->resize(400, 300);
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

void RecordWindow::editCategories()
{
    if (!m_connection)
        return;
    categories::CategoryManagerWindow::editProductCategories(*m_connection, m_io, productId(),
                                                             categoryInfoOf(form(), m_conversionOn),
                                                             columnList(m_lists, u"gyarto"_s), this);
    const QString count = CountAssignedCategories(*m_connection, productId());
    setCountCaption(u"categories"_s, u"Categories"_s, count, true);
}

void RecordWindow::fixCategoryAssociations()
{
    if (!m_connection)
        return;
    if (FixCategoryAssociations(*m_connection, m_io, productId(), categoryChoice(), {}))
        setCountCaption(u"categories"_s, u"Categories"_s, CountAssignedCategories(*m_connection, productId()),
                        m_mode != Mode::Clone);
}

void RecordWindow::saveAndClose()
{
    QCheckBox* sheet = m_checks.value(u"adatlap"_s);
    if (!sheet->isChecked() && confirmDataSheet(m_io, false))
        sheet->setChecked(true);
    if (!m_connection || !m_connection->isConnected()) {
        m_io.message(u"Not connected to server."_s);
        return;
    }
    const ProductRecord current = form();
    if (const QString refusal = refusedValue(current); !refusal.isEmpty()) {
        m_io.message(refusal);
        return;
    }
    {
        model::LiveCatalogueReader reader(*m_connection, m_io);
        checkFreeTextTranslations(reader, current);
    }
    SaveRequest request;
    request.mode = isNew() ? RecordMode::Add : RecordMode::Edit;
    request.form = current;
    request.categories = categoryChoice();
    request.temporaryId = QString::number(shell::appState().unique_id);
    request.conversionOn = m_conversionOn;
    const SaveOutcome outcome = writeProductRecord(*m_connection, m_io, request, {});
    if (!outcome.saved)
        return; // told; the window stays open with everything typed
    m_idLabel->setText(outcome.id);
    QDialog::accept();
}

bool RecordWindow::hasChanges() const
{
    return m_state.modification_made || form() != m_shownForm || categoryChoice() != m_shownCategories;
}

void RecordWindow::closeWithoutSaving()
{
    leave(m_state.modification_made);
}

void RecordWindow::leave(bool ask)
{
    if (ask && m_io.confirm(u"You made mofifications, do you want to save them?"_s)) {
        saveAndClose();
        return;
    }
    // Only a new product has rows under the temporary id.
    if (m_connection && isNew())
        DeleteWithId(*m_connection, m_io, QString::number(shell::appState().unique_id));
    QDialog::reject();
}

void RecordWindow::showEvent(QShowEvent* event)
{
    // Sized once its rows hold their texts and styles, before the dialog centres itself.
    if (!event->spontaneous() && !m_fitted) {
        m_fitted = true;
        fitToScreen();
    }
    QDialog::showEvent(event);
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    m_pingTimer->stop();
    QDialog::closeEvent(event);
}

} // namespace editing
