// Bands, alpha blends and the stretch mode reaching the recording context.

#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/BlitRecords.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "platform/RecordingDC.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using namespace blit_records;
using Op = CRecordedCall::Op;

// The builder's frame is 288 reference pixels square: played 1:1.
constexpr CDeviceRect kTarget{0, 0, 288, 288};

// The calls are copied out because the recording context they are read from ends with this
// function. The checks are EXPECTs since ASSERT needs a function returning void, so after a failed
// load or play the caller still gets whatever was recorded.
std::vector<CRecordedCall> Played(const CEmfBuilder& builder, Op op) {
    CMetaFileDC picture;
    EXPECT_TRUE(picture.SetBits(builder.Bytes()));
    CRecordingDC dc;
    EXPECT_EQ(picture.Play(dc, kTarget), 0);
    std::vector<CRecordedCall> calls;
    for (const CRecordedCall* pCall : dc.CallsOf(op))
        calls.push_back(*pCall);
    return calls;
}

// Traced for the band cut by the source: rows 1 and 2 are asked for, rows 2 and 3 are stored, so
// only row 2 is drawn. It is the upper of the two asked for, hence y 10 to 11, and the lower of
// the two stored, hence 1 to 2 in the source.
TEST(EmfBlitTest, BandsLandWhereTheirRowsBelong) {
    // A bitmap one pixel wide and four high set at (5, 10); each stored row holds its number in the
    // whole bitmap (bottom row 0 when bottom-up).
    struct Case {
        const char* pszName;
        int32_t nHeight;
        int32_t ySrc, cySrc;
        uint32_t nStartScan, nScans;
        // Kept apart from nScans so that a record can carry fewer or more rows than it announces.
        uint32_t nRowsGiven;
        std::optional<CDeviceRect> rcDest; // nothing: no blit
        CDeviceRect rcSource;
    };
    const std::vector<Case> cases = {
        {"whole", 4, 0, 4, 0, 4, 4, CDeviceRect{5, 10, 6, 14}, {0, 0, 1, 4}},
        {"lower band", 4, 0, 4, 0, 2, 2, CDeviceRect{5, 12, 6, 14}, {0, 0, 1, 2}},
        {"upper band", 4, 0, 4, 2, 2, 2, CDeviceRect{5, 10, 6, 12}, {0, 0, 1, 2}},
        {"band cut by the source", 4, 1, 2, 2, 2, 2, CDeviceRect{5, 10, 6, 11}, {0, 1, 1, 2}},
        {"band past the bitmap's top", 4, 0, 4, 3, 2, 2, CDeviceRect{5, 10, 6, 11}, {0, 1, 1, 2}},
        {"top-down lower band", -4, 0, 4, 2, 2, 2, CDeviceRect{5, 12, 6, 14}, {0, 0, 1, 2}},
        {"band outside the source", 4, 0, 2, 2, 2, 2, std::nullopt, {}},
        {"fewer rows than scans", 4, 0, 4, 0, 3, 2, std::nullopt, {}},
        {"no scans", 4, 0, 4, 0, 0, 2, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Words rows;
        // A row of one 8-bit pixel pads to four bytes, so one word is one row.
        for (uint32_t k = 0; k < c.nRowsGiven; ++k)
            rows.push_back(c.nStartScan + k);
        CEmfBuilder builder;
        builder.Record(80, SetDiBits(5, 10, {0, c.ySrc, 1, c.cySrc}, c.nStartScan, c.nScans,
                                     InfoHeader(1, c.nHeight, 8, {0, 1, 2, 3, 4, 5}), rows));
        const auto blits = Played(builder, Op::stretchBitmap);
        // Guards the indexing below; a failure ends the whole test, so the cases after it do not
        // run.
        ASSERT_EQ(blits.size(), c.rcDest ? 1u : 0u);
        if (!c.rcDest)
            continue;
        EXPECT_TRUE(blits[0].m_bResult);
        EXPECT_EQ(blits[0].m_rect, *c.rcDest);
        EXPECT_EQ(blits[0].m_rcSource, c.rcSource);
        // The band arrives as a bitmap of its own, as high as its scan count even when a row lies
        // past the whole bitmap's top. The height stays positive for top-down rows too; their
        // order is told by the flag.
        EXPECT_EQ(blits[0].m_nBitmapHeight, int32_t(c.nScans));
        EXPECT_EQ(blits[0].m_bBottomUp, c.nHeight > 0);
    }
}

TEST(EmfBlitTest, AlphaBlendsPassTheirBlendFunction) {
    struct Case {
        const char* pszName;
        uint32_t nBlend;
        uint16_t nBitCount;
        bool bBitmap;
        bool bCalled, bResult;
    };
    // Own alpha asked of a 24-bit bitmap gets as far as the context and fails there, while another
    // operation or a missing bitmap ends before any call.
    const std::vector<Case> cases = {
        {"constant and own alpha", Blend(0x80, true), 32, true, true, true},
        {"constant alpha only", Blend(0xFF, false), 24, true, true, true},
        {"own alpha of a 24-bit bitmap", Blend(0xFF, true), 24, true, true, false},
        {"other blend operation", Blend(0xFF, false, 1), 32, true, false, false},
        {"no bitmap", Blend(0xFF, false), 32, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CEmfBuilder builder;
        builder
            .Record(21, {3}) // SETSTRETCHBLTMODE: passed over, the nearest pixel stays
            .Record(114, StretchBlt({5, 6, 10, 20}, c.nBlend, {0, 0, 1, 1},
                                    c.bBitmap ? InfoHeader(1, 1, c.nBitCount) : Words{}, {0x80102030}));
        const auto blends = Played(builder, Op::alphaBlendBitmap);
        ASSERT_EQ(blends.size(), c.bCalled ? 1u : 0u);
        if (!c.bCalled)
            continue;
        EXPECT_EQ(blends[0].m_bResult, c.bResult);
        EXPECT_EQ(blends[0].m_rect, (CDeviceRect{5, 6, 15, 26}));
        EXPECT_EQ(blends[0].m_rcSource, (CDeviceRect{0, 0, 1, 1}));
        // The blend word holds the constant alpha in bits 16 to 23 and the alpha format in its top
        // byte.
        EXPECT_EQ(blends[0].m_nConstantAlpha, uint8_t(c.nBlend >> 16));
        EXPECT_EQ(blends[0].m_bPerPixelAlpha, (c.nBlend >> 24) != 0);
        if (c.bResult) {
            EXPECT_EQ(blends[0].m_bitmapFormat,
                      c.nBitCount == 32 ? CDeviceBitmap::Format::bgrx32 : CDeviceBitmap::Format::bgr24);
            // The word 0x80102030 is stored low byte first, so its blue, 0x30, leads. A one-pixel
            // 24-bit row also fills four bytes, which lets both depths share the word.
            EXPECT_EQ(blends[0].m_bitmapBytes[0], 0x30);
        }
    }
}

} // namespace
