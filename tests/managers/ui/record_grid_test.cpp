/*
 * Checks that a record grid built for a manager's list hides and sizes its columns from the list's
 * layout, and keeps the list's current row in step with the grid's selection. The list gets its
 * rows and current row first. The grid is then built and shown, its selection is checked, and a
 * different row is selected.
 */
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

#include "managers/record_list.h"
#include "support/scripted_interaction.h"
#include "textgen/ui/record_grid.h"

using namespace Qt::StringLiterals;

namespace {

// A manager's grid shows the columns its layout shows, at the layout's widths (none
// given: the grid's own), and the list's current row; selecting a row makes it current.
TEST(RecordGridTest, ColumnsFollowTheLayoutAndTheCurrentRowFollowsTheSelection)
{
    testing_support::ScriptedInteraction io;
    // The layout's three lists differ in length: the fifth column has no hidden flag or width, and
    // the expected table below has it shown at the grid's own width, the same result as the -1
    // given for the third column.
    managers::RecordList list(nullptr, io,
                              {{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}, {false, true, true, false}, {0, 80, -1, 120}});
    list.model().setRows({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
                         {{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}, {u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s}});
    list.setCurrentRow(1);
    QWidget parent;
    QTableView* grid = textgen::makeRecordGrid(&parent, list);
    // A stretched last section would be widened to fill the view, so column 4 would no longer
    // match the default width read on the next line.
    grid->horizontalHeader()->setStretchLastSection(false);
    const int ownWidth = grid->horizontalHeader()->defaultSectionSize();
    textgen::showRecordList(grid, list);

    struct Column {
        bool hidden;
        int width;
    };
    const Column columns[] = {{true, ownWidth}, {false, 80}, {false, ownWidth}, {true, 120}, {false, ownWidth}};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(grid->isColumnHidden(c), columns[c].hidden) << c;
        if (!columns[c].hidden) {
            EXPECT_EQ(grid->columnWidth(c), columns[c].width) << c;
        }
    }
    ASSERT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid->selectionModel()->selectedRows().first().row(), 1);

    // Selecting in the grid is enough to move the list's current row from 1 to 0.
    grid->selectRow(0);
    EXPECT_EQ(list.currentRow(), 0);
}

} // namespace
