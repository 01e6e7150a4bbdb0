/*
 * Checks that label and pattern pairs split by bars become Qt's ;;-joined filters, an upper-case
 * pattern gaining a lower-case twin and *.png none.
 */
#include "platform/qt/FileDialogFilter.h"

#include <gtest/gtest.h>

TEST(FileDialogFilter, TurnsTheProgramsFiltersIntoDialogFilters) {
    EXPECT_EQ(FileDialogFilter("ZVD File (*.ZVD)|*.ZVD|ZVP File (*.ZVP)|*.ZVP||"),
              "ZVD File (*.ZVD *.zvd);;ZVP File (*.ZVP *.zvp)");
    EXPECT_EQ(FileDialogFilter("DXF File (*.DXF)|*.DXF||"), "DXF File (*.DXF *.dxf)");
    EXPECT_EQ(FileDialogFilter("Pictures|*.BMP;*.png||"), "Pictures (*.BMP *.bmp *.png)");
    EXPECT_EQ(FileDialogFilter(""), "");
}
