// The status bar's panels: the background work's counts, and every panel in view when
// they need a second row.
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "productlist/ui/four_products_window.h"
#include "productlist/ui/status_bar_side.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

class StatusBarSideTest : public testing_support::FourProductsWindow<StatusBarSideTest> {};

TEST_F(StatusBarSideTest, EveryStatusPanelIsWhollyInViewWhenTheyDoNotFitInOneRow)
{
    auto w = start();
    w->show();
    // Larger text stands for a large catalogue's counts: together wider than the window.
    QFont large = w->statusBar()->font();
    large.setPointSize(large.pointSize() * 2);
    w->statusBar()->setFont(large);
    w->background().statusTick();
    ASSERT_TRUE(w->background().waitForTurns(20000));
    QTest::qWait(50); // the status bar's and the window's layouts follow one another
    ASSERT_FALSE(w->statusBarSide().panel(0)->text().isEmpty());
    const QRect bar(w->statusBar()->mapTo(w.get(), QPoint(0, 0)), w->statusBar()->size());
    int right = 0;
    for (int i = 0; i < productlist::StatusBarSide::panelCount; ++i) {
        SCOPED_TRACE(i);
        const QLabel* panel = w->statusBarSide().panel(i);
        const QRect shown(panel->mapTo(w.get(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(bar.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                         << shown.height() << " in " << bar.width() << "x" << bar.height();
        right = std::max(right, shown.right());
    }
    EXPECT_GT(w->statusBarSide().panel(productlist::StatusBarSide::panelCount - 1)->y(), 0); // the second row is there
    EXPECT_LT(right, bar.right());
}

TEST_F(StatusBarSideTest, TimersRefreshStatusBarAndStock)
{
    auto w = start();
    EXPECT_TRUE(w->background().statusTimer()->isActive());
    EXPECT_EQ(w->background().statusTimer()->interval(), 2000);
    EXPECT_EQ(w->background().stockTimer()->interval(), 15000);
    w->background().statusTick();
    EXPECT_FALSE(w->background().statusTimer()->isActive()); // stopped while the turn counts
    ASSERT_TRUE(w->background().waitForTurns(20000));
    QLabel* products = w->statusBarSide().panel(0);
    EXPECT_EQ(products->text(), u"Termékek: 4db"_s);
    EXPECT_EQ(products->width(), products->fontMetrics().horizontalAdvance(products->text()) + 30);
    EXPECT_EQ(w->statusBarSide().panel(8)->text(), u"Raktáron: 2db"_s);
    EXPECT_TRUE(w->background().statusTimer()->isActive());

    // A product put in stock is coloured after the next stock tick.
    EXPECT_FALSE(w->background().lists().stock().contains(u"3"_s));
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '3');"_s);
    w->background().stockTick();
    ASSERT_TRUE(w->background().waitForTurns(20000));
    EXPECT_TRUE(w->background().lists().stock().contains(u"3"_s));
    EXPECT_TRUE(w->background().stockTimer()->isActive());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

} // namespace
