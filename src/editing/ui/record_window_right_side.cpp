/*
 * Builds the record window's right-hand column and registers each widget by name in the m_ui maps,
 * where the window's other code looks it up. Free-text boxes and site amount edits get the window
 * as event filter, so leaving them reaches RecordWindow::eventFilter. Button and box signals go to
 * the window's actions, categoryLevels, subRecords and exits objects through captured pointers.
 * The count grid skips the description entry because buildDescriptionRow creates that button later
 * under the same "description" key.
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
#include <QRadioButton>
#include <QVBoxLayout>

#include "editing/ui/record_window.h"
#include "editing/ui/record_window_tables.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

// The right-hand column, top to bottom.
QWidget* RecordWindowBuilder::buildRightSide(QWidget* parent)
{
    auto* side = new QWidget(parent);
    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildFreeTexts(side));
    layout->addWidget(buildMoney(side));
    layout->addWidget(buildCategoryLevels(side));
    layout->addLayout(buildCountButtons(side));
    layout->addLayout(buildPictureButtons(side));
    layout->addLayout(buildDescriptionRow(side));
    layout->addLayout(buildPriceRow(side));
    // The adatlap check is registered in m_ui.checks, next to the top row's checks, although it
    // sits at the bottom of this column.
    auto* sheet = new QCheckBox(recordCaption(u"adatlap"_s), side);
    sheet->setObjectName(u"adatlapCheck"_s);
    m_ui.checks.insert(u"adatlap"_s, sheet);
    layout->addWidget(sheet);
    layout->addStretch();
    return side;
}

QWidget* RecordWindowBuilder::buildFreeTexts(QWidget* side)
{
    auto* more = new QGroupBox(u"További beállítások"_s, side);
    auto* moreGrid = new QGridLayout(more);
    for (int i = 0; i < freeTextFields().size(); ++i) {
        const QString& field = freeTextFields().at(i);
        moreGrid->addWidget(new QLabel(recordCaption(field), more), i, 0);
        auto* box = new QComboBox(more);
        box->setObjectName(field + u"Box"_s);
        box->setEditable(true);
        // Leaving the box triggers fieldLeft, which refreshes this field's translation button.
        box->installEventFilter(&m_window);
        m_ui.boxes.insert(field, box);
        moreGrid->addWidget(box, i, 1);
        auto* translate = new QPushButton(u"Fordítás (0)"_s, more);
        translate->setObjectName(field + u"TranslateButton"_s);
        // The "translate_" prefix keeps this key apart from the count buttons in the same map.
        // fieldLeft uses the same prefix to find the button.
        m_ui.buttons.insert(u"translate_"_s + field, translate);
        QObject::connect(translate, &QPushButton::clicked, &m_window,
                         [actions = &m_window.actions(), field] { actions->translate(field); });
        moreGrid->addWidget(translate, i, 2);
    }
    return more;
}

QWidget* RecordWindowBuilder::buildMoney(QWidget* side)
{
    auto* money = new QGroupBox(u"Pénzbeállítások"_s, side);
    auto* moneyLayout = new QHBoxLayout(money);
    const QStringList sites{u"HU"_s, u"SK"_s, u"CZ"_s};
    for (int g = 0; g < siteGroups().size(); ++g) {
        auto* box = new QGroupBox(recordCaption(siteGroups().at(g)), money);
        auto* grid = new QGridLayout(box);
        // Exactly three site columns per group, in the order HU, SK, CZ.
        for (int s = 0; s < 3; ++s) {
            grid->addWidget(new QLabel(sites.at(s), box), s, 0);
            auto* edit = new QLineEdit(box);
            edit->setObjectName(siteGroups().at(g) + u'_' + sites.at(s) + u"Edit"_s);
            edit->setMaximumWidth(80);
            edit->installEventFilter(&m_window);
            // The flat slot g * 3 + s, for example group 1 and site 2 giving slot 5, is the layout
            // that editField and siteEdit decode with / 3 and % 3.
            m_ui.siteEdits.at(std::size_t(g * 3 + s)) = edit;
            grid->addWidget(edit, s, 1);
        }
        moneyLayout->addWidget(box);
    }
    return money;
}

QWidget* RecordWindowBuilder::buildCategoryLevels(QWidget* side)
{
    auto* cats = new QGroupBox(u" Categories "_s, side);
    auto* catGrid = new QGridLayout(cats);
    for (int level = 0; level < 3; ++level) {
        catGrid->addWidget(new QLabel(recordCaption(QStringList{u"first"_s, u"second"_s, u"third"_s}.at(level)), cats),
                           level, 0);
        auto* box = new QComboBox(cats);
        box->setObjectName(u"level"_s + QString::number(level) + u"Box"_s);
        m_ui.levelBoxes.at(std::size_t(level)) = box;
        catGrid->addWidget(box, level, 1, 1, 2);
        // activated fires only on a user choice, so a level set from code does not trigger
        // levelChanged. The lambda carries the level index 0–2.
        QObject::connect(box, &QComboBox::activated, &m_window,
                         [categories = &m_window.categoryLevels(), level] { categories->levelChanged(level); });
    }
    m_ui.noSaleRadio = new QRadioButton(u"NINCS akció"_s, cats);
    m_ui.noSaleRadio->setObjectName(u"noSaleRadio"_s);
    // Both radios share the group box as parent, so Qt keeps them mutually exclusive, and "no
    // sale" starts selected.
    m_ui.noSaleRadio->setChecked(true);
    m_ui.saleRadio = new QRadioButton(u"VAN akció"_s, cats);
    m_ui.saleRadio->setObjectName(u"saleRadio"_s);
    catGrid->addWidget(m_ui.noSaleRadio, 3, 0);
    catGrid->addWidget(m_ui.saleRadio, 3, 1);
    auto* fix = new QPushButton(u"FIX Category Associations"_s, cats);
    fix->setObjectName(u"fixButton"_s);
    m_ui.buttons.insert(u"fix"_s, fix);
    QObject::connect(fix, &QPushButton::clicked, &m_window,
                     [categories = &m_window.categoryLevels()] { categories->fixAssociations(); });
    catGrid->addWidget(fix, 4, 0, 1, 3);
    return cats;
}

QLayout* RecordWindowBuilder::buildCountButtons(QWidget* side)
{
    auto* counts = new QGridLayout;
    int i = 0;
    for (const CountButton& c : countButtons()) {
        if (c.name == u"description"_s)
            continue; // beside its site and type boxes below
        auto* button = new QPushButton(c.caption + u" (0)"_s, side);
        button->setObjectName(c.name + u"Button"_s);
        m_ui.buttons.insert(c.name, button);
        // Only the buttons actually placed advance i. The nine placed buttons therefore fill a
        // two-column grid as rows 0–4, with one button in the last row.
        counts->addWidget(button, i / 2, i % 2);
        ++i;
    }
    // Maps a count button's name to the SubRecordManagers member it opens. Each name must equal a
    // countButtons() name, because the lookup below goes by that key.
    const struct {
        const char* name;
        void (SubRecordManagers::*open)();
    } managers[] = {{"siteSpecific", &SubRecordManagers::openSiteProperties},
                    {"modules", &SubRecordManagers::openModules},
                    {"extraProperties", &SubRecordManagers::openCharacteristics},
                    {"relatedProducts", &SubRecordManagers::openRelatedProducts},
                    {"parameters", &SubRecordManagers::openParameters},
                    {"blogs", &SubRecordManagers::openBlogs},
                    {"customFields", &SubRecordManagers::openCustomFields}};
    CategoryLevels* categories = &m_window.categoryLevels();
    // The two category buttons are counted like the others but open the category editors instead
    // of a sub-record manager.
    QObject::connect(m_ui.buttons.value(u"categories"_s), &QPushButton::clicked, &m_window,
                     [categories] { categories->editCategories(); });
    QObject::connect(m_ui.buttons.value(u"relatedCategories"_s), &QPushButton::clicked, &m_window,
                     [categories] { categories->editRelatedCategories(); });
    SubRecordManagers* subRecords = &m_window.subRecords();
    for (const auto& m : managers) {
        QObject::connect(m_ui.buttons.value(QString::fromLatin1(m.name)), &QPushButton::clicked, &m_window,
                         [subRecords, open = m.open] { (subRecords->*open)(); });
    }
    return counts;
}

QLayout* RecordWindowBuilder::buildPictureButtons(QWidget* side)
{
    auto* pictures = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{u"pictureName"_s, u"kép neve?"_s},
                                        std::pair{u"availability"_s, u"elérhető?"_s}}) {
        auto* button = new QPushButton(caption, side);
        button->setObjectName(name + u"Button"_s);
        m_ui.buttons.insert(name, button);
        pictures->addWidget(button);
    }
    m_ui.buttons.value(u"pictureName"_s)->setEnabled(false); // the picture-name window is not in the program yet
    QObject::connect(m_ui.buttons.value(u"availability"_s), &QPushButton::clicked, &m_window,
                     [actions = &m_window.actions()] { actions->checkPictures(); });
    return pictures;
}

QLayout* RecordWindowBuilder::buildDescriptionRow(QWidget* side)
{
    auto* description = new QHBoxLayout;
    auto* siteLabel = new QLabel(u"Oldal:"_s, side);
    m_ui.labels.insert(u"descriptionSite"_s, siteLabel);
    description->addWidget(siteLabel);
    m_ui.descriptionSiteBox = new QComboBox(side);
    m_ui.descriptionSiteBox->setObjectName(u"descriptionSiteBox"_s);
    // The same three sites as the money group, in the same order.
    m_ui.descriptionSiteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});
    description->addWidget(m_ui.descriptionSiteBox);
    auto* typeLabel = new QLabel(u"Típus:"_s, side);
    m_ui.labels.insert(u"descriptionType"_s, typeLabel);
    description->addWidget(typeLabel);
    m_ui.descriptionTypeBox = new QComboBox(side);
    m_ui.descriptionTypeBox->setObjectName(u"descriptionTypeBox"_s);
    m_ui.descriptionTypeBox->addItems({u"SD"_s, u"LD"_s});
    description->addWidget(m_ui.descriptionTypeBox);
    auto* show = new QPushButton(u"Mutasd a Leírást"_s, side);
    show->setObjectName(u"descriptionButton"_s);
    m_ui.buttons.insert(u"description"_s, show);
    QObject::connect(show, &QPushButton::clicked, &m_window,
                     [actions = &m_window.actions()] { actions->showDescription(); });
    description->addWidget(show);
    return description;
}

QLayout* RecordWindowBuilder::buildPriceRow(QWidget* side)
{
    auto* price = new QHBoxLayout;
    m_ui.priceSiteLabel = new QLabel(u"Select site:"_s, side);
    price->addWidget(m_ui.priceSiteLabel);
    m_ui.priceSiteBox = new QComboBox(side);
    m_ui.priceSiteBox->setObjectName(u"priceSiteBox"_s);
    // No items are added here. The box is filled elsewhere, and a user choice sends the price
    // label through exits().siteChanged.
    QObject::connect(m_ui.priceSiteBox, &QComboBox::activated, &m_window,
                     [exits = &m_window.exits()] { exits->siteChanged(); });
    price->addWidget(m_ui.priceSiteBox);
    m_ui.priceLabel = new QLabel(side);
    m_ui.priceLabel->setObjectName(u"priceLabel"_s);
    m_ui.priceLabel->setToolTip(u"Regular Price / Fix Price"_s);
    // This property opts the price label out of the shared hover emphasis.
    m_ui.priceLabel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    QFont priceFont = m_ui.priceLabel->font();
    priceFont.setBold(true);
    priceFont.setPixelSize(19);
    m_ui.priceLabel->setFont(priceFont);
    // Stretch factor 1 gives the price label all the row width the label and box leave free.
    price->addWidget(m_ui.priceLabel, 1);
    return price;
}

} // namespace editing
