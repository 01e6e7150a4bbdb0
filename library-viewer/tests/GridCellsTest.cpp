/*
 * Pins down the arithmetic and the captions of the design grid: sizes, column counts, the name
 * inside a cell's markup and the image count.
 */
#include "library-viewer/GridCells.h"

#include <gtest/gtest.h>

TEST(GridCells, SizesFollowTheSizeList) {
    struct CCase {
        int m_nIndex;
        int m_nSize;
        int m_nFont;
        int m_nCell;
    };
    // A cell is 1.2 times its thumbnail, such as 80 and 96. The indexes 7 and -1 lie outside the
    // list and get the smallest size.
    for (const CCase& row : {CCase{0, 60, 7, 72}, CCase{1, 80, 8, 96}, CCase{2, 100, 8, 120},
                             CCase{7, 60, 7, 72}, CCase{-1, 60, 7, 72}}) {
        EXPECT_EQ(ThumbnailSize(row.m_nIndex), row.m_nSize) << row.m_nIndex;
        EXPECT_EQ(CaptionFontSize(row.m_nSize), row.m_nFont) << row.m_nIndex;
        EXPECT_EQ(TableCellSize(row.m_nSize), row.m_nCell) << row.m_nIndex;
    }
    EXPECT_EQ(CaptionFontSize(49), 6);
    EXPECT_EQ(CaptionFontSize(101), 6);
}

TEST(GridCells, TableColumnsFillTheGridWidthBesideTheScrollBar) {
    // The scroll bar is taken off first, then whole cells of 96 are counted: 593 - 17 = 576 is
    // exactly six, and 592 leaves 575, one short.
    EXPECT_EQ(TableColumnCount(600, 17, 80), 6);
    EXPECT_EQ(TableColumnCount(593, 17, 80), 6);
    EXPECT_EQ(TableColumnCount(592, 17, 80), 5);
    EXPECT_EQ(TableColumnCount(40, 17, 100), 1); // a narrow grid still shows its designs
}

TEST(GridCells, TheNameIsReadBackFromTheCaption) {
    EXPECT_EQ(CellCaption("Heart.Big", 8), "<P align=\"center\"><FONT size=\"8\">Heart.Big</FONT></P>");
    struct CCase {
        std::string m_strText;
        std::string m_strName;
    };
    // Text without tags is its own name; "0" stands for a cell in which no name is found.
    for (const CCase& row :
         {CCase{CellCaption("Heart.Big", 8), "Heart.Big"}, CCase{CellCaption("Star", 7), "Star"},
          CCase{"Plain", "Plain"}, CCase{"", "0"}, CCase{"<P><FONT>", "0"}, CCase{"<P unclosed", "0"}}) {
        EXPECT_EQ(GetCellName(row.m_strText), row.m_strName) << row.m_strText;
    }
}

TEST(GridCells, TheImageCountSaysImageForOne) {
    EXPECT_EQ(ImageCountText(0), "0 images");
    EXPECT_EQ(ImageCountText(1), "1 image");
    EXPECT_EQ(ImageCountText(5), "5 images");
}
