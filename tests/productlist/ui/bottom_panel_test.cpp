// The bottom panel: the selectors re-list, the price label follows the current row and
// the site, and on a remote server prices only when clicked.
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/four_products_window.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

// Uses the four-product window fixture, which provides start(), ids(), db, io and dir.
class BottomPanelTest : public testing_support::FourProductsWindow<BottomPanelTest> {};

// Each combo box change must re-run the listing at once.
TEST_F(BottomPanelTest, SelectorsRelistWithTheirOrderAndLimit)
{
    auto w = start();
    // Index 1 of the sort box sorts by sorszam and index 0 of the order box is ascending. The
    // default limit of 100 still applies, and the statement is compared exactly, spacing included.
    w->findChild<QComboBox*>(u"sortColumnBox"_s)->setCurrentIndex(1);
    w->findChild<QComboBox*>(u"orderBox"_s)->setCurrentIndex(0);
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis  ORDER BY sorszam ASC LIMIT 100;"_s);
    EXPECT_EQ(ids(*w), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // Limit index 0 drops the LIMIT clause, and index 1 sets it to 10.
    w->findChild<QComboBox*>(u"limitBox"_s)->setCurrentIndex(0);
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis  ORDER BY sorszam ASC;"_s);
    w->findChild<QComboBox*>(u"limitBox"_s)->setCurrentIndex(1);
    EXPECT_EQ(w->model()->statement(), u"SELECT * FROM laptop_adatbazis  ORDER BY sorszam ASC LIMIT 10;"_s);
}

TEST_F(BottomPanelTest, PriceLabelFollowsTheCurrentRowAndSite)
{
    // Gives every product the same net price and zeroed discount and margin lists, so the label
    // depends only on the site and the currency.
    db->exec(u"UPDATE laptop_adatbazis SET uj_netto_darabar='100000', kedvezmenyek='0|0|0', "
             u"tobbletnyeresegek='0|0|0';"_s);
    // Ties product 4 to HUF.
    db->exec(u"INSERT INTO product_valuta VALUES (NULL, '0', '4', 'HUF');"_s);
    auto w = start();
    auto* label = w->findChild<QLabel*>(u"priceLabel"_s);
    // Row 0 is id 4: 100000 HUF * 1.27, no rate, no margin rows.
    EXPECT_EQ(label->text(), u"127 090 Ft / 127 090 Ft"_s);
    w->findChild<QComboBox*>(u"siteBox"_s)->setCurrentIndex(1); // SK: 100000 EUR * 1.2
    // Both halves of the label show the same amount here.
    EXPECT_EQ(label->text(), u"120 000.90 € / 120 000.90 €"_s);
    // Pricing must not raise any dialog or message.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(BottomPanelTest, RemoteServerPricesOnlyWhenAskedTo)
{
    // The same server under a name that is not one of ours counts as remote.
    shell::ConnectionSettings remote = db->settings();
    // The same address written differently makes the connection count as remote while it still
    // reaches the test database.
    remote.server = u"127.000.000.001"_s;
    testing_support::writeServerConf(dir.filePath(u"server.conf"_s), remote);
    auto w = start();
    ASSERT_TRUE(w->connection().isConnected());
    ASSERT_TRUE(w->connection().isRemote());
    auto* label = w->findChild<QLabel*>(u"priceLabel"_s);
    // On a remote server, start-up shows the offer text instead of a price.
    EXPECT_EQ(label->text(), u"Click here to get price"_s);

    // The window is shown so the grid has geometry and the cell rectangle is clickable.
    w->show();
    const QRect cell = w->grid()->visualRect(w->model()->index(1, 1));
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    // Clicking a grid cell on a remote server does not price.
    EXPECT_EQ(label->text(), u"Click here to get price"_s);
    QTest::mouseClick(label, Qt::LeftButton);
    // Clicking the label itself prices the current row.
    EXPECT_EQ(label->text(), u"0 Ft / 0 Ft"_s);
    QTest::keyClick(w->grid(), Qt::Key_Up);
    // A key release on the grid prices even on a remote server.
    EXPECT_EQ(label->text(), u"0 Ft / 0 Ft"_s);
}

} // namespace
