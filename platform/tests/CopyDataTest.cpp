/*
 * Checks the byte form of a CCopyData record, an id word and a size word followed by the data, and
 * that DecodeCopyData refuses input that is not exactly one whole record within the limit.
 */
#include "platform/CopyData.h"

#include <gtest/gtest.h>

TEST(CopyData, RoundTripsWithItsLittleEndianHeader) {
    const CCopyData record{0x8064, {'a', 0, 'b'}};
    const std::vector<uint8_t> message = EncodeCopyData(record);
    // 0x8064 is stored low byte first as 64 80 00 00, then the size 3; the zero inside the data
    // must not end it.
    EXPECT_EQ(message, (std::vector<uint8_t>{0x64, 0x80, 0, 0, 3, 0, 0, 0, 'a', 0, 'b'}));
    const std::optional<CCopyData> decoded = DecodeCopyData(message);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_nDataId, 0x8064u);
    EXPECT_EQ(decoded->m_data, record.m_data);
}

TEST(CopyData, OnlyOneWholeRecordWithinTheLimitDecodes) {
    std::vector<uint8_t> whole = EncodeCopyData({1, std::vector<uint8_t>(kMaxCopyDataBytes, 'x')});
    EXPECT_TRUE(DecodeCopyData(whole));

    std::vector<uint8_t> tooLong = EncodeCopyData({1, std::vector<uint8_t>(kMaxCopyDataBytes + 1, 'x')});
    std::vector<uint8_t> shortBlock = EncodeCopyData({1, {1, 2, 3}});
    shortBlock.pop_back();
    std::vector<uint8_t> trailing = EncodeCopyData({1, {1, 2, 3}});
    trailing.push_back(0);
    // A size word claiming far more than arrives.
    const std::vector<uint8_t> hugeSize{1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 'x'};
    for (const std::vector<uint8_t>& bad :
         {tooLong, shortBlock, trailing, hugeSize, std::vector<uint8_t>{1, 0, 0}, std::vector<uint8_t>{}})
        EXPECT_FALSE(DecodeCopyData(bad)) << bad.size();
}
