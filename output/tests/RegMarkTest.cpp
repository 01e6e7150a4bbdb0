/*
 * Checks the stored form of the mark settings and the layout they get by default for a given paper
 * and plotter model. The model and the letter type of the plotter are read from the global
 * settings context, so a test sets them there first and then passes marks and a layout context to
 * SetDefaultLayout. The base class of the fixture puts the global context back after a test. The
 * helpers that compute distances, reset marks that are too close and swap the axes are checked at
 * the end.
 */
#include "common/NotSupportedException.h"
#include "model/FieldType.h"
#include "output/OutputSettings.h"
#include "output/RegMarkLayout.h"
#include "output/RegMarkSettings.h"
#include "output/tests/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

class RegMarkTest : public RecordFileTest {
protected:
    // The marks laid out for A4 under a model.
    CRegMarkSettings LayOut(int nModel, bool bLandscape, int32_t nPattern, bool bCarrierSheet = false,
                            int nUnit = 0) {
        // The model stays in the global settings context after the call and is in force for later
        // steps of the same test.
        GetSettingsContext().m_nPlotterModel = nModel;
        COutputSettings settings;
        settings.m_bLandscape = bLandscape;
        settings.m_bCarrierSheet = bCarrierSheet;
        CRegMarkSettings marks;
        marks.m_nPattern = nPattern;
        SetDefaultLayout(marks, MakeRegMarkLayoutContext(settings, nUnit));
        return marks;
    }
};

// d12 lies along x and d13 along y. Many callers write them as paper side less origin less far
// margin, in millimetres.
void ExpectLayout(const CRegMarkSettings& marks, double x, double y, double d12, double d13) {
    EXPECT_DOUBLE_EQ(marks.m_dOriginX, x);
    EXPECT_DOUBLE_EQ(marks.m_dOriginY, y);
    EXPECT_DOUBLE_EQ(marks.m_dDistance12, d12);
    EXPECT_DOUBLE_EQ(marks.m_dDistance13, d13);
}

} // namespace

TEST_F(RegMarkTest, RecordRoundTripAndOlderFields) {
    CRegMarkSettings defaults;
    CRegMarkSettings read;
    read.m_dMarkSize = 3;
    const std::vector<uint8_t> bytes = WriteRecord(defaults);
    // The group and its ten fields take a 4-byte header each, 44 bytes in all. The values add 54:
    // two single bytes, two words and six doubles.
    ASSERT_EQ(bytes.size(), 4u + 3 * 4 + 1 + 2 + 2 + 6 * (4 + 8) + 4 + 1);
    ReadRecord(bytes, read);
    EXPECT_TRUE(m_bAtEnd);
    EXPECT_FALSE(read.Differs(defaults));

    CRegMarkSettings written;
    written.m_bUseRegMarks = 1;
    written.m_nCountMode = CRegMarkSettings::fourMarks;
    written.m_nPattern = CRegMarkSettings::legsOutward;
    written.m_bMarginExpansion = 1;
    written.m_dMarkSize = 19.05;
    written.m_dLineWidth = 0.508;
    written.m_dOriginX = 15.24;
    written.m_dOriginY = 10.16;
    written.m_dDistance12 = 180.125;
    written.m_dDistance13 = 237.5;
    RoundTrip(written, read);
    EXPECT_FALSE(read.Differs(written));

    CRegMarkSettings older;
    // The whole-number fields hold tenths of a millimetre: 200 reads as 20.0 and 150 as 15.0. The
    // dword is signed, so the bytes of -25 give -2.5 and not a huge distance.
    ReadRecord(CFieldBytes()
                   .Tag(0xE00, ftGroup, 3)
                   .Tag(0xE04, ftWord, 1)
                   .Word(200)
                   .Tag(0xE06, ftDword, 1)
                   .Dword(150)
                   .Tag(0xE09, ftDword, 1)
                   .Dword(static_cast<uint32_t>(-25))
                   .Bytes(),
               older);
    EXPECT_DOUBLE_EQ(older.m_dMarkSize, 20.0);
    EXPECT_DOUBLE_EQ(older.m_dOriginX, 15.0);
    EXPECT_DOUBLE_EQ(older.m_dDistance13, -2.5);

    EXPECT_THROW(
        ReadRecord(CFieldBytes().Tag(0xE00, ftGroup, 1).Tag(0xE10, ftByte, 1).Byte(0).Bytes(), older),
        CNotSupportedException);
}

TEST_F(RegMarkTest, DefaultLayoutOfTheExamples) {
    const CRegMarkSettings model1 = LayOut(1, false, CRegMarkSettings::legsInward);
    EXPECT_DOUBLE_EQ(model1.m_dMarkSize, 20.0);
    EXPECT_DOUBLE_EQ(model1.m_dLineWidth, 0.5);
    ExpectLayout(model1, 15, 10, 180, 237);
    // Outward legs need room for the 20 mm mark outside the rectangle: the origin moves from (15,
    // 10) to (35, 30), and both distances lose 40, as the far side gives way too.
    ExpectLayout(LayOut(1, false, CRegMarkSettings::legsOutward), 35, 30, 140, 197);
    ExpectLayout(LayOut(101, true, CRegMarkSettings::legsInward), 10, 10, 262, 190);
    // Model 103 in landscape: far margins 25 along x and 10 along y.
    ExpectLayout(LayOut(103, true, CRegMarkSettings::legsInward), 10, 10, 297 - 10 - 25, 210 - 10 - 10);
    ExpectLayout(LayOut(103, true, CRegMarkSettings::legsInward, true), 10, 10, 297 - 10 - 10, 210 - 10 - 10);
}

TEST_F(RegMarkTest, DefaultLayoutByGroup) {
    // Group S1 (104) in portrait: origin (13, 10), far margins 13 and 25.
    ExpectLayout(LayOut(104, false, CRegMarkSettings::legsInward), 13, 10, 210 - 13 - 13, 297 - 10 - 25);
    // The letter type moves 101 from group S2 to S1.
    GetSettingsContext().m_bLetterPlotter = true;
    GetSettingsContext().m_nPlotterModel = 101;
    // Landscape swaps the axes of the S1 margins above: origin (13, 10) becomes (10, 13), and the
    // far margin of 25 moves from y to x.
    ExpectLayout(LayOut(101, true, CRegMarkSettings::legsInward), 10, 13, 297 - 10 - 25, 210 - 13 - 13);
    GetSettingsContext().m_bLetterPlotter = false;
    // Group P with the carrier sheet on a paper that fits it.
    ExpectLayout(LayOut(502, false, CRegMarkSettings::legsInward, true), 10, 7, 210 - 10 - 10, 297 - 7 - 7);
    // Inch units use round inch values.
    const CRegMarkSettings inch = LayOut(2, true, CRegMarkSettings::legsInward, false, 1);
    // The inch values are 0.75 for the mark, 0.02 for the line and 0.4 and 0.6 for the origin,
    // while the far margin along x stays at 50 mm.
    EXPECT_DOUBLE_EQ(inch.m_dMarkSize, 19.05);
    EXPECT_DOUBLE_EQ(inch.m_dLineWidth, 0.508);
    ExpectLayout(inch, 10.16, 15.24, 297 - 10.16 - 50, 210 - 15.24 - 15.24);
}

TEST_F(RegMarkTest, MarginExpansionNeedsAPaperLargerThanA3) {
    GetSettingsContext().m_nPlotterModel = 1;
    COutputSettings settings;
    settings.m_bLandscape = 0;
    // Paper sides are in hundredths of a millimetre. The expansion widens both x margins from 15
    // to 25 and the far y margin from 50 to 80; at exactly A3 the plain margins stay.
    settings.m_paper.m_nWidth = 42001;
    settings.m_paper.m_nHeight = 59400;
    CRegMarkSettings marks;
    marks.m_bMarginExpansion = 1;
    SetDefaultLayout(marks, MakeRegMarkLayoutContext(settings, 0));
    ExpectLayout(marks, 25, 10, 420.01 - 25 - 25, 594 - 10 - 80);

    settings.m_paper.m_nWidth = 29700;
    settings.m_paper.m_nHeight = 42000;
    CRegMarkSettings a3;
    a3.m_bMarginExpansion = 1;
    SetDefaultLayout(a3, MakeRegMarkLayoutContext(settings, 0));
    ExpectLayout(a3, 15, 10, 297 - 15 - 15, 420 - 10 - 50);
}

TEST_F(RegMarkTest, ModelsWithoutMarginsOfTheirOwnTakeTheGeneralOnes) {
    for (const int nModel : {0, 1001, 1002}) {
        GetSettingsContext().m_nPlotterModel = nModel;
        COutputSettings settings;
        settings.m_bLandscape = 0;
        CRegMarkSettings marks;
        marks.m_dOriginX = 5;
        marks.m_dOriginY = 6;
        SetDefaultLayout(marks, MakeRegMarkLayoutContext(settings, 0));
        // The origin stays; the far margins are those of the general models (15, 50).
        ExpectLayout(marks, 5, 6, 210 - 5 - 15, 297 - 6 - 50);
    }
}

TEST_F(RegMarkTest, LaidOutMarksOnlyTakeTheModelLimits) {
    CRegMarkSettings marks;
    marks.m_dMarkSize = 10;
    marks.m_dOriginX = 1;
    marks.m_nCountMode = CRegMarkSettings::fourMarks;
    marks.m_nPattern = CRegMarkSettings::legsOutward;
    // The context is built before a model is chosen and serves all three cases, so the model
    // limits come from the global settings at the time of SetDefaultLayout.
    const RegMarkLayoutContext context = MakeRegMarkLayoutContext(COutputSettings(), 0);

    GetSettingsContext().m_nPlotterModel = 1;
    CRegMarkSettings model1 = marks;
    SetDefaultLayout(model1, context);
    EXPECT_EQ(model1.m_nCountMode, CRegMarkSettings::threeMarks);
    EXPECT_EQ(model1.m_nPattern, CRegMarkSettings::legsOutward);
    EXPECT_DOUBLE_EQ(model1.m_dOriginX, 1);

    GetSettingsContext().m_nPlotterModel = 203;
    CRegMarkSettings cutter = marks;
    cutter.m_nCountMode = CRegMarkSettings::twoMarks;
    SetDefaultLayout(cutter, context);
    EXPECT_EQ(cutter.m_nCountMode, CRegMarkSettings::threeMarks);
    EXPECT_EQ(cutter.m_nPattern, CRegMarkSettings::legsInward);

    GetSettingsContext().m_nPlotterModel = 501;
    CRegMarkSettings other = marks;
    SetDefaultLayout(other, context);
    EXPECT_FALSE(other.Differs(marks));
}

TEST_F(RegMarkTest, TooSmallDocumentsLoseTheirMarks) {
    GetSettingsContext().m_nPlotterModel = 1;
    RegMarkLayoutContext context;
    // 50.8 mm less two margins of 15 leaves 20.8, which SetDefaultLayout lets stand; dropping such
    // marks is the separate step of ResetIfTooSmall.
    context.nPaperWidth = 5080;
    context.nPaperHeight = 29700;
    CRegMarkSettings marks;
    marks.m_bUseRegMarks = 1;
    SetDefaultLayout(marks, context);
    EXPECT_NEAR(marks.m_dDistance12, 50.8 - 15 - 15, 1e-9);
    ComputeDistances(marks, context, 20, 297);
    EXPECT_DOUBLE_EQ(marks.m_dDistance12, 1.0); // 20 - 15 - 15 is negative
    EXPECT_TRUE(ResetIfTooSmall(marks));
    EXPECT_FALSE(marks.Differs(CRegMarkSettings()));

    // The limit is 40 mm and one short distance is enough: 40 by 40 stays, 40 by 39.99 is reset.
    CRegMarkSettings fits;
    fits.m_dDistance12 = 40;
    fits.m_dDistance13 = 40;
    EXPECT_FALSE(ResetIfTooSmall(fits));
    fits.m_dDistance13 = 39.99;
    EXPECT_TRUE(ResetIfTooSmall(fits));
}

TEST_F(RegMarkTest, SwapAxesTwiceRestores) {
    CRegMarkSettings marks;
    marks.m_dOriginX = 1;
    marks.m_dOriginY = 2;
    marks.m_dDistance12 = 3;
    marks.m_dDistance13 = 4;
    // Four different values make a swap that misses a pair show up.
    CRegMarkSettings swapped = marks;
    swapped.SwapAxes();
    ExpectLayout(swapped, 2, 1, 4, 3);
    swapped.SwapAxes();
    EXPECT_FALSE(swapped.Differs(marks));
}
