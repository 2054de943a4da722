/*
 * Builds the row of controls under the grid. The three listing selectors only report changes and
 * hand their current indices to the listing. The price label is filled by updatePrice: it asks the
 * host for the current product, then a price source for that product on the chosen site. The
 * default source reads through the panel's own catalogue reader, and setPriceSource can replace
 * it. A click on the label is caught by the event filter and also refreshes the price.
 */
#include "productlist/ui/bottom_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "pricing/price_calculation.h"
#include "shell/connection.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace productlist {

BottomPanel::BottomPanel(QMenu* options, shell::Connection& connection, shell::Interaction& io,
                         CurrentProduct current, QWidget* parent)
    : QWidget(parent), m_connection(connection), m_priceReader(connection, io), m_current(std::move(current))
{
    // The default price source; it captures this, so it is only used while the panel exists.
    m_priceSource = [this](const QString& id, const QString& site) {
        return pricing::RowClicked(m_priceReader, id, site);
    };
    setObjectName(u"bottomPanel"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);

    m_priceLabel = new QLabel(this);
    m_priceLabel->setObjectName(u"priceLabel"_s);
    m_priceLabel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_priceLabel->setToolTip(u"Regular Price / Fix Price"_s);
    m_priceLabel->setMinimumWidth(220);
    QFont priceFont = m_priceLabel->font();
    priceFont.setBold(true);
    priceFont.setPointSizeF(priceFont.pointSizeF() * 1.3);
    m_priceLabel->setFont(priceFont);
    // QLabel has no click signal, so clicks are caught by eventFilter.
    m_priceLabel->installEventFilter(this);
    row->addWidget(m_priceLabel);

    row->addWidget(new QLabel(u"Select site:"_s, this));
    m_siteBox = new QComboBox(this);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});
    row->addWidget(m_siteBox);

    m_cleanUpButton = new QPushButton(u"Button - ONLY FOR QUASTE"_s, this);
    m_cleanUpButton->setObjectName(u"quasteButton"_s);
    // Stays off until a command group takes it over and turns it on.
    m_cleanUpButton->setEnabled(false);
    row->addWidget(m_cleanUpButton);

    auto* optionsButton = new QToolButton(this);
    optionsButton->setObjectName(u"optionsButton"_s);
    optionsButton->setText(u"Options"_s);
    optionsButton->setPopupMode(QToolButton::InstantPopup);
    optionsButton->setMenu(options);
    row->addWidget(optionsButton);
    row->addStretch(1);

    row->addWidget(new QLabel(u"Rendezés oszlopa:"_s, this));
    m_sortColumnBox = new QComboBox(this);
    m_sortColumnBox->setObjectName(u"sortColumnBox"_s);
    row->addWidget(m_sortColumnBox);
    row->addWidget(new QLabel(u"Rendezési sorrend:"_s, this));
    m_orderBox = new QComboBox(this);
    m_orderBox->setObjectName(u"orderBox"_s);
    m_orderBox->addItems(model::orderCaptions());
    m_orderBox->setCurrentIndex(model::defaultOrder);
    row->addWidget(m_orderBox);
    row->addWidget(new QLabel(u"LIMIT:"_s, this));
    m_limitBox = new QComboBox(this);
    m_limitBox->setObjectName(u"limitBox"_s);
    m_limitBox->addItems(model::limitCaptions());
    m_limitBox->setCurrentIndex(model::defaultLimit);
    row->addWidget(m_limitBox);

    // A change to any of the three selectors alters the listing, so all three share one signal.
    for (QComboBox* box : {m_sortColumnBox, m_orderBox, m_limitBox})
        connect(box, &QComboBox::currentIndexChanged, this, &BottomPanel::selectorChanged);
    connect(m_siteBox, &QComboBox::currentIndexChanged, this, &BottomPanel::siteChanged);
}

void BottomPanel::listSortColumns(const QStringList& captions)
{
    m_sortColumnBox->addItems(captions);
    // The default index is set only after the captions are added, since before that it does not
    // exist; adding the first caption to the empty box already makes index 0 current.
    m_sortColumnBox->setCurrentIndex(model::defaultSortColumn);
}

model::ListingSelection BottomPanel::selection(const QString& searchText, int searchField) const
{
    // The selection holds indices, not texts, so the boxes' items must stay in the order of the
    // model's caption lists.
    return {searchText, searchField, m_sortColumnBox->currentIndex(), m_orderBox->currentIndex(),
            m_limitBox->currentIndex()};
}

QString BottomPanel::orderBy() const
{
    return model::GetOrderBy(m_sortColumnBox->currentIndex(), m_orderBox->currentIndex(), m_limitBox->currentIndex());
}

void BottomPanel::updatePrice(PriceTrigger trigger)
{
    const std::optional<QString> id = m_current();
    // For example, "HU" becomes "hu".
    const QString site = m_siteBox->currentText().toLower();
    std::function<QString(const QString&)> price;
    // With no price source, an empty function is passed on.
    if (m_priceSource)
        price = [&](const QString& product) { return m_priceSource(product, site); };
    const std::optional<QString> text = priceLabelText(trigger, m_connection.isRemote(), id, price);
    // nullopt leaves the label's last text in place.
    if (text)
        m_priceLabel->setText(*text);
}

bool BottomPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The release triggers the refresh; the event is still passed on to the label.
    if (watched == m_priceLabel && event->type() == QEvent::MouseButtonRelease)
        updatePrice(PriceTrigger::LabelClick);
    return QWidget::eventFilter(watched, event);
}

} // namespace productlist
