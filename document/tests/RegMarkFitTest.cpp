#include "document/RegMarkFit.h"

#include "output/OutputSettings.h"
#include "output/RegMarkSettings.h"

#include <gtest/gtest.h>

namespace {

// A 600 dpi printer whose printable area sits 100 pixels from the left and 200 from the top of a
// 2400 x 2400 sheet, 2000 x 2000 pixels large; marks 20 mm in from the corner, 70 mm apart, on a
// document 100 mm high. The marks then reach 2132 pixels to the right: past the printable area's
// right edge at 2100, but inside it once the sheet is turned or mirrored.
struct FitCase {
    int32_t nRotation;
    bool bMirror;
    int32_t nPattern;
    int32_t nScale;
    bool bFits;
};

class RegMarkFitTest : public ::testing::TestWithParam<FitCase> {};

} // namespace

TEST_P(RegMarkFitTest, MarksMustLieInsideThePrintableArea) {
    const FitCase& c = GetParam();
    COutputSettings settings;
    settings.m_printerCaps = {600, 600, 100, 200, 2000, 2000, 2400, 2400};
    settings.m_nPrintRotation = c.nRotation;
    settings.m_bPrintMirror = c.bMirror;
    settings.m_nScale = c.nScale;
    CRegMarkSettings marks;
    marks.m_bUseRegMarks = 1;
    marks.m_nPattern = c.nPattern;
    marks.m_dMarkSize = 5.0;
    marks.m_dLineWidth = 0.5;
    marks.m_dOriginX = 20.0;
    marks.m_dOriginY = 20.0;
    marks.m_dDistance12 = 70.0;
    marks.m_dDistance13 = 70.0;
    EXPECT_EQ(RegMarksFitPrintArea(settings, marks, 100.0), c.bFits);
}

INSTANTIATE_TEST_SUITE_P(
    Rotations, RegMarkFitTest,
    ::testing::Values(FitCase{0, false, CRegMarkSettings::legsInward, 100, false},
                      FitCase{180, false, CRegMarkSettings::legsInward, 100, true},
                      FitCase{0, true, CRegMarkSettings::legsInward, 100, true},
                      FitCase{180, true, CRegMarkSettings::legsInward, 100, false},
                      // Outward legs add the mark size above mark 3, beyond the area's top.
                      FitCase{180, false, CRegMarkSettings::legsOutward, 100, false},
                      // At half the scale the origin and the distances shrink alike.
                      FitCase{0, false, CRegMarkSettings::legsInward, 50, true},
                      FitCase{90, false, CRegMarkSettings::legsInward, 50, false},
                      FitCase{270, false, CRegMarkSettings::legsInward, 50, false}));
