#include "filters/bilevel/CcittEncoder.h"

#include "filters/testing/FilterTestFiles.h"

#include <gtest/gtest.h>

namespace {

// A row whose bytes could not be written is coded again after UndoRow exactly as if it came first.
TEST(CcittEncoder, UndoneRowCodesAgainAsBefore) {
    const Bytes rows[] = {{0xF0, 0x0F}, {0xFF, 0x00}, {0x3C, 0xC3}};
    for (const CcittCoding coding : {CcittCoding::t6, CcittCoding::t4, CcittCoding::modifiedHuffman}) {
        CCcittEncoder straight(coding, 16);
        Bytes expected;
        for (const Bytes& row : rows) {
            straight.EncodeRow(row.data(), expected);
        }
        straight.Finish(expected);

        CCcittEncoder retried(coding, 16);
        Bytes coded;
        retried.EncodeRow(rows[0].data(), coded);
        Bytes lost;
        retried.EncodeRow(rows[1].data(), lost);
        retried.UndoRow(); // the write of the second row failed
        retried.EncodeRow(rows[1].data(), coded);
        retried.EncodeRow(rows[2].data(), coded);
        retried.Finish(coded);
        EXPECT_EQ(coded, expected);
    }
}

TEST(CcittEncoder, PageEndsAreTheStandardCodes) {
    const Bytes white(2, 0x00);
    CCcittEncoder t6(CcittCoding::t6, 16);
    Bytes coded;
    t6.EncodeRow(white.data(), coded);
    t6.Finish(coded);
    // V0 for an all-white row below a white one, then EOFB (two EOLs), padded with zero bits.
    EXPECT_EQ(coded, (Bytes{0x80, 0x08, 0x00, 0x80}));
}

} // namespace
