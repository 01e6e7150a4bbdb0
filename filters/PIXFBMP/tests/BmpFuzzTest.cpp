// Damaged bitmaps through the dispatcher: every outcome is a result code, never a crash or a sanitizer
// report. The damage is random but repeatable (fixed seed).

#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Makes one sound file for each kind of row the reader handles: 1, 8 and 24 bits stored, and RLE8.
// The odd image sizes leave the stored rows short of a multiple of four bytes, so padding is
// covered too. Needs the ppmtobmp and convert programs.
std::vector<Bytes> SoundFixtures(const CTempDir& dir) {
    const std::string strPbm = dir.File("source.pbm");
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPbm, PatternImage('4', 21, 9).Serialize());
    WriteBytes(strPpm, PatternImage('6', 19, 11).Serialize());
    std::vector<Bytes> fixtures;
    fixtures.push_back(CommandOutput({"ppmtobmp", "-bpp", "1", strPbm}));
    fixtures.push_back(CommandOutput({"ppmtobmp", "-bpp", "8", strPpm}));
    fixtures.push_back(CommandOutput({"ppmtobmp", "-bpp", "24", strPpm}));
    const std::string strRle = dir.File("rle.bmp");
    // The BMP3 prefix asks for the 40-byte information header, the one kind the reader accepts.
    CommandOutput({"convert", strPpm, "-colors", "200", "-compress", "RLE", "BMP3:" + strRle});
    fixtures.push_back(ReadBytes(strRle));
    return fixtures;
}

// Damage lands in the headers and colour table half of the time, where it matters most.
TEST(BmpFuzz, DamagedFilesGiveResultCodesOnly) {
    // A code outside this set fails the test even when the damaged file is properly refused; codes
    // that belong to writing, such as FLT_ERR_WRITE, are left out.
    const std::set<int32_t> known{FLT_OK,          FLT_ERR_READ,  FLT_ERR_FORMAT,     FLT_ERR_MEMORY,
                                  FLT_ERR_CORRUPT, FLT_ERR_PARAM, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::vector<Bytes> fixtures = SoundFixtures(dir);
    std::mt19937 random(20201219);
    const std::string strPath = dir.File("damaged.bmp");
    int nOpened = 0;
    for (int nRound = 0; nRound < 400; ++nRound) {
        // The fixtures take turns, so 400 rounds damage each of the four 100 times.
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random, 64));
        FilterFileInfo info = MakeRecord(strPath);
        EXPECT_TRUE(known.count(FltGetFileInfo(&info))) << "round " << nRound << ": " << info.error;
        // One of the two orders matches the file and the other opposes it, so RLE8 files go
        // through both the stream and the line index.
        for (const uint32_t nFlags : {0u, uint32_t{FLT_FLAG_BOTTOM_UP}}) {
            FilterFileInfo openInfo = MakeRecord(strPath, FLT_TYPE_BMP, nFlags);
            FilterHandle h = FltOpenFile(&openInfo);
            if (h == nullptr) {
                EXPECT_TRUE(known.count(openInfo.error)) << "round " << nRound << ": " << openInfo.error;
                continue;
            }
            ++nOpened;
            const int32_t nCode = ReadToTheEnd(h, openInfo);
            EXPECT_TRUE(known.count(nCode)) << "round " << nRound << ": " << nCode;
            // The close must succeed even when reading the rows failed.
            EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
        }
    }
    // Each round tries two opens, 800 in all; without this check the test would pass even if every
    // file were refused at the header.
    EXPECT_GT(nOpened, 100) << "enough damaged files open to exercise the row readers";
}

} // namespace
