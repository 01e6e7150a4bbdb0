/*
 * Tests the passing of image bytes through named POSIX shared memory. A block holds a four-byte
 * count, low byte first, and then the bytes; CSharedImageBlock makes one and removes it with the
 * object. ReadSharedImageBlock takes a name and gives the bytes or nothing, and SharedImageBytes
 * does the same for a block already in memory. CRawBlock plants blocks with chosen contents, so
 * that the reading side can be tried with counts that a sender would not write.
 */
#include "platform/SharedImageBlock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens without O_CREAT, so asking about a name does not bring it into being.
bool BlockExists(const std::string& strName) {
    const int fd = shm_open(strName.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A block of another maker: its bytes as they stand, the count included.
class CRawBlock {
public:
    CRawBlock(std::string strName, const std::vector<uint8_t>& bytes) : m_strName(std::move(strName)) {
        // O_TRUNC empties a block left under this name, so its size ends up exactly that of the
        // bytes, even when there are none.
        const int fd = shm_open(m_strName.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    ~CRawBlock() { shm_unlink(m_strName.c_str()); }

private:
    std::string m_strName;
};

} // namespace

TEST(SharedImageBlock, CarriesTheBytesUntilTheSenderEndsIt) {
    const std::vector<uint8_t> dib = {40, 0, 0, 0, 1, 2, 3};
    // Outlives the inner scope, so that the name can be tried again once its block is gone.
    std::string strName;
    {
        const auto pBlock = CSharedImageBlock::Create(dib);
        ASSERT_TRUE(pBlock);
        strName = pBlock->Name();
        // rfind from position 0 is a prefix test: the name carries the sender's process id, then a
        // number of its own.
        EXPECT_EQ(strName.rfind("/TRACELOOM-" + std::to_string(getpid()) + "-", 0), 0u) << strName;
        EXPECT_TRUE(IsSharedImageBlockName(strName));
        EXPECT_EQ(ReadSharedImageBlock(strName), dib);
        struct stat info {};
        const int fd = shm_open(strName.c_str(), O_RDONLY, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fstat(fd, &info), 0);
        close(fd);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // Four bytes of count and the seven of dib.
        EXPECT_EQ(info.st_size, 4 + 7);
        const auto pSecond = CSharedImageBlock::Create(dib);
        ASSERT_TRUE(pSecond);
        EXPECT_NE(pSecond->Name(), strName) << "one name per exchange";
    }
    EXPECT_FALSE(BlockExists(strName));
    EXPECT_FALSE(ReadSharedImageBlock(strName));
}

TEST(SharedImageBlock, ANameLeftByAnEndedProgramIsPassedOver) {
    std::vector<std::unique_ptr<CRawBlock>> left;
    // The probe tells where the numbering stands, which depends on the blocks this process has
    // already made.
    const auto pProbe = CSharedImageBlock::Create(std::vector<uint8_t>{1});
    ASSERT_TRUE(pProbe);
    // If the probe is "/TRACELOOM-500-7", the stem is "/TRACELOOM-500-" and nNext is 8. Blocks 8,
    // 9 and 10 are planted, so Create has to arrive at 11.
    const std::string strStem = pProbe->Name().substr(0, pProbe->Name().rfind('-') + 1);
    const int nNext = std::stoi(pProbe->Name().substr(strStem.size())) + 1;
    for (int n = nNext; n < nNext + 3; ++n)
        left.push_back(
            std::make_unique<CRawBlock>(strStem + std::to_string(n), std::vector<uint8_t>{0, 0, 0, 0}));
    const auto pBlock = CSharedImageBlock::Create(std::vector<uint8_t>{9});
    ASSERT_TRUE(pBlock);
    EXPECT_EQ(pBlock->Name(), strStem + std::to_string(nNext + 3));
    EXPECT_EQ(ReadSharedImageBlock(pBlock->Name()), std::vector<uint8_t>{9});
}

TEST(SharedImageBlock, OnlyNamesOfTheSendersFormAreOpened) {
    for (const char* pszName : {"/TRACELOOM-12-3", "/TRACELOOM-1-0"})
        EXPECT_TRUE(IsSharedImageBlockName(pszName)) << pszName;
    // These break the form in turn: no leading slash, a part absent or not numeric, text after the
    // second number, a different prefix, and a first number of eleven digits.
    for (const char* pszName : {"TRACELOOM-12-3", "/TRACELOOM Image Data", "/TRACELOOM-12", "/TRACELOOM--3",
                                "/TRACELOOM-12-", "/TRACELOOM-1a-3", "/TRACELOOM-12-3/x", "/TRACELOOM-12-3-4",
                                "/../dev/TRACELOOM-1-2", "/tracer-1-2", "/TRACELOOM-12345678901-1", ""})
        EXPECT_FALSE(IsSharedImageBlockName(pszName)) << pszName;
    // A block of another name is not read even when it exists.
    const CRawBlock other("/TRACELOOMX-1-1", {1, 0, 0, 0, 7});
    EXPECT_FALSE(ReadSharedImageBlock("/TRACELOOMX-1-1"));
}

TEST(SharedImageBlock, ACountLargerThanTheBlockIsRefused) {
    const std::string strName = "/TRACELOOM-" + std::to_string(getpid()) + "-999999";
    struct CCase {
        std::vector<uint8_t> bytes;
        std::optional<std::vector<uint8_t>> expected;
    };
    // An empty image is a valid result and differs from nullopt. The count FD FF FF FF is
    // 4294967293; adding 4 to it in 32 bits would give 1, which would wrongly fit a block of seven
    // bytes.
    const CCase cases[] = {
        {{3, 0, 0, 0, 1, 2, 3}, std::vector<uint8_t>{1, 2, 3}},
        {{2, 0, 0, 0, 1, 2, 3}, std::vector<uint8_t>{1, 2}}, // a block may be larger than its bytes
        {{0, 0, 0, 0}, std::vector<uint8_t>{}},
        {{4, 0, 0, 0, 1, 2, 3}, std::nullopt},
        {{0xFF, 0xFF, 0xFF, 0xFF, 1}, std::nullopt},
        {{0xFD, 0xFF, 0xFF, 0xFF, 1, 2, 3}, std::nullopt}, // size - 4 + n must not wrap
        {{1, 0, 0}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(SharedImageBytes(c.bytes), c.expected) << c.bytes.size();
        const CRawBlock block(strName, c.bytes);
        EXPECT_EQ(ReadSharedImageBlock(strName), c.expected) << c.bytes.size();
    }
}

TEST(SharedImageBlock, FuzzedBlocksGiveTheirBytesOrNothing) {
    // A fixed seed gives the same blocks on each run, so a failure can be repeated.
    std::mt19937 rng(61151);
    int nTaken = 0;
    for (int i = 0; i < 20000; ++i) {
        // Sizes run from 0 to 23, which includes blocks too short to hold the count.
        std::vector<uint8_t> block(rng() % 24);
        for (uint8_t& b : block)
            b = static_cast<uint8_t>(rng());
        // Counts near the block's size, now and then a wild one.
        for (size_t k = 0; k < std::min<size_t>(4, block.size()); ++k)
            block[k] = static_cast<uint8_t>(k == 0 ? rng() % 24 : rng() % 8 == 0 ? rng() : 0);
        const auto bytes = SharedImageBytes(block);
        if (!bytes)
            continue;
        ++nTaken;
        ASSERT_LE(bytes->size() + 4, block.size());
        EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), block.begin() + 4));
    }
    // Shows that some blocks were accepted; otherwise the checks in the loop could have been
    // skipped throughout.
    EXPECT_GT(nTaken, 0);
}
