#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include "productlist/ui/status_panel_strip.h"

using namespace Qt::StringLiterals;

namespace {

TEST(StatusPanelStripTest, PanelsNeverOverlapAndWhatDoesNotFitGoesOnANewRow)
{
    productlist::StatusPanelStrip strip;
    QList<QLabel*> panels;
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel;
        panel->setMinimumWidth(i == 0 ? 100 : 50);
        strip.addPanel(panel);
        panels.append(panel);
    }
    strip.resize(260, 20);
    strip.show();
    QApplication::processEvents();
    EXPECT_EQ(strip.minimumSizeHint().width(), 0); // never widens the window
    const int row = panels[0]->height();
    EXPECT_EQ(strip.minimumSizeHint().height(), row); // 100 + 3 x 50 fit in one row

    // A panel written with a long text grows; the ones that no longer fit wrap.
    panels[0]->setText(u"Termékek: 10055db"_s);
    panels[0]->setFixedWidth(panels[0]->fontMetrics().horizontalAdvance(panels[0]->text()) + 30);
    panels[1]->setFixedWidth(120);
    QApplication::processEvents();
    for (int i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(panels[i]->geometry().right(), strip.width() - 1); // whole, not cut at the edge
        for (int j = i + 1; j < panels.size(); ++j)
            EXPECT_FALSE(panels[i]->geometry().intersects(panels[j]->geometry())) << j;
    }
    EXPECT_EQ(panels[0]->width(), panels[0]->fontMetrics().horizontalAdvance(panels[0]->text()) + 30);
    EXPECT_GT(panels[3]->y(), panels[0]->y());
    EXPECT_GE(strip.minimumSizeHint().height(), panels[3]->geometry().bottom() + 1); // asks for the room

    // Wide enough again: one row.
    strip.resize(1000, strip.height());
    QApplication::processEvents();
    EXPECT_EQ(panels[3]->y(), 0);
    EXPECT_EQ(strip.minimumSizeHint().height(), row);
}

} // namespace
