// Damaged and random input never takes a decoder or the header reader outside its buffers; only the
// result codes are looked at (the sanitizers judge the rest).

#include "raster/DibInfo.h"
#include "raster/LittleEndian.h"
#include "raster/tests/BandBytes.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

struct FuzzKind {
    uint32_t nKind;
    int32_t nWidth;
    int32_t nRowBytes;
};

// Decodes into a block of exactly the band's size, so that any overrun is caught.
size_t DecodeExact(uint32_t nKind, const Bytes& stream, int32_t nRows, int32_t nWidth, int32_t nRowBytes) {
    Bytes src(stream); // a heap block of its exact length
    Bytes dst(size_t(nRows) * size_t(nRowBytes));
    return CreateBandCodec(nKind)->Decode(dst.data(), src.data(), nRows, nWidth, nRowBytes, src.size());
}

} // namespace

TEST(CodecFuzz, MutatedAndRandomStreamsStayInsideTheirBuffers) {
    const FuzzKind kinds[] = {{1, 61, 8}, {2, 30, 32}, {3, 30, 32}, {4, 10, 32}};
    const int32_t nRows = 9;
    std::mt19937 rng(4242);
    for (const FuzzKind& kind : kinds) {
        SCOPED_TRACE(kind.nKind);
        // Line art with noise: every code of the codec appears in the stream.
        Bytes band = RandomBytes(size_t(nRows) * size_t(kind.nRowBytes), kind.nKind);
        for (size_t i = 0; i < band.size(); i += 3)
            band[i] = band[i] & 1 ? 0x00 : 0xFF;
        std::copy(band.begin(), band.begin() + kind.nRowBytes, band.begin() + kind.nRowBytes);
        const Bytes valid = EncodeBlock(kind.nKind, band, nRows, kind.nWidth, kind.nRowBytes);
        ASSERT_FALSE(valid.empty());
        ASSERT_NE(DecodeExact(kind.nKind, valid, nRows, kind.nWidth, kind.nRowBytes), 0u);
        size_t nRefused = 0;
        for (int i = 0; i < 400; ++i) {
            Bytes mutated = valid;
            const int nChanges = 1 + int(rng() % 4);
            for (int k = 0; k < nChanges; ++k)
                mutated[rng() % mutated.size()] = uint8_t(rng());
            if (i % 5 == 0)
                mutated.resize(rng() % mutated.size());
            if (i % 7 == 0)
                mutated = RandomBytes(1 + rng() % 300, uint32_t(rng()));
            nRefused += DecodeExact(kind.nKind, mutated, nRows, kind.nWidth, kind.nRowBytes) == 0;
        }
        EXPECT_GT(nRefused, 0u);
    }
}

TEST(CodecFuzz, HeadersFromOutsideStayInsideTheirBlock) {
    std::mt19937 rng(777);
    const uint32_t sizes[] = {12, 40, 52, 56, 108, 124};
    size_t nTaken = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes block = RandomBytes(rng() % 1200, uint32_t(rng()));
        if (block.size() >= 16 && i % 2 == 0) {
            PutLe32(block.data(), sizes[rng() % 6]);
            PutLe16(&block[10], 1u << (rng() % 4)); // bit counts of core headers
            PutLe16(&block[14], 1u << (rng() % 4)); // and of info headers
        }
        CDibInfo info;
        if (info.SetFromHeader(block.data(), block.size())) {
            ++nTaken;
            EXPECT_LE(info.ColourCount(), 256);
            EXPECT_EQ(info.BlockSize(), CDibInfo::kHeaderSize + info.TableSize());
        }
    }
    EXPECT_GT(nTaken, 0u);
}
