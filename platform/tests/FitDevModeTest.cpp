/*
 * Checks how FitDevMode fits a requested block of print settings to a given printer. It takes the
 * request, the printer's default block and the printer's papers. A requested value counts only if
 * its bit in m_dwFields is set and the value is usable; otherwise the default's value stands. The
 * first test covers paper, where code, sides and marks depend on each other, and the second the
 * remaining fields.
 */
#include "platform/FitDevMode.h"

#include <gtest/gtest.h>

namespace {

// Code, name, width and length, the sides in tenths of a millimetre: A4 is 210 by 297 mm.
const std::vector<PrinterPaper> kPapers{
    {9, "A4", 2100, 2970}, {8, "A3", 2970, 4200}, {1, "Letter", 2159, 2794}};

// The quality of 600 is set but not marked in m_dwFields, yet it is still the value to fall back
// on.
CDevMode PrinterDefault() {
    CDevMode devMode;
    devMode.m_strDeviceName = "Office";
    devMode.m_strDriver = "Office Laser";
    devMode.m_dwFields = CDevMode::kOrientation | CDevMode::kPaperSize | CDevMode::kCopies;
    devMode.m_nPaperSize = 9;
    devMode.m_nPaperWidth = 2100;
    devMode.m_nPaperLength = 2970;
    devMode.m_nPrintQuality = 600;
    return devMode;
}

struct PaperCase {
    const char* pszName;
    uint32_t dwFields;
    int32_t nCode;
    int32_t nWidth;
    int32_t nLength;
    int32_t nExpectedCode;
    int32_t nExpectedWidth;
    int32_t nExpectedLength;
};

TEST(FitDevMode, PaperKeepsWhatThePrinterCanTake) {
    constexpr uint32_t kSize = CDevMode::kPaperSize;
    constexpr uint32_t kSides = CDevMode::kPaperWidth | CDevMode::kPaperLength;
    // Sides count only for a size of its own, code 256 or 0: code 8 with sides of 1 by 1 becomes
    // the A3 of the list, 2970 by 4200. A refused paper falls back as a whole, code and both sides
    // together.
    const PaperCase cases[] = {
        {"a paper of the printer takes the printer's size", kSize, 8, 1, 1, 8, 2970, 4200},
        {"an unknown paper falls back", kSize, 70, 1000, 1000, 9, 2100, 2970},
        {"a size of its own is kept", kSize | kSides, 256, 3000, 9000, 256, 3000, 9000},
        {"code 0 is a size of its own too", kSize | kSides, 0, 3000, 9000, 256, 3000, 9000},
        {"a size of its own needs its sides marked", kSize, 256, 3000, 9000, 9, 2100, 2970},
        {"and positive", kSize | kSides, 256, 0, 9000, 9, 2100, 2970},
        {"an unmarked paper is the printer's", kSides, 8, 3000, 9000, 9, 2100, 2970},
    };
    for (const PaperCase& c : cases) {
        // A fresh block for each row, so that no mark or side carries over from the row before.
        CDevMode devMode;
        devMode.m_dwFields = c.dwFields;
        devMode.m_nPaperSize = c.nCode;
        devMode.m_nPaperWidth = c.nWidth;
        devMode.m_nPaperLength = c.nLength;
        const CDevMode fitted = FitDevMode(devMode, PrinterDefault(), kPapers);
        EXPECT_EQ(fitted.m_nPaperSize, c.nExpectedCode) << c.pszName;
        EXPECT_EQ(fitted.m_nPaperWidth, c.nExpectedWidth) << c.pszName;
        EXPECT_EQ(fitted.m_nPaperLength, c.nExpectedLength) << c.pszName;
    }
}

TEST(FitDevMode, OtherFieldsAndTheBlocksIdentity) {
    CDevMode devMode;
    devMode.m_strDeviceName = "Elsewhere";
    devMode.m_strDriver = "Other Driver";
    devMode.m_dwFields = CDevMode::kOrientation | CDevMode::kCopies | CDevMode::kPrintQuality;
    devMode.m_nOrientation = CDevMode::kLandscape;
    // Marked but unusable: no copies at all is raised to 1.
    devMode.m_nCopies = 0;
    devMode.m_nPrintQuality = 300;
    CDevMode fitted = FitDevMode(devMode, PrinterDefault(), kPapers);
    EXPECT_EQ(fitted.m_strDeviceName, "Office") << "the block is the printer's now";
    EXPECT_EQ(fitted.m_strDriver, "Office Laser");
    EXPECT_EQ(fitted.m_nOrientation, CDevMode::kLandscape);
    EXPECT_EQ(fitted.m_nCopies, 1);
    EXPECT_EQ(fitted.m_nPrintQuality, 300);
    // The result marks what either block marked, so the request's print quality bit is added to
    // the printer's three.
    EXPECT_EQ(fitted.m_dwFields, PrinterDefault().m_dwFields | devMode.m_dwFields);

    // 3 is neither portrait nor landscape.
    devMode.m_nOrientation = 3;
    devMode.m_nPrintQuality = -4; // a Windows draft-to-high level, which is no resolution
    fitted = FitDevMode(devMode, PrinterDefault(), kPapers);
    EXPECT_EQ(fitted.m_nOrientation, CDevMode::kPortrait);
    EXPECT_EQ(fitted.m_nPrintQuality, 600);

    // The landscape value is still there but unmarked, so the whole result must equal the
    // printer's default.
    devMode.m_dwFields = 0;
    devMode.m_nOrientation = CDevMode::kLandscape;
    EXPECT_EQ(FitDevMode(devMode, PrinterDefault(), kPapers), PrinterDefault()) << "nothing marked";
}

} // namespace
