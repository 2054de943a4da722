#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "model/listing.h"
#include "model/live_catalogue_reader.h"
#include "productlist/grid_commands.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace productlist {

// The panel below the grid: the price label with its site, the clean-up button, the
// Options menu's button and the selectors of the listing's order and limit. The price
// label shows the current product's price on the chosen site.
class BottomPanel : public QWidget {
    Q_OBJECT
public:
    // What fills the price label for a product id and a lower-case site code.
    using PriceSource = std::function<QString(const QString& id, const QString& site)>;
    // The grid's current product (nullopt without a current row).
    using CurrentProduct = std::function<std::optional<QString>()>;

    BottomPanel(QMenu* options, shell::Connection& connection, shell::Interaction& io, CurrentProduct current,
                QWidget* parent = nullptr);

    // Refreshes the price label as the trigger asks (on a remote server only when asked to).
    void updatePrice(PriceTrigger trigger);
    void setPriceSource(PriceSource source) { m_priceSource = std::move(source); }

    // Offers the product columns to sort by, at the default one.
    void listSortColumns(const QStringList& captions);
    // The listing the search box and these selectors ask for.
    model::ListingSelection selection(const QString& searchText, int searchField) const;
    // The ORDER BY and LIMIT the selectors ask for.
    QString orderBy() const;
    QPushButton* cleanUpButton() const { return m_cleanUpButton; }

Q_SIGNALS:
    // The sort column, the order or the limit changed.
    void selectorChanged();
    void siteChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    shell::Connection& m_connection;
    // Reads the price label's inputs; lives as long as the window, so a problem in
    // the rate tables is told once, not at every click.
    model::LiveCatalogueReader m_priceReader;
    CurrentProduct m_current;
    PriceSource m_priceSource;

    QLabel* m_priceLabel = nullptr;
    QComboBox* m_siteBox = nullptr;
    QPushButton* m_cleanUpButton = nullptr;
    QComboBox* m_sortColumnBox = nullptr;
    QComboBox* m_orderBox = nullptr;
    QComboBox* m_limitBox = nullptr;
};

} // namespace productlist
