// Mutated, truncated and hand-made files through the three decoders: only the library's codes
// come back, a failure hands out nothing, and the sanitizers watch for anything else.

#include "filters/vexload/VexLoad.h"
#include "filters/vexload/tests/GifWriter.h"
#include "filters/vexload/tests/HandTiff.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

const std::string kData = VOLTARI_TEST_DATA_DIR;

// Damages a copy of the seed in one of three ways, chosen at random: a cut, one to six random
// bytes at random places, or a run of up to four extreme bytes. The copy matters because the
// caller mutates the same seed again in its next round.
std::vector<uint8_t> Mutated(const std::vector<uint8_t>& seed, std::mt19937& rng) {
    std::vector<uint8_t> bytes = seed;
    switch (rng() % 3) {
    case 0:
        // The modulus is size + 1, so the result can be empty or whole, and an empty seed does not
        // divide by zero.
        bytes.resize(rng() % (bytes.size() + 1));
        break;
    case 1:
        for (int i = 0, n = 1 + static_cast<int>(rng() % 6); i < n && !bytes.empty(); ++i)
            bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        break;
    default:
        if (!bytes.empty()) {
            const size_t nAt = rng() % bytes.size();
            // Each byte is drawn separately as 0x00 or 0xFF, so a four-byte size or offset can
            // become 0xFFFFFFFF, 0 or a mix such as 0xFF00FFFF. The bound stops the run at the end
            // of the file.
            for (size_t k = nAt; k < std::min(bytes.size(), nAt + 4); ++k)
                bytes[k] = rng() % 2 ? 0xFF : 0x00;
        }
        break;
    }
    return bytes;
}

// Loads one file and checks the contract for any outcome. The block starts as null, so a null
// pointer after a failure shows that nothing was handed out; on success the block holds at least
// the 40-byte header and is freed here.
void Expect(int (*pfnLoad)(const char*, DibBlock*), const std::string& strPath, const char* pszWhat) {
    DibBlock block{nullptr, 0};
    const int nResult = pfnLoad(strPath.c_str(), &block);
    ASSERT_GE(nResult, VEXLOAD_OK) << pszWhat;
    ASSERT_LE(nResult, VEXLOAD_OTHER) << pszWhat;
    if (nResult == VEXLOAD_OK) {
        EXPECT_GE(block.nSize, 40u) << pszWhat;
        std::free(block.pData);
    } else {
        EXPECT_EQ(block.pData, nullptr) << pszWhat;
    }
}

} // namespace

TEST(VexLoadFuzz, MutatedFilesGiveOnlyTheLibrarysCodes) {
    struct Seed {
        int (*pfnLoad)(const char*, DibBlock*);
        const char* pszFile;
    };
    const Seed seeds[] = {{LoadGIF, "gif2.gif"},
                          {LoadGIF, "gif4i.gif"},
                          {LoadGIF, "gif256.gif"},
                          {LoadGIF, "pil_transparent.gif"},
                          {LoadTIFF, "t_mono_lzw.tif"},
                          {LoadTIFF, "t_pal4_packbits.tif"},
                          {LoadTIFF, "t_rgb_lzw2.tif"},
                          {LoadTIFF, "t_pal8_strips.tif"},
                          {LoadTIFF, "t_pil_palette_be.tif"},
                          {LoadJPEG, "plain.jpg"},
                          {LoadJPEG, "progressive.jpg"},
                          {LoadJPEG, "grey.jpg"}};
    // The fixed seed makes each run produce the same mutations, so a failure can be repeated.
    std::mt19937 rng(20261219);
    CTempDir dir;
    const std::string strPath = dir.File("fuzz");
    for (const Seed& seed : seeds) {
        const auto bytes = ReadFileBytes(kData + "/" + seed.pszFile);
        for (int i = 0; i < 250; ++i) {
            WriteFileBytes(strPath, Mutated(bytes, rng));
            Expect(seed.pfnLoad, strPath, seed.pszFile);
        }
    }
}

TEST(VexLoadFuzz, HandMadeTraps) {
    CTempDir dir;
    const std::string strPath = dir.File("trap");
    // A GIF frame of width 0 without an end code, codes above next, clear after clear.
    std::vector<std::vector<uint8_t>> gifs;
    {
        CGifWriter gif(8, 8, 2);
        gif.Frame(0, 0, 0, 8, false, 2, {4, 1, 2, 3, 1, 2, 3}, false);
        gif.Trailer();
        gifs.push_back(gif.Bytes());
    }
    {
        CGifWriter gif(8, 8, 2);
        // After the clear (4) and the literal 1, the next free code is 6, so 7 names an entry that
        // does not exist yet.
        gif.Frame(0, 0, 8, 8, false, 2, {4, 1, 7, 9});
        gif.Trailer();
        gifs.push_back(gif.Bytes());
    }
    {
        CGifWriter gif(8, 8, 2);
        gif.Frame(0, 0, 8, 8, true, 2, {4, 4, 4, 4, 1, 4, 4});
        gif.Trailer();
        gifs.push_back(gif.Bytes());
    }
    for (const auto& bytes : gifs) {
        WriteFileBytes(strPath, bytes);
        Expect(LoadGIF, strPath, "gif trap");
    }
    // A one-bit LZW TIFF of width 61 and one row whose codes go on for 200 bytes, and one of width
    // 70000 claiming more rows than its data hold.
    std::vector<uint8_t> lzw = HandTiff(
        {{256, 3, 1, 61}, {257, 3, 1, 1}, {258, 3, 1, 1}, {259, 3, 1, 5}, {273, 4, 1, DataOffset(5)}}, {});
    // Nine-bit codes, most significant bit first: a clear, then literal 0xFF over and over.
    uint64_t nBits = 0;
    // 201 codes of nine bits are 1809 bits or 227 bytes, so the put calls stay inside the 400.
    std::vector<uint8_t> codes(400, 0);
    // Writes a code from its highest bit down, filling each byte from the top: the first code,
    // 256, sets only the 0x80 bit of byte 0. The width can stay at nine because 200 literals after
    // a clear add no more than 199 entries from 258 on, which ends at 456.
    const auto put = [&](uint32_t nCode) {
        for (int k = 8; k >= 0; --k, ++nBits)
            if ((nCode >> k) & 1)
                codes[nBits / 8] = static_cast<uint8_t>(codes[nBits / 8] | (0x80 >> (nBits % 8)));
    };
    put(256);
    for (int i = 0; i < 200; ++i)
        put(0xFF);
    // HandTiff was given no data, so the codes land exactly at DataOffset(5), where the strip
    // offset points.
    lzw.insert(lzw.end(), codes.begin(), codes.end());
    WriteFileBytes(strPath, lzw);
    Expect(LoadTIFF, strPath, "long lzw");
    // The width needs type 4 (LONG), as 70000 does not fit in 16 bits. At 8 bits a pixel the 3000
    // rows claim 210,000,000 bytes, against 100 in the file.
    const std::vector<uint8_t> wide =
        HandTiff({{256, 4, 1, 70000}, {257, 3, 1, 3000}, {258, 3, 1, 8}, {273, 4, 1, DataOffset(4)}},
                 std::vector<uint8_t>(100, 0));
    WriteFileBytes(strPath, wide);
    Expect(LoadTIFF, strPath, "wide");
}
