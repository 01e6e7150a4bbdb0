// The Photo CD reader against ImageMagick's pcd coder: pictures of flat colour blocks that it
// writes, landscape and portrait, read by both; and the files it cannot take.

#include "tracer/Pcd.h"

#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"
#include "tracer/Dib.h"

#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Side of a colour block in pixels. Both picture sizes used here, 768 x 512 and 512 x 768, are
// whole multiples of it, 12 blocks by 8, so no block is cut at an edge.
constexpr int32_t kBlock = 64;

// ImageMagick's drawing of a picture of flat blocks, the same colours every run.
std::vector<std::string> BlocksPicture(int32_t nWidth, int32_t nHeight, const std::string& strOut) {
    // The C++ standard fixes the output of mt19937 for a given seed, and the raw draw is masked
    // below without a distribution, so the colours agree between standard libraries too.
    std::mt19937 rng(8128);
    std::vector<std::string> args = {"convert", "-size",
                                     std::to_string(nWidth) + "x" + std::to_string(nHeight), "xc:white"};
    for (int32_t y = 0; y < nHeight; y += kBlock)
        for (int32_t x = 0; x < nWidth; x += kBlock) {
            char szColor[16];
            std::snprintf(szColor, sizeof szColor, "#%06X", unsigned(rng() & 0xFFFFFF));
            // A drawn rectangle includes both its corners, so the far corner is x + 63: the first
            // block covers 0 to 63 and the next starts at 64.
            args.insert(args.end(),
                        {"-fill", szColor, "-draw",
                         "rectangle " + std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(x + kBlock - 1) + "," + std::to_string(y + kBlock - 1)});
        }
    args.push_back(strOut);
    return args;
}

// The RGB bytes of the pixel (rows from the top) in a 24-bit packed bitmap.
std::array<uint8_t, 3> PixelOf(const std::vector<uint8_t>& dib, int32_t x, int32_t y) {
    CDIB holder;
    // The bitmap is attached through a copy, so the caller's bytes stay as they are for the next
    // pixel it asks for.
    std::vector<uint8_t> copy = dib;
    EXPECT_EQ(holder.Attach(copy), CDIB::attachOk);
    const uint32_t c = holder.GetPixel(x, y);
    // The lowest byte of the pixel value is red: 0x332211 comes back as 0x11, 0x22, 0x33.
    return {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
}

class PcdTest : public ::testing::Test {
protected:
    // A picture written as Photo CD by ImageMagick.
    std::string Written(int32_t nWidth, int32_t nHeight, const std::string& strName) {
        const std::string strPath = m_dir.File(strName);
        // A fatal ASSERT needs a function that returns void, so a failed drawing is recorded here
        // and the path is returned all the same.
        EXPECT_EQ(RunTool(BlocksPicture(nWidth, nHeight, strPath)).m_nExitCode, 0);
        return strPath;
    }

    // GoogleTest builds a new fixture object for each test, so tests share no m_dir.
    CTempDir m_dir;
};

} // namespace

TEST_F(PcdTest, BlocksReadAsImageMagickReadsThem) {
    struct CCase {
        const char* pszName;
        int32_t nWidth, nHeight;
    };
    for (const CCase& c : {CCase{"landscape.pcd", 768, 512}, CCase{"portrait.pcd", 512, 768}}) {
        const std::string strPath = Written(c.nWidth, c.nHeight, c.pszName);
        std::vector<uint8_t> image;
        ASSERT_EQ(CPCD::Load(strPath, 3, 13, image), CPCD::ok) << c.pszName;
        CDIB dib;
        std::vector<uint8_t> block = image;
        ASSERT_EQ(dib.Attach(block), CDIB::attachOk);
        ASSERT_EQ(dib.GetWidth(), c.nWidth) << c.pszName;
        ASSERT_EQ(dib.GetHeight(), c.nHeight) << c.pszName;
        EXPECT_EQ(dib.GetBitCount(), 24);
        const CToolRun peer = RunTool({"convert", strPath, "-depth", "8", "rgb:-"});
        // The loops below index this output without further checks, so it must hold three bytes
        // for each pixel, 1,179,648 in both cases. Fatal, because a shorter output would be read
        // past its end.
        ASSERT_EQ(peer.m_strOutput.size(), size_t(3 * c.nWidth * c.nHeight));
        int nCompared = 0, nWorst = 0;
        for (int32_t y = 0; y < c.nHeight; ++y)
            for (int32_t x = 0; x < c.nWidth; ++x) {
                // Inside a block, away from where the half-size colour of its neighbours reaches.
                if (x % kBlock < 2 || x % kBlock >= kBlock - 2 || y % kBlock < 2 || y % kBlock >= kBlock - 2)
                    continue;
                const uint32_t ours = dib.GetPixel(x, y);
                const char* pPeer = peer.m_strOutput.data() + 3 * (size_t(y) * c.nWidth + x);
                // Channel k sits at bit 8 * k of our value and at byte k of the peer's. The cast
                // to uint8_t matters where char is signed: a byte of 200 would otherwise count as
                // -56.
                for (int k = 0; k < 3; ++k)
                    nWorst =
                        std::max(nWorst, std::abs(int((ours >> (8 * k)) & 0xFF) - int(uint8_t(pPeer[k]))));
                ++nCompared;
            }
        // Leaving out two pixels on each side keeps 60 x 60 of every 64 x 64 block, 345,600 of
        // 393,216 pixels. The check on half proves that the worst difference was not taken over an
        // empty set.
        EXPECT_GT(nCompared, c.nWidth * c.nHeight / 2) << c.pszName;
        EXPECT_LE(nWorst, 1) << c.pszName;
    }
}

// The low bits of one byte say how many quarter turns counter-clockwise stand the stored picture
// upright; the high bits mean nothing.
TEST_F(PcdTest, QuarterTurnsAreUndone) {
    const std::string strPath = Written(768, 512, "turns.pcd");
    std::vector<uint8_t> flat;
    std::vector<uint8_t> bytes = ReadFileBytes(strPath);
    // 0xFC has its two low bits clear and the others set, so it asks for no turn while showing
    // that the high bits are ignored. The result is the reference for the turned pictures.
    bytes[0xE02] = 0xFC;
    WriteFileBytes(strPath, bytes);
    ASSERT_EQ(CPCD::Load(strPath, 3, 13, flat), CPCD::ok);
    struct CCase {
        uint8_t nTurns;
        int32_t nWidth;
        // Where the stored pixel (x, y) shows.
        std::function<std::pair<int32_t, int32_t>(int32_t, int32_t)> shown;
    };
    // The formulas hold for a stored picture of 768 x 512. With one turn the stored top right
    // corner (767, 0) shows at (0, 0), and (100, 7) shows at (7, 667).
    const CCase cases[] = {
        {1, 512,
         [](int32_t x, int32_t y) {
             return std::pair{y, 767 - x};
         }},
        {2, 768,
         [](int32_t x, int32_t y) {
             return std::pair{767 - x, 511 - y};
         }},
        {3, 512,
         [](int32_t x, int32_t y) {
             return std::pair{511 - y, x};
         }},
    };
    for (const CCase& c : cases) {
        // Only this byte changes between the loads, so any difference in the pictures comes from
        // the turn.
        bytes[0xE02] = c.nTurns;
        WriteFileBytes(strPath, bytes);
        std::vector<uint8_t> turned;
        ASSERT_EQ(CPCD::Load(strPath, 3, 13, turned), CPCD::ok);
        // Rows of 768 and of 512 pixels take 2304 and 1536 bytes, both multiples of four, so no
        // padding makes the sizes differ when width and height swap.
        EXPECT_EQ(turned.size(), flat.size());
        // The two opposite corners catch a coordinate that is off by one; the two inner points
        // tell a turn from a mirroring.
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{100, 7}, std::pair{767, 511}, std::pair{700, 20}}) {
            const auto [sx, sy] = c.shown(x, y);
            EXPECT_EQ(PixelOf(turned, sx, sy), PixelOf(flat, x, y)) << int(c.nTurns) << " " << x << "," << y;
        }
        CDIB dib;
        std::vector<uint8_t> block = turned;
        ASSERT_EQ(dib.Attach(block), CDIB::attachOk);
        EXPECT_EQ(dib.GetWidth(), c.nWidth);
    }
}

TEST_F(PcdTest, FilesItCannotTakeSaySo) {
    const std::string strGood = Written(768, 512, "good.pcd");
    const std::vector<uint8_t> good = ReadFileBytes(strGood);
    std::vector<uint8_t> unsigned_ = good;
    // Spoils the first byte of the signature and leaves the rest of the file whole.
    unsigned_[2048] = 'X';
    // Ends 1000 bytes past 0x30000, far behind the signature, so the answer must be notAvailable
    // and not noImagePac.
    std::vector<uint8_t> shortBase(good.begin(), good.begin() + 0x30000 + 1000);
    // Keeps just two bytes from offset 2048 on, so the signature itself is incomplete.
    std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 2050);
    struct CCase {
        const char* pszCase;
        std::vector<uint8_t> bytes;
        int nResolution, nFormat;
        int nResult;
    };
    const CCase cases[] = {
        {"no image pac signature", unsigned_, 3, 13, CPCD::noImagePac},
        {"cut short in the Base picture", shortBase, 3, 13, CPCD::notAvailable},
        {"cut short in the signature", headerOnly, 3, 13, CPCD::noImagePac},
        {"another resolution", good, 4, 13, CPCD::notAvailable},
        {"another format", good, 3, 12, CPCD::notAvailable},
    };
    for (const CCase& c : cases) {
        const std::string strPath = m_dir.File("bad.pcd");
        WriteFileBytes(strPath, c.bytes);
        // Filled beforehand, so that finding it empty proves that a failed load clears what the
        // caller passed in.
        std::vector<uint8_t> image{1, 2, 3};
        EXPECT_EQ(CPCD::Load(strPath, c.nResolution, c.nFormat, image), c.nResult) << c.pszCase;
        EXPECT_TRUE(image.empty()) << c.pszCase;
    }
    std::vector<uint8_t> image;
    EXPECT_EQ(CPCD::Load(m_dir.File("missing.pcd"), 3, 13, image), CPCD::unreadable);
    // On Linux a folder can be opened for reading and fails at the first read, so this takes
    // another way to the same answer as the missing file.
    EXPECT_EQ(CPCD::Load(m_dir.Path(), 3, 13, image), CPCD::unreadable); // a folder
}
