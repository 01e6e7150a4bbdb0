/*
 * Builds small metafiles record by record, plays them into a recording context and checks which
 * pen, brush, background and brush origin are in force when a figure is drawn. A helper appends a
 * rectangle as a probe and returns the state recorded with it; tests that need several figures, or
 * the context after the end, play the picture themselves. Creation records are followed by a
 * selection of their handle, so a refused creation shows as an unchanged state. Expected pen
 * widths, dashes and brush origins are twice the recorded ones, because the target doubles the
 * frame.
 */
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/RecordingDC.h"

#include <bit>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Op = CRecordedCall::Op;

// The builder's frame is 288 reference pixels square: this target doubles it.
constexpr CDeviceRect kTarget{0, 0, 576, 576};
constexpr uint32_t kRed = 0x0000FF; // 0x00BBGGRR
constexpr uint32_t kBlue = 0xFF0000;

// The state in force at the first rectangle of the picture played at twice its size.
CDcState StateAtRectangle(CEmfBuilder builder) {
    // Record 43 is a rectangle. It comes last, so that everything the case recorded has taken
    // effect, and goes into a copy of the caller's builder.
    builder.Record(43, {0, 0, 10, 10});
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    CRecordingDC dc;
    EXPECT_EQ(picture.Play(dc, kTarget), 0);
    const auto rectangles = dc.CallsOf(Op::rectangle);
    return rectangles.empty() ? CDcState{} : rectangles[0]->m_state;
}

// EXTCREATEPEN of handle 1, its bitmap fields empty, then selected.
CEmfBuilder ExtPen(uint32_t nStyle, int32_t nWidth, uint32_t nBrushStyle, uint32_t crColor,
                   std::vector<uint32_t> entries = {}, std::optional<uint32_t> nEntries = {}) {
    // The words between the handle and the style are the offsets and sizes of a bitmap. nEntries
    // replaces the count written into the record, so that it can disagree with the dash entries
    // that follow.
    std::vector<uint32_t> body{1,
                               0,
                               0,
                               0,
                               0,
                               nStyle,
                               uint32_t(nWidth),
                               nBrushStyle,
                               crColor,
                               0,
                               nEntries.value_or(uint32_t(entries.size()))};
    body.insert(body.end(), entries.begin(), entries.end());
    CEmfBuilder builder;
    builder.Record(95, body).Select(1);
    return builder;
}

CPen Geometric(CPen::Style style, int32_t nWidth, uint32_t crColor, CPen::Cap cap, CPen::Join join,
               std::vector<int32_t> dashes = {}) {
    CPen pen{style, nWidth, crColor, true, cap, join, std::move(dashes)};
    return pen;
}

// The style word packs four fields: the low digit is the dash style, 0x100 and 0x200 are a square
// and a flat cap, 0x1000 and 0x2000 a bevel and a miter join, and 0x10000 makes the pen geometric.
// Round caps and joins are zero. So 0x11101 reads as geometric, bevel, square, dash.
TEST(EmfPenBrushTest, ExtendedPensReachTheContextWithEveryField) {
    struct CCase {
        std::string name;
        CEmfBuilder builder;
        CPen expected; // widths and dashes doubled with the picture
    };
    CPen cosmetic{CPen::Style::alternate, 0, kBlue};
    CPen limited = Geometric(CPen::Style::solid, 6, kRed, CPen::Cap::flat, CPen::Join::miter);
    // The limit is accepted in two forms: 4.0f arrives as its bit pattern 0x40800000, while 6 is a
    // plain integer that would be almost zero if read as a float. The case with 6 also sets the
    // limit after the selection, so it must reach a pen already in force.
    limited.m_fMiterLimit = 4.0f;
    CPen wholeLimit = limited;
    wholeLimit.m_fMiterLimit = 6.0f;
    const CCase cases[] = {
        {"flat miter", ExtPen(0x12200, 3, 0, kRed),
         Geometric(CPen::Style::solid, 6, kRed, CPen::Cap::flat, CPen::Join::miter)},
        {"square bevel dash", ExtPen(0x11101, 3, 0, kRed),
         Geometric(CPen::Style::dash, 6, kRed, CPen::Cap::square, CPen::Join::bevel)},
        {"round round user style", ExtPen(0x10007, 2, 0, kBlue, {4, 2, 6}),
         Geometric(CPen::Style::user, 4, kBlue, CPen::Cap::round, CPen::Join::round, {8, 4, 12})},
        {"cosmetic alternate is one pixel", ExtPen(0x00008, 5, 0, kBlue), cosmetic},
        {"null brush", ExtPen(0x10000, 3, 1, kRed),
         Geometric(CPen::Style::null, 6, kRed, CPen::Cap::round, CPen::Join::round)},
        {"hatched brush draws solid", ExtPen(0x10000, 3, 2, kBlue),
         Geometric(CPen::Style::solid, 6, kBlue, CPen::Cap::round, CPen::Join::round)},
        {"miter limit as a float",
         CEmfBuilder{}
             .Record(58, {std::bit_cast<uint32_t>(4.0f)})
             .Record(95, {1, 0, 0, 0, 0, 0x12200, 3, 0, kRed, 0, 0})
             .Select(1),
         limited},
        {"miter limit after the pen, as a whole number", ExtPen(0x12200, 3, 0, kRed).Record(58, {6}),
         wholeLimit},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(StateAtRectangle(c.builder).m_pen, c.expected) << c.name;
}

TEST(EmfPenBrushTest, PensThatDoNotFitTheirRecordArePassedOver) {
    // The pen of a picture without pen records is the reference: neither a refused creation nor
    // the selection of the handle it left empty may change it.
    const CPen before = StateAtRectangle(CEmfBuilder{}).m_pen;
    struct CCase {
        std::string name;
        CEmfBuilder builder;
    };
    // 0x40000001 entries of 4 bytes make 0x100000004 bytes, which wraps to 4 in 32 bits and would
    // seem to fit the 8 bytes present. The short record ends after the colour, before the hatch
    // and the entry count.
    const CCase cases[] = {
        {"more entries than the record holds", ExtPen(0x10007, 2, 0, kBlue, {4, 2}, 3)},
        {"an entry count that wraps", ExtPen(0x10007, 2, 0, kBlue, {4, 2}, 0x40000001)},
        {"short record", CEmfBuilder{}.Record(95, {1, 0, 0, 0, 0, 0x10000, 3, 0, kRed}).Select(1)},
        {"miter limit below 1", CEmfBuilder{}.Record(58, {std::bit_cast<uint32_t>(0.5f)})},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(StateAtRectangle(c.builder).m_pen, before) << c.name;
}

// CREATEMONOBRUSH (93) or CREATEDIBPATTERNBRUSHPT (94) of handle 1 with a packed bitmap, selected.
CEmfBuilder PatternBrush(uint32_t nType, uint32_t nUsage, int32_t nWidth, int32_t nHeight, uint16_t nBitCount,
                         const std::vector<uint32_t>& table, const std::vector<uint32_t>& rows,
                         uint32_t nBitsSize = 0) {
    // Offsets count from the start of the record: 8 bytes of type and size plus six words put the
    // bitmap header at 32. With two table colours the header part takes 40 + 8 = 48 bytes and the
    // pixels start at 80. A nonzero nBitsSize lets the record claim more pixel bytes than it
    // holds.
    const auto nInfoSize = uint32_t(40 + 4 * table.size());
    std::vector<uint32_t> body{1,         nUsage,         32,
                               nInfoSize, 32 + nInfoSize, nBitsSize ? nBitsSize : uint32_t(4 * rows.size())};
    body.insert(body.end(), {40, uint32_t(nWidth), uint32_t(nHeight), 1u | uint32_t(nBitCount) << 16, 0, 0, 0,
                             0, uint32_t(table.size()), 0});
    body.insert(body.end(), table.begin(), table.end());
    body.insert(body.end(), rows.begin(), rows.end());
    CEmfBuilder builder;
    builder.Record(nType, body).Select(1);
    return builder;
}

TEST(EmfPenBrushTest, BrushesReachTheContextAsHatchesAndPatterns) {
    struct CCase {
        std::string name;
        CEmfBuilder builder;
        std::optional<CBrush> expected; // nothing: the record is passed over
    };
    // Two rows of 1-bit pixels stored bottom-up: the bottom row 1 0, the top row 0 1.
    const std::vector<uint32_t> monoRows{0x80, 0x40};
    // One row of 24-bit pixels: red, then blue. Table entries hold blue in their low byte.
    const std::vector<uint32_t> colourRows{0xFFFF0000, 0};
    std::vector<CCase> cases;
    // Kinds 0 to 5 are accepted; 6 is the first beyond them and leaves the default brush in force.
    for (uint32_t nHatch = 0; nHatch < 6; ++nHatch)
        cases.push_back({"hatch " + std::to_string(nHatch),
                         CEmfBuilder{}.Record(39, {1, 2, kRed, nHatch}).Select(1),
                         CBrush::Hatch(nHatch, kRed)});
    cases.push_back({"hatch 6", CEmfBuilder{}.Record(39, {1, 2, kRed, 6}).Select(1), std::nullopt});
    // The expected pattern lists its top row first, so the stored rows 1 0 and 0 1 come out as 0
    // 1, 1 0. It names no colours, and the next case gets the same brush from a table of palette
    // indices.
    cases.push_back({"mono", PatternBrush(93, 0, 2, 2, 1, {0, 0xFFFFFF}, monoRows),
                     CBrush::TwoTone({2, 2, {0, 1, 1, 0}})});
    cases.push_back({"mono with a palette table", PatternBrush(93, 1, 2, 2, 1, {0, 0xFFFFFF}, monoRows),
                     CBrush::TwoTone({2, 2, {0, 1, 1, 0}})});
    // In memory the row reads 00 00 FF, FF 00 00 and two bytes of padding. Each pixel is blue,
    // green, red, hence red and then blue.
    cases.push_back(
        {"colour", PatternBrush(94, 0, 2, 1, 24, {}, colourRows), CBrush::Pattern({2, 1, {kRed, kBlue}})});
    // Table entry 0x0000FF has its blue in the low byte and so becomes kBlue, where blue is the
    // high byte. The row 0x40 starts with the bits 0 1, which pick entry 0 and then entry 1.
    cases.push_back({"indexed colour", PatternBrush(94, 0, 2, 1, 1, {0x0000FF, 0xFF0000}, {0x40}),
                     CBrush::Pattern({2, 1, {kBlue, kRed}})});
    cases.push_back({"palette colours", PatternBrush(94, 1, 2, 1, 24, {}, colourRows), std::nullopt});
    // The record claims 64 bytes of pixels and holds 8. The case after it claims 8 truthfully, but
    // two rows of two 24-bit pixels need 16.
    cases.push_back(
        {"rows past the record", PatternBrush(94, 0, 2, 1, 24, {}, colourRows, 64), std::nullopt});
    cases.push_back({"rows too few", PatternBrush(94, 0, 2, 2, 24, {}, colourRows), std::nullopt});
    for (const CCase& c : cases) {
        const CBrush brush = StateAtRectangle(c.builder).m_brush;
        EXPECT_EQ(brush, c.expected.value_or(CBrush{})) << c.name;
    }
}

// A stock brush may replace only the brush and a stock pen only the pen, so each case checks both
// against the created objects selected first. Index 9 names nothing and must change neither.
TEST(EmfPenBrushTest, StockObjectsReplaceTheExtendedPenAndPatternBrush) {
    struct CCase {
        uint32_t nIndex;
        std::optional<CBrush> brush; // nothing: the pattern stays
        std::optional<CPen> pen;     // nothing: the geometric pen stays
    };
    const CCase cases[] = {
        {0, CBrush::Solid(0xFFFFFF), {}},
        {1, CBrush::Solid(0xC0C0C0), {}},
        {2, CBrush::Solid(0x808080), {}},
        {3, CBrush::Solid(0x404040), {}},
        {4, CBrush::Solid(0), {}},
        {5, CBrush::Null(), {}},
        {6, {}, CPen::Solid(0, 0xFFFFFF)},
        {7, {}, CPen::Solid(0, 0)},
        {8, {}, CPen::Null()},
        {9, {}, {}}, // no stock object
        {18, CBrush{}, {}},
        {19, {}, CPen{}},
    };
    const CBrush pattern = CBrush::Pattern({2, 1, {kRed, kBlue}});
    const CPen geometric = Geometric(CPen::Style::solid, 6, kRed, CPen::Cap::flat, CPen::Join::miter);
    for (const CCase& c : cases) {
        CEmfBuilder builder = PatternBrush(94, 0, 2, 1, 24, {}, {0xFFFF0000, 0});
        builder.Record(95, {2, 0, 0, 0, 0, 0x12200, 3, 0, kRed, 0, 0})
            .Select(2)
            .Select(0x80000000 | c.nIndex);
        const CDcState state = StateAtRectangle(builder);
        EXPECT_EQ(state.m_brush, c.brush.value_or(pattern)) << c.nIndex;
        EXPECT_EQ(state.m_pen, c.pen.value_or(geometric)) << c.nIndex;
    }
}

TEST(EmfPenBrushTest, DeletingTheSelectedPatternBrushKeepsItsPixelsInForce) {
    CEmfBuilder builder = PatternBrush(94, 0, 2, 1, 24, {}, {0xFFFF0000, 0});
    // The first rectangle is drawn when the handle is already gone. The stock null brush selected
    // last is still in force when the picture ends, so the final check shows that playing puts the
    // context's own brush back.
    builder.Delete(1).Record(43, {0, 0, 5, 5}).Select(0x80000004).Record(43, {0, 0, 5, 5}).Select(0x80000005);
    CMetaFileDC picture;
    ASSERT_TRUE(picture.SetBits(builder.Bytes()));
    CRecordingDC dc;
    ASSERT_EQ(picture.Play(dc, kTarget), 0);
    const auto rectangles = dc.CallsOf(Op::rectangle);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0]->m_state.m_brush, CBrush::Pattern({2, 1, {kRed, kBlue}}));
    EXPECT_EQ(rectangles[1]->m_state.m_brush, CBrush::Solid(0)) << "the black stock brush";
    EXPECT_EQ(dc.GetBrush(), CBrush{}) << "the context's own brush is back";
}

TEST(EmfPenBrushTest, BackgroundAndBrushOriginFollowTheirRecordsAndTheSavedStates) {
    struct CCase {
        std::string name;
        CEmfBuilder builder;
        CDeviceContext::BkMode mode;
        uint32_t crBk;
        CDevicePoint origin; // device pixels: twice the reference pixels
    };
    using Mode = CDeviceContext::BkMode;
    // Records 18, 25 and 13 set the background mode, the background colour and the brush origin;
    // 33 saves the state and 34 with -1 restores the latest save. Mode 3 is neither transparent
    // (1) nor opaque (2), so the earlier 1 stays. The top byte of 0x01123456 is no part of the
    // colour and is dropped.
    const CCase cases[] = {
        {"the defaults of a fresh picture", CEmfBuilder{}, Mode::opaque, 0xFFFFFF, {0, 0}},
        {"transparent", CEmfBuilder{}.Record(18, {1}), Mode::transparent, 0xFFFFFF, {0, 0}},
        {"unknown mode", CEmfBuilder{}.Record(18, {1}).Record(18, {3}), Mode::transparent, 0xFFFFFF, {0, 0}},
        {"colour and origin",
         CEmfBuilder{}.Record(25, {0x01123456}).Record(13, {4, 6}),
         Mode::opaque,
         0x123456,
         {8, 12}},
        {"restored",
         CEmfBuilder{}.Record(33, {}).Record(18, {1}).Record(25, {kRed}).Record(13, {4, 6}).Record(34, {-1u}),
         Mode::opaque,
         0xFFFFFF,
         {0, 0}},
    };
    for (const CCase& c : cases) {
        const CDcState state = StateAtRectangle(c.builder);
        EXPECT_EQ(state.m_bkMode, c.mode) << c.name;
        EXPECT_EQ(state.m_crBk, c.crBk) << c.name;
        EXPECT_EQ(state.m_ptBrushOrigin, c.origin) << c.name;
    }
}

TEST(EmfPenBrushTest, OpaqueTextOptionFillsItsRectangleInTheBackgroundColour) {
    // Option 2 asks for the fill; with 0 the rectangle is in the record but nothing may be drawn.
    // The string offset 76 is the record's own length, 8 bytes plus 17 words.
    for (const uint32_t nOptions : {0u, 2u}) {
        CEmfBuilder builder;
        // EXTTEXTOUTW without characters, its rectangle (5, 6)-(70, 80).
        builder.Record(25, {kRed})
            .Record(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0, 76, nOptions, 5, 6, 70, 80, 0});
        CMetaFileDC picture;
        ASSERT_TRUE(picture.SetBits(builder.Bytes()));
        CRecordingDC dc;
        ASSERT_EQ(picture.Play(dc, kTarget), 0);
        const auto polygons = dc.CallsOf(Op::polygon);
        const auto fills = dc.CallsOf(Op::fillPath);
        ASSERT_EQ(polygons.size(), nOptions ? 1u : 0u);
        ASSERT_EQ(fills.size(), polygons.size());
        if (nOptions) {
            // Recorded points stay logical, so they are not doubled here; the doubling sits in the
            // recorded transform.
            EXPECT_EQ(polygons[0]->m_points, (std::vector<CDevicePoint>{{5, 6}, {70, 6}, {70, 80}, {5, 80}}));
            EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(kRed));
        }
    }
}

} // namespace
