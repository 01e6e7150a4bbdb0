// Damaged TIFF files through the dispatcher: every outcome is a result code, never a crash, a hang or
// a sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/PIXFTIF/tests/TiffBuilder.h"
#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

std::vector<Bytes> SoundFixtures(const CTempDir& dir) {
    const std::string strPbm = dir.File("source.pbm");
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPbm, PatternImage('4', 29, 17).Serialize());
    WriteBytes(strPpm, PatternImage('6', 13, 9).Serialize());
    const std::string strPlain = dir.File("plain.tif");
    CommandOutput("pamtotiff -minisblack " + Quoted(strPbm) + " > " + Quoted(strPlain));
    const std::string strPackBits = dir.File("packbits.tif");
    CommandOutput("tiffcp -r 4 -c packbits " + Quoted(strPlain) + " " + Quoted(strPackBits));
    const std::string strColour = dir.File("colour.tif");
    CommandOutput("pamtotiff -truecolor " + Quoted(strPpm) + " > " + Quoted(strColour) + " 2>/dev/null");
    const std::string strMulti = dir.File("multi.tif");
    CommandOutput("tiffcp " + Quoted(strPackBits) + " " + Quoted(strColour) + " " + Quoted(strMulti));
    std::vector<Bytes> fixtures{ReadBytes(strPlain), ReadBytes(strPackBits), ReadBytes(strColour),
                                ReadBytes(strMulti)};
    for (const char* pszCoding : {"g3", "g3:fill", "g4"}) {
        const std::string strCcitt = dir.File("ccitt.tif");
        CommandOutput(std::string("tiffcp -r 6 -c ") + pszCoding + " " + Quoted(strPlain) + " " +
                      Quoted(strCcitt));
        fixtures.push_back(ReadBytes(strCcitt));
    }
    fixtures.push_back(BuildTiff({Image(3, 2, 8, {Short(297, {0, 2}), Ascii(271, "HP")}, {1, 2, 3, 4, 5, 6}),
                                  Image(1, 1, 24, {Short(297, {1, 2})}, {1, 2, 3})}));
    return fixtures;
}

TEST(TiffFuzz, DamagedFilesGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK,          FLT_ERR_READ,       FLT_ERR_FORMAT, FLT_ERR_MEMORY,
                                  FLT_ERR_CORRUPT, FLT_ERR_TILED,      FLT_ERR_LZW,    FLT_ERR_PARAM,
                                  FLT_ERR_T4_2D,   FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::vector<Bytes> fixtures = SoundFixtures(dir);
    std::mt19937 random(7104);
    const std::string strPath = dir.File("damaged.tif");
    int nRead = 0;
    for (int nRound = 0; nRound < 800; ++nRound) {
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random));
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_TIFF_II);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            EXPECT_TRUE(known.count(info.error)) << "round " << nRound << ": " << info.error;
            continue;
        }
        ++nRead;
        for (const int32_t nCode : ReadPagesToTheEnd(h, info, 3)) {
            EXPECT_TRUE(known.count(nCode)) << "round " << nRound << ": " << nCode;
        }
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
    EXPECT_GT(nRead, 100) << "enough damaged files open to exercise the strip reader";
}

} // namespace
