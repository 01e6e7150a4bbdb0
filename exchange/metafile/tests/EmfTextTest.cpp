/*
 * Plays small pictures built in memory into a recording context and compares the recorded text
 * calls with places, strings, advances, clips and fonts worked out by hand. Played is the path the
 * tests share: the builder's bytes go into a picture, the picture into the context, and the
 * recorded text calls come back. The polyline some pictures carry after their text is a probe: it
 * gives the page's own transform in one test and shows in another that playing went on.
 */
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/RecordingDC.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using Op = CRecordedCall::Op;
using Text = CEmfBuilder::CText;

// The builder's frame is 288 logical units wide, so this target gives two device pixels to a unit.
// Text points are expected in logical units, and a mix-up would show: (40, 50) would be recorded
// as (80, 100).
constexpr CDeviceRect kTarget{0, 0, 576, 576};
constexpr uint32_t kSetTextAlign = 22;
constexpr uint32_t kSetMapMode = 17;
// A logical unit is a tenth of a millimetre here and y grows upwards, the reverse of the default
// map mode.
constexpr uint32_t kLoMetric = 2;

// The caller supplies the context because the returned pointers are read after this function ends,
// so it must outlive them. The checks are EXPECTs since an ASSERT needs a void function; after a
// failure the recorded calls are still returned.
std::vector<const CRecordedCall*> Played(const std::vector<uint8_t>& bytes, CRecordingDC& dc) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(bytes));
    EXPECT_EQ(picture.Play(dc, kTarget), 0);
    return dc.CallsOf(Op::textOut);
}

// The recording context's cell: 16 high, 13 above the baseline, 8 a character.
CEmfBuilder WithFont(const CEmfBuilder::CLogFont& font, uint32_t nAlign) {
    // The font is object 1 and is selected before any text record, so callers only append their
    // texts to the returned builder.
    CEmfBuilder builder;
    builder.Font(1, font).Select(1).Record(kSetTextAlign, {nAlign});
    return builder;
}

// The device box of a rectangle, rounded.
CDeviceRect DeviceBox(const CWorldTransform& xform, const CDeviceRect& rect) {
    // Two opposite corners are enough only while the transform neither rotates nor shears. With y
    // running up, the mapped top lies below the mapped bottom, hence the normalizing before boxes
    // are compared.
    double l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    xform.Map(l, t);
    xform.Map(r, b);
    return CDeviceRect{int32_t(std::lround(l)), int32_t(std::lround(t)), int32_t(std::lround(r)),
                       int32_t(std::lround(b))}
        .Normalized();
}

TEST(EmfTextTest, AlignmentsAndEscapementsPutTheCellWhereItBelongs) {
    // Where the top-left of the cell lies from the reference point, on the screen, in logical units,
    // for "abc" (24 along, 16 high, the baseline 13 down).
    struct Case {
        const char* name;
        // Across, 2 is right and 6 is centre; down, 8 is bottom and 24 is the baseline. Zero means
        // left and top.
        uint32_t nAlign;
        // In tenths of a degree, counter-clockwise on the screen.
        int32_t nEscapement;
        double x, y;
    };
    // A run of 24 at 45 degrees covers 16.97 along each axis.
    const double h = 24 / std::sqrt(2.0);
    // For example, right top turned a quarter up runs upwards and ends at the reference point, so
    // it starts 24 below it: (0, 24). Centred on the baseline it starts only 12 below, and the 13
    // from baseline to cell top now point left: (-13, 12).
    const Case cases[] = {
        {"left top", 0, 0, 0, 0},
        {"right bottom", 2 | 8, 0, -24, -16},
        {"centre baseline", 6 | 24, 0, -12, -13},
        {"right top, a quarter up", 2, 900, 0, 24},
        {"centre baseline, a quarter up", 6 | 24, 900, -13, 12},
        {"right bottom, upside down", 2 | 8, 1800, 24, 16},
        {"left baseline, a quarter down", 24, 2700, 13, 0},
        {"right top, an eighth up", 2, 450, -h, h},
    };
    // The offsets are stated on the screen, so the same ones must hold whether the page's y axis
    // runs down or up.
    for (const bool bLoMetric : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bLoMetric ? ", y up" : ""));
            CEmfBuilder builder;
            if (bLoMetric)
                builder.Record(kSetMapMode, {kLoMetric});
            builder.Font(1, {.nHeight = 16, .nEscapement = c.nEscapement, .nOrientation = c.nEscapement})
                .Select(1)
                .Record(kSetTextAlign, {c.nAlign})
                .ExtTextOut({.x = 100, .y = 100, .text = u"abc", .nOptions = 4, .clip = {90, 70, 130, 120}})
                .Poly16(87, {{0, 0}, {1, 1}});
            CRecordingDC dc;
            const auto texts = Played(builder.Bytes(), dc);
            ASSERT_EQ(texts.size(), 1u);
            const CWorldTransform& xform = texts[0]->m_state.m_transform;
            // The clip covers on the screen what the record's rectangle covers under the page's own
            // transform, in force at the polyline.
            ASSERT_EQ(dc.CallsOf(Op::polyline).size(), 1u);
            // The two rectangles need not hold the same numbers, as the text may be played under a
            // transform of its own; only their boxes on the device have to agree.
            EXPECT_EQ(DeviceBox(xform, texts[0]->m_rect),
                      DeviceBox(dc.CallsOf(Op::polyline)[0]->m_state.m_transform, {90, 70, 130, 120}));
            // Upright on the screen whichever way the page's y axis runs.
            EXPECT_GT(xform.m11, 0.0);
            EXPECT_GT(xform.m22, 0.0);
            double rx = 100, ry = 100;
            double qx = texts[0]->m_points[0].x, qy = texts[0]->m_points[0].y;
            xform.Map(rx, ry);
            xform.Map(qx, qy);
            // Both points went through one transform, so its offset cancels and the scaled
            // distance is left. The horizontal scale is used for both axes, which holds because
            // the square target fits the square frame.
            const double dScale = xform.m11;
            // Three quarters of a logical unit leave room for rounding a place such as 16.97 to a
            // whole unit.
            EXPECT_NEAR(qx - rx, c.x * dScale, 0.75 * dScale);
            EXPECT_NEAR(qy - ry, c.y * dScale, 0.75 * dScale);
        }
    }
}

TEST(EmfTextTest, DxArraysPlaceEachCharacter) {
    struct Case {
        const char* name;
        // When false, each unit of the text stands for one byte in the code page of the font's
        // character set.
        bool bWide;
        uint8_t nCharSet;
        std::u16string text;
        uint32_t nOptions;
        // One value per unit of the source text, or two, along and up, when the options hold
        // 0x2000.
        std::vector<int32_t> dx;
        std::string utf8;
        std::vector<CTextAdvance> advances;
    };
    // Advances come out one per character, not per source unit. The surrogate pair has 7 and 8, so
    // its single character advances by 15; the two-byte character has 10 and 0 and gets 10.
    // Without an array, the context's own 8 a character is expected.
    const Case cases[] = {
        {"a value a character", true, 1, u"abc", 0, {10, 20, 30}, "abc", {{10, 0}, {20, 0}, {30, 0}}},
        {"pairs with the rise",
         true,
         1,
         u"abc",
         0x2000,
         {10, 5, 20, -5, 30, 0},
         "abc",
         {{10, 5}, {20, -5}, {30, 0}}},
        {"a surrogate pair sums its two",
         true,
         1,
         u"a\U0001F600b",
         0,
         {10, 7, 8, 30},
         "a\xF0\x9F\x98\x80"
         "b",
         {{10, 0}, {15, 0}, {30, 0}}},
        {"none: the font's own",
         true,
         1,
         u"\u00e9t\u00e9",
         0,
         {},
         "\xC3\xA9t\xC3\xA9",
         {{8, 0}, {8, 0}, {8, 0}}},
        {"western code page",
         false,
         0,
         u"\x80"
         "a",
         0,
         {12, 9},
         "\xE2\x82\xAC"
         "a",
         {{12, 0}, {9, 0}}},
        {"double-byte code page",
         false,
         128,
         u"\x82\xA0"
         "a",
         0,
         {10, 0, 5},
         "\xE3\x81\x82"
         "a",
         {{10, 0}, {5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alignment 0 puts the cell's top-left on the reference point, so the recorded place must
        // be the record's own.
        CEmfBuilder builder = WithFont({.nHeight = 16, .nCharSet = c.nCharSet}, 0);
        builder.ExtTextOut({.x = 40, .y = 50, .text = c.text, .nOptions = c.nOptions, .dx = c.dx}, c.bWide);
        CRecordingDC dc;
        const auto texts = Played(builder.Bytes(), dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->m_strText, c.utf8);
        EXPECT_EQ(texts[0]->m_advances, c.advances);
        EXPECT_EQ(texts[0]->m_points[0], (CDevicePoint{40, 50}));
    }

    // Aligned right, the text ends where the advances end, up and along.
    CEmfBuilder builder = WithFont({.nHeight = 16}, 2 | 24);
    // The advances add up to 60 along and 10 up. Ending at x 100 means starting at 40; the start
    // lies 10 below the end, and the cell's top 13 above the baseline, so y is 100 + 10 - 13 = 97.
    builder.ExtTextOut({.x = 100, .y = 100, .text = u"abc", .nOptions = 0x2000, .dx = {10, 5, 20, 5, 30, 0}});
    CRecordingDC dc;
    const auto texts = Played(builder.Bytes(), dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->m_points[0], (CDevicePoint{100 - 60, 100 - 13 + 10}));
}

TEST(EmfTextTest, UpdateCpWritesAtThePositionAndMovesIt) {
    // Two texts of "abc" (24 along) after a move to (50, 60); the records' own points are elsewhere.
    struct Case {
        const char* name;
        uint32_t nAlign;
        int32_t nEscapement;
        CDevicePoint first;
        CDevicePoint second;
    };
    // Alignment bit 1 takes the place from the current position. Aligned right, the first text
    // spans 26 to 50 and leaves the position at 26, so the second starts at 2. On the baseline the
    // position keeps y 60 while the cell's top is recorded at 47 both times.
    const Case cases[] = {
        {"left moves right", 1, 0, {50, 60}, {74, 60}},
        {"right moves left", 1 | 2, 0, {26, 60}, {2, 60}},
        {"centre stays", 1 | 6, 0, {38, 60}, {38, 60}},
        {"on the baseline", 1 | 24, 0, {50, 47}, {74, 47}},
        {"turned a quarter, up", 1, 900, {50, 60}, {50, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEmfBuilder builder = WithFont({.nHeight = 16, .nEscapement = c.nEscapement}, c.nAlign);
        // Record 27 moves the current position. The texts' own point, (500, 500), is far off so
        // that using it by mistake would fail the check.
        builder.Pair(27, 50, 60)
            .ExtTextOut({.x = 500, .y = 500, .text = u"abc"})
            .ExtTextOut({.x = 500, .y = 500, .text = u"abc"});
        CRecordingDC dc;
        const auto texts = Played(builder.Bytes(), dc);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0]->m_points[0], c.first);
        EXPECT_EQ(texts[1]->m_points[0], c.second);
    }
}

// Copies out what two ways of playing must share, as values that compare whole. The rectangle
// counts only for clipped text; otherwise an empty one stands in, so that an unused rectangle
// cannot make equal texts differ.
std::vector<std::tuple<CDevicePoint, std::string, std::vector<CTextAdvance>, bool, CDeviceRect>>
TextsOf(const std::vector<const CRecordedCall*>& calls) {
    std::vector<std::tuple<CDevicePoint, std::string, std::vector<CTextAdvance>, bool, CDeviceRect>> out;
    for (const CRecordedCall* pCall : calls)
        out.emplace_back(pCall->m_points[0], pCall->m_strText, pCall->m_advances, pCall->m_bClipped,
                         pCall->m_bClipped ? pCall->m_rect : CDeviceRect{});
    return out;
}

TEST(EmfTextTest, PolyTextOutPlaysAsItsExtTextOuts) {
    // The entries differ in what they carry: no advances, a clip with plain advances, and advances
    // in pairs. Centring makes the start of each text depend on its advances, so these are
    // compared through the position as well.
    const std::vector<Text> entries = {
        {.x = 10, .y = 20, .text = u"ab"},
        {.x = 30, .y = 40, .text = u"cde", .nOptions = 4, .clip = {1, 2, 50, 60}, .dx = {5, 6, 7}},
        {.x = 70, .y = 80, .text = u"f", .nOptions = 0x2000, .dx = {9, 1}},
    };
    for (const bool bWide : {true, false}) {
        SCOPED_TRACE(bWide ? "wide" : "single-byte");
        CEmfBuilder poly = WithFont({.nHeight = 16, .nEscapement = 300}, 6 | 24);
        poly.PolyTextOut(entries, bWide);
        CEmfBuilder single = WithFont({.nHeight = 16, .nEscapement = 300}, 6 | 24);
        for (const Text& entry : entries)
            single.ExtTextOut(entry, bWide);
        // Each picture gets its own context, so that the texts of one are not counted among those
        // of the other.
        CRecordingDC polyDC;
        CRecordingDC singleDC;
        const auto fromPoly = TextsOf(Played(poly.Bytes(), polyDC));
        const auto fromSingles = TextsOf(Played(single.Bytes(), singleDC));
        // Keeps the comparison from passing on two empty lists.
        ASSERT_EQ(fromSingles.size(), 3u);
        EXPECT_EQ(fromPoly, fromSingles);
    }
}

// Overwrites four bytes in the host's byte order, which must be little-endian as the format is.
// The offset has to leave room for all four, as the index is not checked.
void PutU32(std::vector<uint8_t>& bytes, size_t nAt, uint32_t v) {
    std::memcpy(&bytes[nAt], &v, sizeof v);
}

TEST(EmfTextTest, DamagedTextsArePassedOverAndPlayingGoesOn) {
    // The first record after the 88-byte header; its text entry from byte 36, the POLYTEXTOUT's
    // entries from byte 40, 40 bytes each.
    constexpr size_t kRecord = 88;
    // Within the entry the character count is at byte 8, the string's offset at 12 and the
    // advances' offset at 36; both offsets count from the start of the record.
    constexpr size_t kEntry = kRecord + 36;
    const Text good{.x = 10, .y = 20, .text = u"abcd", .dx = {1, 2, 3, 4}};
    // With 0x2000 the four characters would need eight advance values, but only four are written.
    auto single = [&](uint32_t nOptions = 0) {
        Text text = good;
        text.nOptions = nOptions;
        return CEmfBuilder{}.ExtTextOut(text).Poly16(87, {{0, 0}, {5, 5}}).Bytes();
    };
    auto poly = [&] {
        return CEmfBuilder{}.PolyTextOut({good, good, good}).Poly16(87, {{0, 0}, {5, 5}}).Bytes();
    };
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        size_t nTexts;
    };
    const Case cases[] = {
        {"sound", [&] { return single(); }, 1},
        {"characters past the record",
         [&] {
             auto b = single();
             PutU32(b, kEntry + 8, 200);
             return b;
         },
         0},
        {"string offset past the record",
         [&] {
             auto b = single();
             PutU32(b, kEntry + 12, 0xFFFFFFF0u);
             return b;
         },
         0},
        {"advances past the record",
         [&] {
             auto b = single();
             // Adding the 16 bytes of four advances to this offset gives exactly zero in 32 bits,
             // so a check on the wrapped sum would let it through.
             PutU32(b, kEntry + 36, 0xFFFFFFF0u);
             return b;
         },
         0},
        {"advances running out of the record",
         [&] {
             auto b = single();
             // This offset alone is plausible, but four advances of 4 bytes from 88 need bytes up
             // to 104, so the end has to be checked too.
             PutU32(b, kEntry + 36, 88);
             return b;
         },
         0},
        {"pairs that do not fit", [&] { return single(0x2000); }, 0},
        {"glyph indices", [&] { return single(0x10); }, 0},
        {"too short for its entry",
         [&] {
             // Nine values after the 8 bytes of type and size make a record of 44 bytes, while an
             // entry from byte 36 needs 76.
             return CEmfBuilder{}
                 .Record(84, {0, 0, 0, 0, 1, 0, 0, 1, 2})
                 .Poly16(87, {{0, 0}, {5, 5}})
                 .Bytes();
         },
         0},
        {"sound poly", poly, 3},
        {"more entries than the record holds",
         [&] {
             auto b = poly();
             // Six entries of 40 bytes from byte 40 would run to 280. The count spoils the whole
             // record, so even its three sound texts are not played.
             PutU32(b, kRecord + 36, 6);
             return b;
         },
         0},
        {"one entry damaged",
         [&] {
             auto b = poly();
             // The character count of the second entry; the texts before and after it still play.
             PutU32(b, kRecord + 40 + 40 + 8, 1000);
             return b;
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingDC dc;
        // Played also expects the picture to be accepted and to return 0, so a damaged text must
        // not turn into an error.
        EXPECT_EQ(Played(c.make(), dc).size(), c.nTexts);
        EXPECT_EQ(dc.CallsOf(Op::polyline).size(), 1u);
    }
}

TEST(EmfTextTest, TheWholeLogFontReachesTheContext) {
    const CEmfBuilder::CLogFont logFont{.nHeight = -20,
                                        .nWidth = 7,
                                        .nEscapement = 300,
                                        .nOrientation = 1200,
                                        .nWeight = 0,
                                        .bItalic = 1,
                                        .bUnderline = 1,
                                        .bStrikeOut = 1,
                                        .nCharSet = 238,
                                        .nPitchAndFamily = 0x12,
                                        .face = u"Nimbus Roman"};
    // A weight of 0 leaves the choice open and is expected to arrive as the normal 400.
    CDcFont expected{-20, 300, 400, "Nimbus Roman"};
    expected.m_nWidth = 7;
    // The characters' turn is kept relative to the line's: 1200 - 300 = 900 tenths of a degree.
    expected.m_nCharTurn = 900;
    expected.m_bItalic = expected.m_bUnderline = expected.m_bStrikeOut = true;
    expected.m_nCharSet = 238;
    expected.m_nPitchAndFamily = 0x12;
    CDcFont compatible = expected;
    compatible.m_nCharTurn = 0;

    // The characters turn on their own only in the advanced graphics mode.
    for (const uint32_t nGraphicsMode : {1u, 2u}) {
        SCOPED_TRACE(nGraphicsMode);
        CEmfBuilder builder = WithFont(logFont, 0);
        builder.Record(24, {0x00FF00})
            .ExtTextOut({.x = 1, .y = 2, .text = u"ab", .nOptions = 4}, true, nGraphicsMode);
        CRecordingDC dc;
        const auto texts = Played(builder.Bytes(), dc);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->m_state.m_font, nGraphicsMode == 2 ? expected : compatible);
        EXPECT_EQ(texts[0]->m_state.m_crText, 0x00FF00u);
        EXPECT_TRUE(texts[0]->m_bClipped);
        // The text names no rectangle of its own, so this is the one the builder's text has by
        // default.
        EXPECT_EQ(texts[0]->m_rect, (CDeviceRect{5, 6, 70, 80}));
        const auto fonts = dc.CallsOf(Op::setFont);
        ASSERT_FALSE(fonts.empty());
        // In mode 1 the font without the turn serves the text alone; the selected font must be
        // back in force afterwards, or later records would draw with the wrong one.
        EXPECT_EQ(fonts.back()->m_state.m_font, expected) << "the font in force after the text";
    }
}

} // namespace
