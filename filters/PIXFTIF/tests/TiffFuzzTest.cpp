// Damaged TIFF files through the dispatcher: every outcome is a result code, never a crash, a hang or
// a sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/PIXFTIF/tests/TiffJpegFiles.h"
#include "filters/PIXFTIF/tests/TiffWriteHelpers.h"
#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Makes the undamaged files that the damage starts from: bilevel and colour, uncompressed,
// PackBits and CCITT, with one page or two. The reference tools write all but the last, eight in
// total.
std::vector<Bytes> SoundFixtures(const CTempDir& dir) {
    const std::string strPbm = dir.File("source.pbm");
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPbm, PatternImage('4', 29, 17).Serialize());
    WriteBytes(strPpm, PatternImage('6', 13, 9).Serialize());
    const std::string strPlain = dir.File("plain.tif");
    WriteBytes(strPlain, CommandOutput({"pamtotiff", "-minisblack", strPbm}));
    const std::string strPackBits = dir.File("packbits.tif");
    // Four rows per strip split the 17 rows into five strips, the last with a single row, so
    // damage can also hit the strip arrays.
    CommandOutput({"tiffcp", "-r", "4", "-c", "packbits", strPlain, strPackBits});
    const std::string strColour = dir.File("colour.tif");
    WriteBytes(strColour, CommandOutput({"pamtotiff", "-truecolor", strPpm}));
    const std::string strMulti = dir.File("multi.tif");
    CommandOutput({"tiffcp", strPackBits, strColour, strMulti});
    std::vector<Bytes> fixtures{ReadBytes(strPlain), ReadBytes(strPackBits), ReadBytes(strColour),
                                ReadBytes(strMulti)};
    for (const char* pszCoding : {"g3", "g3:fill", "g4"}) {
        // The same path is overwritten for each coding, so the bytes have to be read back before
        // the next turn.
        const std::string strCcitt = dir.File("ccitt.tif");
        CommandOutput({"tiffcp", "-r", "6", "-c", pszCoding, strPlain, strCcitt});
        fixtures.push_back(ReadBytes(strCcitt));
    }
    // Two pages of different depth with PageNumber fields (297), 0 of 2 and 1 of 2, and a text
    // field; the first page needs 3 x 2 = 6 bytes, the second 3.
    fixtures.push_back(BuildTiff({Image(3, 2, 8, {Short(297, {0, 2}), Ascii(271, "HP")}, {1, 2, 3, 4, 5, 6}),
                                  Image(1, 1, 24, {Short(297, {1, 2})}, {1, 2, 3})}));
    return fixtures;
}

// Opens and reads damaged copies of the fixtures in turn, every page to its end; nHeaderBytes aims half
// the damage at the start of the files.
void ExpectResultCodesOnly(const std::vector<Bytes>& fixtures, uint32_t nSeed, int nRounds,
                           size_t nHeaderBytes, const CTempDir& dir) {
    // Any code outside this set fails the test, so a new error code that damaged input can cause
    // has to be added here.
    const std::set<int32_t> known{FLT_OK,          FLT_ERR_READ,       FLT_ERR_FORMAT, FLT_ERR_MEMORY,
                                  FLT_ERR_CORRUPT, FLT_ERR_TILED,      FLT_ERR_LZW,    FLT_ERR_PARAM,
                                  FLT_ERR_T4_2D,   FLT_ERR_UNSUPPORTED};
    // Created once, before the loop; seeding it in each round would start every round from the
    // same numbers.
    std::mt19937 random(nSeed);
    const std::string strPath = dir.File("damaged.tif");
    int nRead = 0;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        // Rounds take the fixtures in rotation: 800 rounds over eight files damage each one 100
        // times. The path is reused, so each handle is closed before the next round writes.
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random, nHeaderBytes));
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_TIFF_II);
        FilterHandle h = FltOpenFile(&info);
        // A refused file is a valid outcome: the code is then in the record, and there is no
        // handle to read or close.
        if (h == nullptr) {
            EXPECT_TRUE(known.count(info.error)) << "round " << nRound << ": " << info.error;
            continue;
        }
        ++nRead;
        for (const int32_t nCode : ReadPagesToTheEnd(h, info, 3)) {
            EXPECT_TRUE(known.count(nCode)) << "round " << nRound << ": " << nCode;
        }
        // Closing must succeed even when reading the pages gave errors.
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
    // Without this the test could pass with every file refused at opening: 800 rounds need more
    // than 100 opened files, 600 more than 75.
    EXPECT_GT(nRead, nRounds / 8) << "enough damaged files open to exercise the strip reader";
}

TEST(TiffFuzz, DamagedFilesGiveResultCodesOnly) {
    CTempDir dir;
    ExpectResultCodesOnly(SoundFixtures(dir), 7104, 800, 0, dir);
}

// JPEG pages of the writer and of reference streams in several strips, damaged mostly in the
// interchange stream and its tables.
TEST(TiffFuzz, DamagedJpegPagesGiveResultCodesOnly) {
    CTempDir dir;
    const std::string strWritten = dir.File("written.tif");
    const std::string strGrey = dir.File("grey.tif");
    // Both pages name the same path, so they become one multipage file.
    std::vector<PageToWrite> greyPages{Page(strGrey, FLT_TYPE_TIFF_JPEG_MULTI_MM, 8, 30, 20),
                                       Page(strGrey, FLT_TYPE_TIFF_JPEG_MULTI_MM, 8, 17, 9)};
    for (PageToWrite& page : greyPages) {
        UseGreyRamp(page.info);
    }
    // The writer must succeed before its output can serve as a fixture, hence the assertions.
    ASSERT_EQ(WriteTiffPages({Page(strWritten, FLT_TYPE_TIFF_JPEG_II, 24, 35, 21)}).nClose, FLT_OK);
    ASSERT_EQ(WriteTiffPages(greyPages).nClose, FLT_OK);
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 35, 21).Serialize());
    // A restart after each row of MCUs gives the places to cut strips. With the default 16 x 16
    // MCUs, 21 rows make strips of 16 and 5 rows.
    const Bytes restarts = CommandOutput({"cjpeg", "-restart", "1", strSource});
    const Bytes grey = CommandOutput({"cjpeg", "-grayscale", "-sample", "1x1", strSource});
    // The reference streams vary where a reader finds its tables: all moved into the directory,
    // all left in the stream with a scan header in every strip, or only the Huffman tables moved.
    // Field 515 gives the restart interval that was taken out with DRI: 35 pixels are 3 MCUs
    // across.
    const std::vector<Bytes> fixtures{
        ReadBytes(strWritten),
        ReadBytes(strGrey),
        CJpegTiff(restarts).Without(0xDB).Without(0xC4).Without(0xDD).StripsAtRestarts(16).File(),
        CJpegTiff(restarts)
            .Without(0xDD)
            .StripsAtRestarts(16)
            .ScanHeaderInEveryStrip()
            .Field(Short(515, {3}))
            .File(),
        CJpegTiff(grey).Without(0xC4).File(),
    };
    ExpectResultCodesOnly(fixtures, 7109, 600, 1200, dir);
}

} // namespace
