// The main window's price label: what fills it and the events that refresh it.
#include "productlist/ui/main_window.h"

#include <QEvent>

#include "productlist/product_table_model.h"

using namespace Qt::StringLiterals;

namespace productlist {

// The id comes from the current row, or is nullopt when there is none. When m_priceSource is not
// set, an empty price function is passed.
void MainWindow::updatePriceLabel(PriceTrigger trigger)
{
    const int row = currentRow();
    const std::optional<QString> id = row < 0 ? std::nullopt : std::optional(m_model->text(row, u"id"_s));
    const QString site = m_siteBox->currentText().toLower();
    std::function<QString(const QString&)> price;
    if (m_priceSource)
        price = [&](const QString& product) { return m_priceSource(product, site); };
    // A nullopt result leaves the label's current text unchanged.
    const std::optional<QString> text = priceLabelText(trigger, m_connection->isRemote(), id, price);
    if (text)
        m_priceLabel->setText(*text);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the clear-search image empties the box, searches, and consumes the event.
    // The other cases below let the event go on.
    if (watched == m_clearSearchImage && event->type() == QEvent::MouseButtonDblClick) {
        m_searchBox->clear();
        search();
        return true;
    }
    if (watched == m_priceLabel && event->type() == QEvent::MouseButtonRelease)
        updatePriceLabel(PriceTrigger::LabelClick);
    if (watched == m_grid && event->type() == QEvent::KeyRelease)
        updatePriceLabel(PriceTrigger::KeyRelease);
    return QMainWindow::eventFilter(watched, event);
}

} // namespace productlist
