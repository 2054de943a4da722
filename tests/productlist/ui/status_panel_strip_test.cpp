#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "productlist/ui/status_panel_strip.h"

using namespace Qt::StringLiterals;

namespace {

TEST(StatusPanelStripTest, PanelsNeverOverlapAndTheOverflowIsCutAtTheRight)
{
    productlist::StatusPanelStrip strip;
    QList<QLabel*> panels;
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel;
        panel->setMinimumWidth(i == 0 ? 100 : 50);
        strip.addPanel(panel);
        panels.append(panel);
    }
    strip.resize(230, 20);
    strip.show();
    EXPECT_EQ(strip.minimumSizeHint().width(), 0); // never widens the window

    // A panel written with a long text grows; the ones after it move along.
    panels[0]->setText(u"Termékek: 10055db"_s);
    panels[0]->setFixedWidth(panels[0]->fontMetrics().horizontalAdvance(panels[0]->text()) + 30);
    panels[1]->setFixedWidth(120);
    QApplication::processEvents();
    for (int i = 0; i + 1 < panels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(panels[i + 1]->x(), panels[i]->x() + panels[i]->width());
    }
    EXPECT_EQ(panels[0]->width(), panels[0]->fontMetrics().horizontalAdvance(panels[0]->text()) + 30);
    EXPECT_GT(panels[3]->x() + panels[3]->width(), strip.width());
}

} // namespace
