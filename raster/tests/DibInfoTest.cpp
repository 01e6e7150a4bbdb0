/*
 * Builds header blocks byte by byte and checks how CDibInfo loads, orders, inverts and copies
 * them. InfoHeader writes a header with its colour table, SetFromHeader or Init loads it, and the
 * tests then read back the stored block and the orders derived from its colours. A 12-byte source
 * header is stored as a 40-byte one. Refused input returns 0: a failed Init keeps the earlier
 * contents, and a fresh object whose load fails has no colours.
 */
#include "raster/DibInfo.h"

#include "raster/LittleEndian.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

// An info header of the given size, followed by 4-byte entries of 0x00RRGGBB colours.
Bytes InfoHeader(uint32_t nSize, int nBitCount, uint32_t nColoursUsed, const std::vector<uint32_t>& colours) {
    // nSize must be at least 36, because the number of colours is written at bytes 32 to 35.
    Bytes block(nSize, 0);
    PutLe32(&block[0], nSize);
    PutLe32(&block[4], 10);
    PutLe32(&block[8], 20);
    PutLe16(&block[12], 1);
    PutLe16(&block[14], uint32_t(nBitCount));
    PutLe32(&block[32], nColoursUsed);
    for (uint32_t c : colours) {
        block.insert(block.end(), 4, 0);
        PutLe32(&block[block.size() - 4], c | 0xAB000000); // byte 3 is dropped on the way in
    }
    return block;
}

// The channel sums are 765, 0, 384 and 255, which give the brightness orders expected below.
const std::vector<uint32_t> kFourColours = {0xFFFFFF, 0x000000, 0x808080, 0xFF0000};

} // namespace

TEST(DibInfo, InitSetsUpTheHeaderAndRefusesWhatItCannotHold) {
    CDibInfo info;
    ASSERT_EQ(info.Init(10, 10, nullptr, 24, 0), 1);
    EXPECT_EQ(info.BlockSize(), 40u);
    EXPECT_EQ(info.ColourCount(), 0);
    EXPECT_TRUE(info.BrightnessOrder().empty());
    EXPECT_EQ(GetLe32(info.Header()), 40u);
    EXPECT_EQ(info.BitCount(), 24);

    // 8 bits need a palette and none is passed. The next call has one but asks for 7 bits.
    EXPECT_EQ(info.Init(3, 4, nullptr, 8, 0), 0);
    const Bytes palette = {1, 2, 3, 99, 4, 5, 6, 99};
    EXPECT_EQ(info.Init(3, 4, palette.data(), 7, 0), 0);
    EXPECT_EQ(info.Width(), 10); // left as it was

    ASSERT_EQ(info.Init(3, 4, palette.data(), 1, 0), 1);
    // 40 header bytes and two entries of 4 bytes.
    EXPECT_EQ(info.BlockSize(), 48u);
    EXPECT_EQ(Bytes(info.ColourTable(), info.ColourTable() + 8), Bytes({1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(DibInfo, OrdersThePaletteByBrightness) {
    const Bytes header = InfoHeader(40, 8, 4, kFourColours);
    CDibInfo info;
    ASSERT_EQ(info.SetFromHeader(header.data(), header.size()), 1);
    ASSERT_EQ(info.ColourCount(), 4);
    EXPECT_EQ(info.BrightnessOrder(), std::vector<int>({1, 3, 2, 0})); // red's sum is below grey's
    EXPECT_EQ(info.SortedIndex(0), 1);
    // White has rank 3 among ranks 0 to 3, which is 0 when counted from the bright end.
    EXPECT_EQ(info.ReversedRank(0), 0);
    EXPECT_EQ(info.Colour(3), 0xFF0000u);

    const auto pInverted = info.CloneInverted();
    // Inverting turns the sums into 0, 765, 381 and 510, so the order is the exact reverse of the
    // one above.
    EXPECT_EQ(pInverted->BrightnessOrder(), std::vector<int>({0, 2, 3, 1}));
    // Rank undoes order: the entry at place i must have rank i.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pInverted->BrightnessRank()[size_t(pInverted->BrightnessOrder()[size_t(i)])], i);
    EXPECT_EQ(pInverted->Colour(0), 0x000000u);
    EXPECT_EQ(pInverted->Colour(3), 0x00FFFFu);
    EXPECT_EQ(info.InvertedColours(), std::vector<uint32_t>({0x000000, 0xFFFFFF, 0x7F7F7F, 0x00FFFF}));

    const auto pClone = info.Clone();
    EXPECT_EQ(Bytes(pClone->Header(), pClone->Header() + pClone->BlockSize()),
              Bytes(info.Header(), info.Header() + info.BlockSize()));
}

TEST(DibInfo, EqualSumsGoByTheirValue) {
    const Bytes header = InfoHeader(40, 8, 3, {0x000080, 0x800000, 0x008000});
    CDibInfo info;
    ASSERT_EQ(info.SetFromHeader(header.data(), header.size()), 1);
    // The three sums are 128, so the values 0x80, 0x8000 and 0x800000 decide.
    EXPECT_EQ(info.BrightnessOrder(), std::vector<int>({0, 2, 1}));
}

TEST(DibInfo, ReadsCoreHeadersWithTheirThreeByteEntries) {
    Bytes core(12, 0);
    PutLe32(&core[0], 12);
    PutLe16(&core[4], 7);
    PutLe16(&core[6], 5);
    PutLe16(&core[8], 1);
    PutLe16(&core[10], 4);
    // A core header has no field for the number of colours, so 4 bits call for a full table of 16
    // entries.
    for (int i = 0; i < 16; ++i)
        core.insert(core.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
    CDibInfo info;
    ASSERT_EQ(info.SetFromHeader(core.data(), core.size()), 1);
    EXPECT_EQ(info.ColourCount(), 16);
    EXPECT_EQ(info.ColoursUsed(), 16u);
    EXPECT_EQ(info.Width(), 7);
    EXPECT_EQ(info.Height(), 5);
    EXPECT_EQ(info.Compression(), 0u);
    EXPECT_EQ(GetLe32(info.Header()), 40u);
    EXPECT_EQ(info.Colour(15), uint32_t(45 << 16 | 30 << 8 | 15));
    EXPECT_EQ(info.ColourTable()[15 * 4 + 3], 0);
}

TEST(DibInfo, TakesOnlyHeadersWhoseTableLiesInsideTheBlock) {
    // A colour count of 0 stands for the full table, which is two entries or 8 bytes at 1 bit.
    const auto withSize = [](uint32_t nSize) { return InfoHeader(nSize, 1, 0, {0x111111, 0x222222}); };
    // The header claims 300 colours, but 8 bits can address 256, and that is the number of entries
    // supplied.
    Bytes used300 = InfoHeader(40, 8, 300, std::vector<uint32_t>(256, 0x010203));
    Bytes used5 = InfoHeader(40, 1, 5, {1, 2});
    Bytes cut = InfoHeader(40, 8, 4, kFourColours);
    // The header and four entries need 56 bytes; 55 remain.
    cut.resize(cut.size() - 1);
    Bytes coreCut(12, 0);
    PutLe32(&coreCut[0], 12);
    PutLe16(&coreCut[10], 1);
    // Two entries of 3 bytes need 6, one more than is left here.
    coreCut.resize(12 + 5);
    const struct {
        std::string strName;
        Bytes block;
        // The length passed on can be smaller than the block, as with 100 of 116 bytes for the
        // header of size 108.
        size_t nLength;
        int nResult;
        int nColours;
    } cases[] = {
        {"size 40", withSize(40), 48, 1, 2},
        {"size 52", withSize(52), 60, 1, 2},
        {"size 56", withSize(56), 64, 1, 2},
        {"size 108", withSize(108), 116, 1, 2},
        {"size 124", withSize(124), 124 + 8, 1, 2},
        {"size 64", withSize(64), 72, 0, 0},
        {"size 0", withSize(40), 0, 0, 0},
        {"header longer than the block", withSize(108), 100, 0, 0},
        {"table past the block", cut, cut.size(), 0, 0},
        {"core table past the block", coreCut, coreCut.size(), 0, 0},
        {"300 colours used of 8 bits", used300, used300.size(), 1, 256},
        {"5 colours used of 1 bit", used5, used5.size(), 1, 2},
        {"24 bits, no table", InfoHeader(40, 24, 0, {}), 40, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strName);
        CDibInfo info;
        EXPECT_EQ(info.SetFromHeader(c.block.data(), c.nLength), c.nResult);
        EXPECT_EQ(info.ColourCount(), c.nColours);
        // Without colours the index below would be -1. InfoHeader put 0xAB in that byte, so a 0
        // there shows it was cleared.
        if (c.nColours) {
            EXPECT_EQ(info.ColourTable()[4 * c.nColours - 1], 0); // byte 3 of the last entry
        }
    }
}

TEST(DibInfo, CopyHeaderDescribesRowsOfAnotherSize) {
    const Bytes header = InfoHeader(40, 8, 4, kFourColours);
    CDibInfo info;
    ASSERT_EQ(info.SetFromHeader(header.data(), header.size()), 1);
    Bytes copy(info.BlockSize(), 0xEE);
    // The target must have room for BlockSize() bytes, here 56, since the colour table is copied
    // along with the changed header.
    ASSERT_EQ(info.CopyHeader(copy.data(), 512, -30, 1, 777), 1);
    EXPECT_EQ(GetLe32(&copy[4]), 512u);
    // The height is read back as signed because a negative one, which marks rows stored from the
    // top down, has to keep its sign.
    EXPECT_EQ(int32_t(GetLe32(&copy[8])), -30);
    EXPECT_EQ(GetLe32(&copy[16]), 1u);
    EXPECT_EQ(GetLe32(&copy[20]), 777u);
    EXPECT_EQ(Bytes(copy.begin() + 40, copy.end()), Bytes(info.ColourTable(), info.ColourTable() + 16));
}
