/*
 * Checks SelectionOrder, which turns a series of selection-change notifications into the selected
 * rows in the order the user picked them. Each parameterised case replays its changes through
 * update(selected, deselected) and compares the result of rows(). The case name becomes the test's
 * name.
 */
#include <gtest/gtest.h>

#include "productlist/selection_order.h"

using productlist::SelectionOrder;

namespace {

// One selection-change notification: the rows added and the rows removed, where a row may appear
// more than once.
struct Change {
    QList<int> selected;
    QList<int> deselected;
};
struct Case {
    const char* name;
    QList<Change> changes;
    QList<int> rows;
};

// Makes gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SelectionOrderTest : public ::testing::TestWithParam<Case> {};

TEST_P(SelectionOrderTest, KeepsTheOrderOfPicking)
{
    SelectionOrder order;
    for (const Change& c : GetParam().changes)
        order.update(c.selected, c.deselected);
    EXPECT_EQ(order.rows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionOrderTest,
    ::testing::Values(
        Case{"PickedOrderNotRowOrder", {{{5}, {}}, {{2}, {}}, {{9}, {}}}, {5, 2, 9}},
        // A range selected at once arrives as one change (each cell of a row reported).
        Case{"CellsOfOneRowCountOnce", {{{3, 3, 3, 1, 1}, {}}}, {3, 1}},
        Case{"DeselectedRowLeaves", {{{4}, {}}, {{7}, {}}, {{}, {4}}}, {7}},
        Case{"ReselectedRowGoesToTheEnd", {{{4}, {}}, {{7}, {}}, {{}, {4}}, {{4}, {}}}, {7, 4}},
        Case{"SwitchInOneChange", {{{1}, {}}, {{2}, {1}}}, {2}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// After clear, earlier rows are gone and later updates start from an empty order.
TEST(SelectionOrder, ClearForgetsEveryRow)
{
    SelectionOrder order;
    order.update({1, 2}, {});
    order.clear();
    order.update({3}, {});
    EXPECT_EQ(order.rows(), QList<int>{3});
}

} // namespace
