/*
 * Drives the grid's selection through clicks with and without modifiers, on a small grid described
 * by two functions: its column count and whether a cell holds a design. The checks compare cell
 * keys in the order the selection holds them, so they cover order as well as content.
 */
#include "library-viewer/GridSelection.h"

#include <gtest/gtest.h>

namespace {

// A grid of four columns whose designs fill the first nDesigns cells in reading order.
struct CFourColumns {
    // A cell is written {column, row}, and its place in reading order is row * 4 + column: {1, 1}
    // is place 5, filled with eight designs and with six.
    explicit CFourColumns(int nDesigns)
        : m_selection(
              [] { return 4; },
              [nDesigns](const CGridCell& cell) { return cell.m_nRow * 4 + cell.m_nColumn < nDesigns; }) {}

    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const CGridCell& cell : m_selection.Cells())
            keys.push_back(CellKey(cell));
        return keys;
    }
    CGridSelection m_selection;
};

using Modifier = CGridSelection::Modifier;

} // namespace

TEST(GridSelection, ShiftAddsTheRangeFromTheAnchorInReadingOrder) {
    CFourColumns grid(8);
    // The anchor is place 3 and the shift click place 5, so the range runs over the row's end
    // through place 4.
    grid.m_selection.Click({3, 0}, Modifier::none);
    grid.m_selection.Click({1, 1}, Modifier::shift);
    EXPECT_EQ(grid.Keys(), (std::vector<std::string>{"3,0", "0,1", "1,1"}));
    // Backwards from the new anchor, empty cells skipped.
    CFourColumns partial(6);
    // Place 7 is empty with six designs, so nothing is selected, yet it serves as the anchor: the
    // shift click on place 2 covers 2 to 7 and keeps 2 to 5.
    partial.m_selection.Click({3, 1}, Modifier::none);
    EXPECT_TRUE(partial.Keys().empty());
    partial.m_selection.Click({2, 0}, Modifier::shift);
    EXPECT_EQ(partial.Keys(), (std::vector<std::string>{"2,0", "3,0", "0,1", "1,1"}));
}

TEST(GridSelection, ControlTogglesAndAPlainClickKeepsSeveralForDragging) {
    CFourColumns grid(8);
    grid.m_selection.Click({0, 0}, Modifier::none);
    grid.m_selection.Click({2, 0}, Modifier::control);
    grid.m_selection.Click({1, 1}, Modifier::control);
    // The order is that of the clicks, not reading order.
    EXPECT_EQ(grid.Keys(), (std::vector<std::string>{"0,0", "2,0", "1,1"}));
    grid.m_selection.Click({2, 0}, Modifier::control);
    EXPECT_FALSE(grid.m_selection.IsSelected({2, 0}));
    // The clicked cell is already selected, so the other one stays selected too; a drag can then
    // take both.
    grid.m_selection.Click({1, 1}, Modifier::none);
    EXPECT_EQ(grid.Keys(), (std::vector<std::string>{"0,0", "1,1"}));
    // This cell is not selected yet, so the click replaces the selection.
    grid.m_selection.Click({3, 0}, Modifier::none);
    EXPECT_EQ(grid.Keys(), std::vector<std::string>{"3,0"});
    grid.m_selection.Click({3, 0}, Modifier::none);
    EXPECT_EQ(grid.Keys(), std::vector<std::string>{"3,0"});
    grid.m_selection.Click({3, 3}, Modifier::none); // an empty cell
    EXPECT_TRUE(grid.Keys().empty());
}

TEST(GridSelection, SelectAllTakesEveryDesign) {
    CFourColumns grid(6);
    grid.m_selection.Click({1, 0}, Modifier::none);
    // Two rows make eight places, of which the first six hold designs; {2, 1} is place 6, the
    // first empty one.
    grid.m_selection.SelectAll(2);
    EXPECT_EQ(grid.m_selection.Cells().size(), 6u);
    EXPECT_TRUE(grid.m_selection.IsSelected({0, 0}));
    EXPECT_TRUE(grid.m_selection.IsSelected({1, 1}));
    EXPECT_FALSE(grid.m_selection.IsSelected({2, 1}));
}
