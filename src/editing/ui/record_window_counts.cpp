/*
 * Shows, on each count button, how many side records the current product has, and paints a button
 * red while its count is at least one. setCounts runs one countSideRecords query and pairs its
 * results with countButtons() by position. setCountCaption is the single place that writes a
 * caption, and the manager buttons reuse it after they refresh one count.
 */
#include "editing/ui/record_window.h"

#include <QApplication>
#include <QPushButton>

#include "editing/side_records.h"
#include "editing/ui/record_window_tables.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace editing {

using namespace recordwindow;

namespace {

// The button's palette is recomputed from the application palette each call. A false value
// therefore drops any earlier red and turns background filling off again, so a count that falls to
// zero returns the button to its normal look.
void setButtonColour(QPushButton* button, bool red)
{
    QPalette palette = QApplication::palette(button);
    if (red)
        palette.setColor(QPalette::Button, QColor(255, 0, 0));
    button->setPalette(palette);
    button->setAutoFillBackground(red);
}

} // namespace

// Given caption "Modules" and count "3", the button reads "Modules (3)". With colouring on, it
// turns red because 3 >= 1. A count text that toInt cannot parse gives 0, so the button is not
// red.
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
    // The i-th count belongs to the i-th count button. The loop stops at the shorter of the two
    // lists, so a short result leaves the remaining buttons as they were.
    const SideRecordCounts counts = countSideRecords(*m_connection, productId());
    for (int i = 0; i < countButtons().size() && i < counts.counts.size(); ++i) {
        const CountButton& c = countButtons().at(i);
        if (!all && (c.name == u"extraProperties"_s || c.name == u"parameters"_s))
            continue; // a clone keeps their design captions
        // The parameters button is never coloured, even when the caller asks for colour.
        setCountCaption(c.name, c.caption, counts.counts.at(i).count, coloured && c.name != u"parameters"_s);
    }
}

} // namespace editing
