/*
 * Checks how a file path is packed into a data record for handing over and how it is read back,
 * including records that must be refused.
 */
#include "app/FileHandOver.h"

#include <gtest/gtest.h>

TEST(FileHandOver, ThePathTravelsZeroTerminatedInA260ByteBlock) {
    const std::optional<CCopyData> record = MakeFileHandOver("/home/user/a.ZVD");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_nDataId, 0x8064u);
    EXPECT_EQ(record->m_data.size(), 260u);
    EXPECT_EQ(FileFromHandOver(*record), "/home/user/a.ZVD");

    // 259 characters and the closing zero fill the block exactly; one character more is refused.
    const std::string longest(259, 'a');
    EXPECT_EQ(FileFromHandOver(*MakeFileHandOver(longest)), longest);
    EXPECT_FALSE(MakeFileHandOver(std::string(260, 'a')));
}

TEST(FileHandOver, TheReceiverNeverReadsPastTheBlock) {
    EXPECT_FALSE(FileFromHandOver({0x8064, std::vector<uint8_t>(260, 'a')}));
    EXPECT_FALSE(FileFromHandOver({0x8064, {}}));
    EXPECT_FALSE(FileFromHandOver({0x8065, {'a', 0}}));
    EXPECT_EQ(FileFromHandOver({0x8064, {'a', 0, 'b'}}), "a");
}
