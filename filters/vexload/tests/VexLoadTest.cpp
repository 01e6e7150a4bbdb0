/*
 * Checks the library's entry points by result code and by the exact bytes of the bitmap, mostly
 * for GIF and JPEG. Sample files are compared with stored indices, stored pixels and ImageMagick's
 * reading; GIF files made with CGifWriter reach cases such as interlacing, clipping, a full code
 * table and damaged streams. Each load goes through a file path into a CLoaded, which owns the
 * block and gives the tests pixel access to it. The last tests look at the library as a whole:
 * whether another program accepts the block as a BMP, and whether failures leave files open.
 */
#include "filters/vexload/VexLoad.h"

#include "filters/vexload/tests/GifWriter.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

using LoadFunction = int (*)(const char*, DibBlock*);

const std::string kData = VOLTARI_TEST_DATA_DIR;

// A loaded block, freed at the end.
struct CLoaded {
    int nResult = -1;
    DibBlock block{nullptr, 0};
    // free accepts null, so a failed load needs no case of its own.
    ~CLoaded() { std::free(block.pData); }

    const uint8_t* Bytes() const { return static_cast<const uint8_t*>(block.pData); }
    // Copies the four bytes because n need not be aligned for a direct read. The result is in the
    // machine's byte order, which fits the bitmap on a little-endian machine.
    uint32_t U32(size_t n) const {
        uint32_t v;
        std::memcpy(&v, Bytes() + n, 4);
        return v;
    }
    int32_t Width() const { return static_cast<int32_t>(U32(4)); }
    int32_t Height() const { return static_cast<int32_t>(U32(8)); }
    int BitCount() const { return Bytes()[14]; }
    // The table has its full size for the depth, 16 entries for 4 bits, even when the source has
    // fewer colours. Row and the size checks rely on this.
    int Entries() const { return BitCount() <= 8 ? 1 << BitCount() : 0; }
    // Rounds a row up to whole 32-bit words: 37 pixels of 24 bits are 888 bits, and (888 + 31) /
    // 32 * 4 = 112 bytes.
    int32_t Stride() const { return ((Width() * BitCount() + 31) / 32) * 4; }
    // Turns a row counted from the top into its place in the bottom-up block: row 0 is the last
    // stored, row Height() - 1 follows the table directly.
    const uint8_t* Row(int32_t yFromTop) const {
        return Bytes() + 40 + 4 * Entries() + static_cast<size_t>(Height() - 1 - yFromTop) * Stride();
    }
    // The table index of one pixel, for depths up to 8. In a 24-bit bitmap it would give a single
    // colour byte, so Rgb does not use it there.
    int Index(int32_t x, int32_t y) const {
        const uint8_t* r = Row(y);
        switch (BitCount()) {
        case 1:
            return (r[x / 8] >> (7 - x % 8)) & 1;
        case 4:
            // The left pixel of a pair sits in the high four bits.
            return x % 2 == 0 ? r[x / 2] >> 4 : r[x / 2] & 15;
        default:
            return r[x];
        }
    }
    // Top-down RGB of every pixel.
    std::vector<uint8_t> Rgb() const {
        std::vector<uint8_t> out;
        for (int32_t y = 0; y < Height(); ++y)
            for (int32_t x = 0; x < Width(); ++x) {
                const uint8_t* p = BitCount() == 24 ? Row(y) + 3 * x : Bytes() + 40 + 4 * Index(x, y);
                // Both sources hold blue first, so the bytes are turned round to red, green, blue.
                out.insert(out.end(), {p[2], p[1], p[0]});
            }
        return out;
    }
};

// Returns a pointer so that the block keeps one owner; a copied CLoaded would free it twice.
std::unique_ptr<CLoaded> Load(LoadFunction pfnLoad, const std::string& strPath) {
    auto loaded = std::make_unique<CLoaded>();
    loaded->nResult = pfnLoad(strPath.c_str(), &loaded->block);
    return loaded;
}

std::unique_ptr<CLoaded> LoadGifBytes(const std::vector<uint8_t>& bytes) {
    CTempDir dir;
    WriteFileBytes(dir.File("x.gif"), bytes);
    return Load(LoadGIF, dir.File("x.gif"));
}

// The pixels of a binary PNM file as top-down RGB (grey widened).
std::vector<uint8_t> PnmRgb(const std::string& strPath) {
    // The header is read as text, but the pixels are counted back from the end of the file, so the
    // exact length of the header does not matter. This expects one-byte samples and nothing after
    // them.
    const auto bytes = ReadFileBytes(strPath);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string magic;
    int w = 0, h = 0, nMax = 0;
    in >> magic >> w >> h >> nMax;
    // Anything but P6 is taken as one grey channel, which the loop below repeats three times.
    const size_t nChannels = magic == "P6" ? 3 : 1;
    const size_t nPixels = static_cast<size_t>(w) * h;
    std::vector<uint8_t> out;
    for (size_t i = bytes.size() - nPixels * nChannels; i < bytes.size(); i += nChannels)
        for (int c = 0; c < 3; ++c)
            out.push_back(bytes[i + (nChannels == 3 ? c : 0)]);
    return out;
}

} // namespace

TEST(VexLoad, MissingFileGivesTwoAndLeavesTheOutput) {
    for (const LoadFunction pfnLoad : {LoadGIF, LoadJPEG}) {
        // The made-up pointer and size show any write to the output. They are never freed, so the
        // test uses a bare DibBlock and not CLoaded, whose destructor would free address 1.
        DibBlock block{reinterpret_cast<void*>(0x1), 7};
        EXPECT_EQ(pfnLoad((kData + "/missing").c_str(), &block), VEXLOAD_CANNOT_READ);
        EXPECT_EQ(block.pData, reinterpret_cast<void*>(0x1));
        EXPECT_EQ(block.nSize, 7u);
    }
}

// Checks the header against the block itself: size 40 at offset 0, compression 0 at 16, and at 20
// the size of the rows, which with header and table must account for every byte handed out.
TEST(VexLoad, BlockLayoutOfEveryResult) {
    const std::pair<LoadFunction, std::string> files[] = {{LoadGIF, "gif2.gif"},
                                                          {LoadGIF, "gif4i.gif"},
                                                          {LoadGIF, "gif256.gif"},
                                                          {LoadJPEG, "plain.jpg"},
                                                          {LoadJPEG, "grey.jpg"}};
    for (const auto& [pfnLoad, strName] : files) {
        const auto loaded = Load(pfnLoad, kData + "/" + strName);
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << strName;
        EXPECT_EQ(loaded->U32(0), 40u);
        EXPECT_EQ(loaded->U32(16), 0u);
        EXPECT_EQ(loaded->U32(20), static_cast<uint32_t>(loaded->Stride() * loaded->Height())) << strName;
        EXPECT_EQ(loaded->block.nSize, 40u + 4u * loaded->Entries() + loaded->U32(20)) << strName;
    }
}

TEST(VexLoadGif, IndicesEqualThePeers) {
    for (const char* pszName : {"gif2", "gif4i", "gif256", "pil_transparent"}) {
        const auto loaded = Load(LoadGIF, kData + "/" + pszName + ".gif");
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << pszName;
        // The reference has one byte a pixel, top row first and without padding, so its size must
        // be width times height before it can be indexed.
        const auto expected = ReadFileBytes(kData + "/" + pszName + ".idx");
        ASSERT_EQ(expected.size(), static_cast<size_t>(loaded->Width() * loaded->Height())) << pszName;
        // Counting the wrong pixels gives one message for a bad image instead of one for each
        // pixel.
        int nWrong = 0;
        for (int32_t y = 0; y < loaded->Height(); ++y)
            for (int32_t x = 0; x < loaded->Width(); ++x)
                nWrong += loaded->Index(x, y) != expected[static_cast<size_t>(y * loaded->Width() + x)];
        EXPECT_EQ(nWrong, 0) << pszName;

        // The same file behind a 128-byte header of its own.
        std::vector<uint8_t> prefixed(128, 0xAB);
        const auto bytes = ReadFileBytes(kData + "/" + pszName + ".gif");
        prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
        const auto again = LoadGifBytes(prefixed);
        ASSERT_EQ(again->nResult, VEXLOAD_OK) << pszName;
        EXPECT_EQ(again->block.nSize, loaded->block.nSize);
        EXPECT_EQ(std::memcmp(again->Bytes(), loaded->Bytes(), loaded->block.nSize), 0) << pszName;
    }
}

TEST(VexLoadGif, FourColoursGiveFourBitsAndTwelveEmptyEntries) {
    // A two-bit table has four colours, and the bitmap for it uses 4 bits a pixel, so entries 4 to
    // 15 exist without a source colour and must be zero.
    CGifWriter gif(4, 1, 2);
    // Code 4 is the clear for code size 2; the four literals after it are one pixel each.
    gif.Frame(0, 0, 4, 1, false, 2, {4, 0, 1, 2, 3});
    gif.Trailer();
    const auto loaded = LoadGifBytes(gif.Bytes());
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    EXPECT_EQ(loaded->BitCount(), 4);
    // Byte 2 of a table entry is red. The writer fills table byte i with i * 7, and entry 3 starts
    // at byte 9, so 63 is expected.
    EXPECT_EQ(loaded->Bytes()[40 + 4 * 3 + 2], 3 * 3 * 7); // red of entry 3
    for (int i = 4; i < 16; ++i)
        EXPECT_EQ(loaded->U32(40 + 4 * static_cast<size_t>(i)), 0u) << i;
    EXPECT_EQ(loaded->Index(3, 0), 3);
}

// Interlaced rows come in four passes: every eighth from 0, every eighth from 4, every fourth from
// 2, every second from 1. With 10 rows that is 0 8, 4, 2 6, 1 3 5 7 9. With 3 rows the second pass
// is empty and has to be skipped, which leaves 0, 2, 1.
TEST(VexLoadGif, InterlacedRowsComeInPassOrder) {
    struct Case {
        uint16_t nHeight;
        std::vector<int> order;
    };
    for (const Case& c : {Case{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, Case{3, {0, 2, 1}}}) {
        CGifWriter gif(1, c.nHeight, 4);
        // 16 is the clear code for code size 4. The k-th stored row then gets the index k + 1, so
        // each row tells when it was decoded; with ten rows at most, all indices stay below 16.
        std::vector<int> codes = {16};
        for (int k = 0; k < c.nHeight; ++k)
            codes.push_back(k + 1);
        gif.Frame(0, 0, 1, c.nHeight, true, 4, codes);
        gif.Trailer();
        const auto loaded = LoadGifBytes(gif.Bytes());
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(loaded->Index(0, c.order[k]), static_cast<int>(k) + 1)
                << c.nHeight << " pass row " << k;
    }
}

TEST(VexLoadGif, FramesAreClippedToTheScreenAndCombined) {
    // The frame starts at column 90 and is 20 wide on a screen of 100, so only its first ten
    // columns show. The other ten pixels still have to be decoded and dropped.
    CGifWriter gif(100, 2, 4);
    std::vector<int> ones = {16};
    ones.insert(ones.end(), 20, 1);
    gif.Frame(90, 0, 20, 1, false, 4, ones);
    gif.Trailer();
    const auto loaded = LoadGifBytes(gif.Bytes());
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    EXPECT_EQ(loaded->Index(89, 0), 0);
    EXPECT_EQ(loaded->Index(90, 0), 1);
    EXPECT_EQ(loaded->Index(99, 0), 1);
    EXPECT_EQ(loaded->Index(0, 1), 0); // the cut columns do not wrap into the next row

    // Two frames cover the same pixel with index 1 and then 2. With the two-bit table the result
    // is 3, which is 1 | 2: the frames are combined bit by bit. With the five-bit table the later
    // frame replaces the earlier one and 2 remains.
    for (const auto& [nBits, nExpected] : {std::pair{2, 3}, std::pair{5, 2}}) {
        const int nClear = 1 << std::max(nBits, 2);
        CGifWriter two(1, 1, nBits);
        two.Frame(0, 0, 1, 1, false, std::max(nBits, 2), {nClear, 1});
        two.Frame(0, 0, 1, 1, false, std::max(nBits, 2), {nClear, 2});
        two.Trailer();
        const auto both = LoadGifBytes(two.Bytes());
        ASSERT_EQ(both->nResult, VEXLOAD_OK);
        EXPECT_EQ(both->Index(0, 0), nExpected) << both->BitCount();
    }
}

// For code size 8 the first free code is 258 and the first literal adds no entry, so the 3838
// literals after it fill the table up to 4096. Pixel 3839 is therefore the first one coded with a
// full table. From there the width has to stay at 12 bits and no entry may be added, or the
// remaining pixels come out wrong; 3839, 3840 and 4999 check this.
TEST(VexLoadGif, AFullTableGoesOnAtTwelveBits) {
    const int nPixels = 5000;
    CGifWriter gif(nPixels, 1, 8);
    std::vector<int> codes = {256};
    for (int i = 0; i < nPixels; ++i)
        codes.push_back(i % 7);
    gif.Frame(0, 0, nPixels, 1, false, 8, codes);
    gif.Trailer();
    const auto loaded = LoadGifBytes(gif.Bytes());
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    for (const int x : {0, 3839, 3840, 4999})
        EXPECT_EQ(loaded->Index(x, 0), x % 7) << x;
}

TEST(VexLoadGif, RefusalsAndTheirCodes) {
    struct Case {
        const char* pszName;
        std::vector<uint8_t> bytes;
        int nExpected;
    };
    // Makes a 4 by 4 GIF with one thing wrong. raw goes in front of the frame, a negative nCodes
    // leaves the frame out, and a negative nSizeByte keeps the true code size.
    const auto frame = [](const char* pszSig, bool bTable, int nSizeByte, std::vector<uint8_t> raw,
                          int nCodes) {
        CGifWriter gif(4, 4, 2, pszSig, bTable);
        if (!raw.empty())
            gif.Raw(raw);
        if (nCodes >= 0)
            gif.Frame(0, 0, 4, 4, false, 2, {4, 0}, true, nSizeByte);
        gif.Trailer();
        return gif.Bytes();
    };
    // The screen header takes 13 bytes, so the 12 bytes kept of this file in TwelveBytes end
    // within it.
    const std::vector<uint8_t> whole = frame("GIF89a", true, -1, {}, 1);
    // After the clear and the literal 0 the next free code is 6. A decoder may accept 6 there,
    // since it is the entry being built, but 7 refers to nothing.
    CGifWriter aboveNext(4, 1, 2);
    aboveNext.Frame(0, 0, 4, 1, false, 2, {4, 0, 7});
    // Directly after a clear only the literals 0 to 3 have a meaning; 6 would need an earlier code
    // to extend.
    CGifWriter nonRootFirst(4, 1, 2);
    nonRootFirst.Frame(0, 0, 4, 1, false, 2, {4, 6});
    // CodeSize9 changes only the size byte, as the codes are still packed for size 2. Introducer0
    // puts a zero where a block has to begin, with no frame after it.
    const Case cases[] = {
        {"NoGlobalTable", frame("GIF89a", false, -1, {}, 1), VEXLOAD_NOT_SUPPORTED},
        {"GIF88a", frame("GIF88a", true, -1, {}, 1), VEXLOAD_NOT_SUPPORTED},
        {"CodeSize9", frame("GIF89a", true, 9, {}, 1), VEXLOAD_NOT_SUPPORTED},
        {"Introducer0", frame("GIF89a", true, -1, {0}, -1), VEXLOAD_NOT_SUPPORTED},
        {"TwelveBytes", std::vector<uint8_t>(whole.begin(), whole.begin() + 12), VEXLOAD_CANNOT_READ},
        {"CodeAboveNext", aboveNext.Bytes(), VEXLOAD_BAD_DATA},
        {"NonRootFirst", nonRootFirst.Bytes(), VEXLOAD_BAD_DATA},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadGifBytes(c.bytes);
        EXPECT_EQ(loaded->nResult, c.nExpected) << c.pszName;
        EXPECT_EQ(loaded->block.pData, nullptr) << c.pszName;
    }
}

TEST(VexLoadGif, DamagedStreamsEndTheirFrameSoundly) {
    // Width 0 without an end code, clear after clear, and a frame whose data run on past its
    // end code: each decodes, and a valid frame after it still shows.
    CGifWriter gif(4, 2, 2);
    gif.Frame(0, 0, 0, 1, false, 2, {4, 1, 1, 1}, false);
    // Code 5 ends the frame after its four pixels of 2. The ones behind it must not be drawn, and
    // the rest of the sub-blocks has to be skipped so that the next frame is found.
    gif.Frame(0, 0, 4, 1, false, 2, {4, 4, 4, 2, 2, 2, 2, 5, 1, 1, 1}, true);
    // This frame fills row 1 only, so it can show that the loader is still in step without
    // covering row 0, where the frame before it is checked.
    gif.Frame(0, 1, 4, 1, false, 2, {4, 3, 3, 3, 3});
    gif.Trailer();
    const auto loaded = LoadGifBytes(gif.Bytes());
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    EXPECT_EQ(loaded->Index(0, 0), 2);
    EXPECT_EQ(loaded->Index(3, 0), 2);
    EXPECT_EQ(loaded->Index(0, 1), 3);
}

// The file cut in its scan is still expected to load, with the same pixels as the stored reference
// made for it.
TEST(VexLoadJpeg, PixelsEqualTheDecoderProgramAndPillow) {
    for (const std::string strName : {"plain", "grey", "rgbspace", "progressive", "arithmetic", "cut"}) {
        const auto loaded = Load(LoadJPEG, kData + "/" + strName + ".jpg");
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << strName;
        EXPECT_EQ(loaded->Rgb(), PnmRgb(kData + "/" + strName + ".pnm")) << strName;
        // Pillow refuses the file cut in its scan.
        if (strName != "cut") {
            EXPECT_EQ(loaded->Rgb(), ReadFileBytes(kData + "/" + strName + ".pil.rgb")) << strName;
        }
    }
}

TEST(VexLoadGif, ColoursEqualImageMagicksReading) {
    CTempDir dir;
    for (const char* pszName : {"gif2", "gif4i", "gif256", "pil_transparent"}) {
        const std::string strGif = kData + "/" + pszName + ".gif";
        const auto loaded = Load(LoadGIF, strGif);
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << pszName;
        // Turning alpha off keeps the colours of transparent pixels, which the bitmap has no way
        // to mark.
        const CToolRun magick = RunTool({"convert", strGif, "-alpha", "off", "-depth", "8", "rgb:-"});
        ASSERT_TRUE(magick.Succeeded());
        EXPECT_EQ(loaded->Rgb(), magick.OutputBytes()) << pszName;
    }
}

TEST(VexLoadJpeg, GreyHasARampAndColourThreeBytesAPixel) {
    const auto grey = Load(LoadJPEG, kData + "/grey.jpg");
    ASSERT_EQ(grey->nResult, VEXLOAD_OK);
    EXPECT_EQ(grey->BitCount(), 8);
    // Entry 200 of the grey ramp is 0xC8 in blue, green and red, with a zero fourth byte.
    EXPECT_EQ(grey->U32(40 + 4 * 200), 0x00C8C8C8u);
    const auto colour = Load(LoadJPEG, kData + "/plain.jpg");
    ASSERT_EQ(colour->nResult, VEXLOAD_OK);
    EXPECT_EQ(colour->BitCount(), 24);
    // 37 pixels take 111 bytes, and one byte of padding makes the row 112.
    EXPECT_EQ(colour->Stride(), 37 * 3 + 1);
}

// The header stores pixels per metre, horizontal at offset 24 and vertical at 28. 300 dots an inch
// are 300 / 0.0254 = 11811.02, stored as 11811; 120 a centimetre are 12000. A file without a
// usable density gives 0.
TEST(VexLoadJpeg, DensityBecomesTheResolution) {
    for (const auto& [strName, nPpm] :
         {std::pair{"dpi300", 11811u}, std::pair{"dpcm120", 12000u}, std::pair{"plain", 0u}}) {
        const auto loaded = Load(LoadJPEG, kData + "/" + strName + ".jpg");
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << strName;
        EXPECT_EQ(loaded->U32(24), nPpm) << strName;
        EXPECT_EQ(loaded->U32(28), nPpm) << strName;
    }
}

TEST(VexLoadJpeg, RefusalsAndTheirCodes) {
    for (const auto& [strName, nExpected] :
         {std::pair{"empty", VEXLOAD_CANNOT_READ}, std::pair{"notjpeg", VEXLOAD_NOT_SUPPORTED},
          std::pair{"cmyk", VEXLOAD_NOT_SUPPORTED}}) {
        const auto loaded = Load(LoadJPEG, kData + "/" + strName + ".jpg");
        EXPECT_EQ(loaded->nResult, nExpected) << strName;
        EXPECT_EQ(loaded->block.pData, nullptr) << strName;
    }
}

// Three pixels take 9 bytes and are padded to 12, so two rows add 24 bytes to the header. There is
// no table at 24 bits.
TEST(VexLoadJpeg, NarrowColourRowsArePadded) {
    CTempDir dir;
    ASSERT_TRUE(RunTool({"convert", "-size", "3x2", "xc:red", dir.File("n.jpg")}).Succeeded());
    const auto loaded = Load(LoadJPEG, dir.File("n.jpg"));
    ASSERT_EQ(loaded->nResult, VEXLOAD_OK);
    EXPECT_EQ(loaded->Stride(), 12);
    EXPECT_EQ(loaded->block.nSize, 40u + 24u);
}

// Puts the 14-byte BMP file header in front of the block and lets ImageMagick read it, so header,
// table and row order are judged by a program that shares no code with these tests.
TEST(VexLoad, BlockBehindABmpFileHeaderIsTheSourceImage) {
    CTempDir dir;
    for (const auto& [pfnLoad, strName] :
         {std::pair<LoadFunction, std::string>{LoadGIF, "gif256.gif"},
          std::pair<LoadFunction, std::string>{LoadJPEG, "plain.jpg"},
          std::pair<LoadFunction, std::string>{LoadTIFF, "t_pal4_lzw.tif"}}) {
        const auto loaded = Load(pfnLoad, kData + "/" + strName);
        ASSERT_EQ(loaded->nResult, VEXLOAD_OK) << strName;
        const uint32_t nBits = 40 + 4 * static_cast<uint32_t>(loaded->Entries());
        const uint32_t nFile = 14 + static_cast<uint32_t>(loaded->block.nSize);
        std::vector<uint8_t> bmp = {'B', 'M'};
        // The fields after 'BM' are the file size, four reserved bytes and the offset of the rows,
        // which is 14 plus header and table. Each is written lowest byte first.
        for (const uint32_t v : {nFile, 0u, 14 + nBits})
            for (int i = 0; i < 4; ++i)
                bmp.push_back(static_cast<uint8_t>(v >> (8 * i)));
        bmp.insert(bmp.end(), loaded->Bytes(), loaded->Bytes() + loaded->block.nSize);
        WriteFileBytes(dir.File("x.bmp"), bmp);
        const CToolRun magick = RunTool({"convert", dir.File("x.bmp"), "-depth", "8", "rgb:-"});
        ASSERT_TRUE(magick.Succeeded());
        EXPECT_EQ(magick.OutputBytes(), loaded->Rgb()) << strName;
    }
}

TEST(VexLoad, FailuresLeaveNoDescriptorOpen) {
    // The directory iterator has a descriptor of its own open while it counts. It is included in
    // both counts, so the comparison still holds.
    const auto openDescriptors = [] {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    };
    const int nBefore = openDescriptors();
    for (int i = 0; i < 20; ++i) {
        // The files are refused for different reasons: two have the wrong format for their loader,
        // the other two use a coding or colour space that is not supported. Twenty rounds would
        // turn one leaked descriptor per failure into a clear difference.
        for (const auto& [pfnLoad, strName] : {std::pair<LoadFunction, std::string>{LoadGIF, "plain.jpg"},
                                               std::pair<LoadFunction, std::string>{LoadJPEG, "gif2.gif"},
                                               std::pair<LoadFunction, std::string>{LoadTIFF, "t_zip.tif"},
                                               std::pair<LoadFunction, std::string>{LoadJPEG, "cmyk.jpg"}}) {
            DibBlock block{nullptr, 0};
            EXPECT_NE(pfnLoad((kData + "/" + strName).c_str(), &block), VEXLOAD_OK) << strName;
        }
    }
    EXPECT_EQ(openDescriptors(), nBefore);
}

TEST(VexLoadJpeg, TwelveBitPrecisionIsNotSupported) {
    auto bytes = ReadFileBytes(kData + "/plain.jpg");
    // The precision byte of the frame header, after its marker and length.
    size_t nAt = 0;
    // The search starts behind the two-byte start marker and looks for FF C0, the baseline frame
    // header. Two marker bytes and two length bytes put the precision at i + 4, and the loop's
    // bound keeps that index inside the file. A match gives at least 6, so 0 can stand for not
    // found.
    for (size_t i = 2; i + 4 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            nAt = i + 4;
            break;
        }
    ASSERT_NE(nAt, 0u);
    bytes[nAt] = 12;
    CTempDir dir;
    WriteFileBytes(dir.File("p12.jpg"), bytes);
    const auto loaded = Load(LoadJPEG, dir.File("p12.jpg"));
    EXPECT_EQ(loaded->nResult, VEXLOAD_NOT_SUPPORTED);
}
