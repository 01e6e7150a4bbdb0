/*
 * Checks the grid settings record byte by byte and the drawing of the grid call by call. The
 * record tests compare written bytes, or feed hand-built groups to the reader, where a refusal has
 * to surface as CNotSupportedException. The position tests give GridPositions plain numbers, and
 * the drawing tests run DrawGrid into a recording device context and compare the calls it
 * collected. The drawing fixture holds one grid and one context, so a change made to the grid
 * stays in force for later draws of the same test.
 */
#include "output/GridSetting.h"

#include "common/NotSupportedException.h"
#include "model/FieldType.h"
#include "output/GridDrawing.h"
#include "output/tests/RecordBytes.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Op = CRecordedCall::Op;

class GridSettingTest : public RecordFileTest {
protected:
    // A grid group whose spacing field carries the header and value given.
    static std::vector<uint8_t> GroupWithSpacing(uint8_t nType, uint8_t nCount, double dSpacing) {
        // The payload stays eight bytes of double whatever header is given, so the header alone
        // decides whether the field is acceptable. The tags run F04, F03, F01, F02, so a reader
        // that went by position would fail.
        return CFieldBytes()
            .Tag(0xF00, ftGroup, 4)
            .Tag(0xF04, ftByte, 1)
            .Byte(1)
            .Tag(0xF03, nType, nCount)
            .Double(dSpacing)
            .Tag(0xF01, ftByte, 1)
            .Byte(1)
            .Tag(0xF02, ftWord, 1)
            .Word(1)
            .Bytes();
    }
};

TEST_F(GridSettingTest, WritesTheFourFieldsInOrder) {
    CGridSetting grid;
    grid.m_bShowGrid = 1;
    grid.m_nGridType = CGridSetting::gridDots;
    grid.m_dSpacing = 5.0;
    // A field is a tag with its low byte first, a type byte, a count byte and then the values:
    // 0x00 0x0F 0x00 0x04 is tag 0xF00, a group of 4. The double 5.0 is 0x4014000000000000, hence
    // the 0x14 0x40 at its end.
    const std::vector<uint8_t> expected = {0x00, 0x0F, 0x00, 0x04, 0x01, 0x0F, 0x01, 0x01, 0x01, 0x02, 0x0F,
                                           0x02, 0x01, 0x01, 0x00, 0x03, 0x0F, 0x04, 0x01, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x00, 0x14, 0x40, 0x04, 0x0F, 0x01, 0x01, 0x00};
    EXPECT_EQ(WriteRecord(grid), expected);
}

TEST_F(GridSettingTest, FieldsReadByTagInAnyOrder) {
    CGridSetting read;
    ReadRecord(GroupWithSpacing(ftDouble, 1, 12.7), read);
    EXPECT_TRUE(m_bAtEnd);
    EXPECT_EQ(read.m_bShowGrid, 1);
    EXPECT_EQ(read.m_nGridType, CGridSetting::gridDots);
    EXPECT_EQ(read.m_dSpacing, 12.7);
    EXPECT_EQ(read.m_bSnapToGrid, 1);
}

TEST_F(GridSettingTest, FieldHeaderUnfitForItsTagFailsTheRead) {
    struct Case {
        uint8_t nType;
        uint8_t nCount;
    };
    // A string of 8 fills exactly the eight bytes of a double, so length alone cannot reveal the
    // mismatch; the type has to be compared. With the right type, a count of 2 or 0 is refused
    // too.
    for (const Case c : {Case{ftDword, 1}, Case{ftString, 8}, Case{ftDouble, 2}, Case{ftDouble, 0}}) {
        CGridSetting read;
        EXPECT_THROW(ReadRecord(GroupWithSpacing(c.nType, c.nCount, 5.0), read), CNotSupportedException)
            << int(c.nType) << " x " << int(c.nCount);
    }
    const std::vector<uint8_t> wordShow =
        CFieldBytes().Tag(0xF00, ftGroup, 1).Tag(0xF01, ftWord, 1).Word(1).Bytes();
    // An unknown tag inside the group is an error, not a field to be skipped.
    const std::vector<uint8_t> unknownTag =
        CFieldBytes().Tag(0xF00, ftGroup, 1).Tag(0xF05, ftByte, 1).Byte(1).Bytes();
    for (const std::vector<uint8_t>& bytes : {wordShow, unknownTag}) {
        CGridSetting read;
        EXPECT_THROW(ReadRecord(bytes, read), CNotSupportedException);
    }
}

TEST_F(GridSettingTest, SpacingOutsideTheDialogsLimitsReadsAsTheDefault) {
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    struct Case {
        double dStored;
        double dRead;
    };
    // Both limits belong to the range: 1.0 and 1000.0 are kept, 0.999 and 1000.001 become 10.0.
    // NaN needs its own case because it compares false with both limits, so a test for "too small
    // or too large" would let it pass.
    for (const Case c :
         {Case{dNaN, 10.0}, Case{dInf, 10.0}, Case{-dInf, 10.0}, Case{0.0, 10.0}, Case{0.999, 10.0},
          Case{1000.001, 10.0}, Case{-5.0, 10.0}, Case{1.0, 1.0}, Case{1000.0, 1000.0}, Case{1.016, 1.016}}) {
        CGridSetting read;
        ReadRecord(GroupWithSpacing(ftDouble, 1, c.dStored), read);
        EXPECT_EQ(read.m_dSpacing, c.dRead) << c.dStored;
    }
}

TEST_F(GridSettingTest, DiffersOnAnyMemberAndNotForItself) {
    const CGridSetting base;
    EXPECT_FALSE(base.Differs(base));
    EXPECT_FALSE(base.Differs(CGridSetting()));
    // The unary plus turns each lambda into a plain function pointer; without it the four closures
    // have four different types and the list has no common element type. Adding 1e-9 to the
    // spacing shows that the comparison has no tolerance.
    for (void (*change)(CGridSetting&) :
         {+[](CGridSetting& g) { g.m_bShowGrid = 1; }, +[](CGridSetting& g) { g.m_nGridType = 1; },
          +[](CGridSetting& g) { g.m_dSpacing += 1e-9; }, +[](CGridSetting& g) { g.m_bSnapToGrid = 1; }}) {
        CGridSetting other;
        change(other);
        EXPECT_TRUE(base.Differs(other));
        CGridSetting copy;
        copy.Assign(other);
        EXPECT_FALSE(copy.Differs(other));
    }
}

TEST(GridPositions, EachPositionComesFromItsOwnIndex) {
    struct Case {
        int32_t nOrigin;
        double dStep;
        int32_t nLow;
        int32_t nHigh;
        std::vector<int32_t> expected;
    };
    // A position is the origin plus or minus the truncated product of index and step, not a sum of
    // rounded steps: with 3.25, index 4 gives 13 and index 8 gives 26, where adding 3 each time
    // would drift to 12 and 24.
    const Case cases[] = {
        {0, 3.25, 0, 27, {0, 3, 6, 9, 13, 16, 19, 22, 26}},
        // Left of the origin the offsets are cut the same way, toward the origin.
        {26, 3.25, 0, 27, {0, 4, 7, 10, 13, 17, 20, 23, 26}},
        {37, 10.0, 0, 300, {7,   17,  27,  37,  47,  57,  67,  77,  87,  97,  107, 117, 127, 137, 147,
                            157, 167, 177, 187, 197, 207, 217, 227, 237, 247, 257, 267, 277, 287, 297}},
        // The range is half-open.
        {0, 10.0, -10, 10, {-10, 0}},
        // An origin far off screen costs no walk to the range.
        {-1000000, 7.0, 0, 30, {6, 13, 20, 27}},
        {1000000, 7.0, 0, 30, {1, 8, 15, 22, 29}},
        {5, 0.5, 0, 10, {}},
        {5, 10.0, 10, 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridPositions(c.nOrigin, c.dStep, c.nLow, c.nHigh), c.expected)
            << c.nOrigin << " / " << c.dStep;
}

class GridDrawingTest : public ::testing::Test {
protected:
    GridDrawingTest() {
        // 2.5 mm at the default 4 pixels per millimetre is a step of 10 px, the distance Every10
        // counts in.
        m_grid.m_bShowGrid = 1;
        m_grid.m_dSpacing = 2.5;
    }

    // A 200 x 100 pixel page at (37, 11) at 4 pixels per millimetre.
    void Draw(const CDeviceRect& rcCover, double dScale = 4.0) {
        m_dc.Clear();
        DrawGrid(&m_dc, m_grid, {37, 11, 237, 111}, rcCover, 0xC0C0C0, dScale);
    }
    std::vector<CDevicePoint> PointsOf(Op op) const {
        std::vector<CDevicePoint> points;
        for (const CRecordedCall* pCall : m_dc.CallsOf(op))
            points.push_back(pCall->m_points.at(0));
        return points;
    }
    static std::vector<int32_t> Every10(int32_t nFirst, int32_t nLast) {
        std::vector<int32_t> values;
        for (int32_t v = nFirst; v <= nLast; v += 10)
            values.push_back(v);
        return values;
    }

    CGridSetting m_grid;
    CRecordingDC m_dc;
};

TEST_F(GridDrawingTest, LinesRunAcrossTheCoverFromThePagesLowerLeftCorner) {
    struct Case {
        CDeviceRect rcCover;
        std::vector<int32_t> columns;
        std::vector<int32_t> rows;
    };
    // Columns count from x = 37 and rows from the page's bottom, y = 111. In the first cover that
    // starts them at 37 - 30 = 7 and 111 - 110 = 1, outside the page but inside the cover.
    const Case cases[] = {{{0, 0, 300, 150}, Every10(7, 297), Every10(1, 141)},
                          // A cover away from the origin takes no offset twice.
                          {{50, 20, 120, 90}, Every10(57, 117), Every10(21, 81)}};
    for (const Case& c : cases) {
        Draw(c.rcCover);
        // The lists are compared in order, so the columns have to be drawn before the rows.
        std::vector<CDevicePoint> starts;
        std::vector<CDevicePoint> ends;
        for (const int32_t x : c.columns) {
            starts.push_back({x, c.rcCover.top});
            ends.push_back({x, c.rcCover.bottom});
        }
        for (const int32_t y : c.rows) {
            starts.push_back({c.rcCover.left, y});
            ends.push_back({c.rcCover.right, y});
        }
        EXPECT_EQ(PointsOf(Op::moveTo), starts);
        EXPECT_EQ(PointsOf(Op::lineTo), ends);
        for (const CRecordedCall* pCall : m_dc.CallsOf(Op::lineTo))
            ASSERT_EQ(pCall->m_state.m_pen, CPen::Solid(1, 0xC0C0C0));
        EXPECT_EQ(m_dc.GetPen(), CPen()) << "the pen in force is given back";
    }
}

TEST_F(GridDrawingTest, DotsAreBlackPixelsAtTheCrossings) {
    m_grid.m_nGridType = CGridSetting::gridDots;
    Draw({50, 20, 120, 90});
    std::vector<CDevicePoint> expected;
    for (const int32_t y : Every10(21, 81))
        for (const int32_t x : Every10(57, 117))
            expected.push_back({x, y});
    EXPECT_EQ(PointsOf(Op::setPixel), expected);
    // The colour passed to DrawGrid is 0xC0C0C0, yet dots come out as 0: that colour applies to
    // lines only.
    for (const CRecordedCall* pCall : m_dc.CallsOf(Op::setPixel))
        ASSERT_EQ(pCall->m_crColor, 0u);
    EXPECT_TRUE(m_dc.CallsOf(Op::lineTo).empty());
}

TEST_F(GridDrawingTest, NothingWhenHiddenUnknownOrTooFine) {
    struct Case {
        const char* pszWhy;
        int32_t bShow;
        int32_t nType;
        double dSpacing;
        double dScale;
    };
    // The step is spacing times scale: 2.0 x 0.4 = 0.8 px and 4.9 x 0.4 = 1.96 px fall below the
    // limit, while 5.0 x 0.4 = 2 px, checked after the loop, is drawn. A NaN scale makes the step
    // NaN, which has to end in no drawing as well.
    for (const Case c : {Case{"hidden", 0, 0, 2.5, 4.0}, Case{"unknown type", 1, 2, 2.5, 4.0},
                         Case{"dots under 2 px", 1, 1, 2.0, 0.4}, Case{"lines under 2 px", 1, 0, 4.9, 0.4},
                         Case{"no scale", 1, 0, 2.5, std::numeric_limits<double>::quiet_NaN()}}) {
        m_grid.m_bShowGrid = c.bShow;
        m_grid.m_nGridType = c.nType;
        m_grid.m_dSpacing = c.dSpacing;
        Draw({0, 0, 300, 150}, c.dScale);
        EXPECT_TRUE(m_dc.Calls().empty()) << c.pszWhy;
    }
    m_grid.m_nGridType = 0;
    m_grid.m_dSpacing = 5.0;
    Draw({0, 0, 300, 150}, 0.4);
    EXPECT_FALSE(m_dc.Calls().empty()) << "2 px apart is drawn";
    // The grid is still visible and its step is 20 px, so only the null context stands in the way
    // of drawing; the call has to return without using it.
    DrawGrid(nullptr, m_grid, {0, 0, 10, 10}, {0, 0, 10, 10}, 0, 4.0);
}

} // namespace
