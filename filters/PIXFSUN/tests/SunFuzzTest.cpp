// Damaged Sun raster files through the dispatcher: every outcome is a result code, never a crash or a
// sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Sends damaged Sun raster files through FltOpenFile, ReadToTheEnd and FltCloseFile, and checks
// each code against a fixed set. One test damages reference files at random, the other patches
// chosen map types and lengths into the header of a sound file. In both, a null handle ends the
// round with its code in info.error, while an opened file must still close with FLT_OK, even when
// its rows failed to read.
TEST(SunFuzz, DamagedFilesGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK, FLT_ERR_READ, FLT_ERR_FORMAT, FLT_ERR_MEMORY, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::string strPbm = dir.File("source.pbm");
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPbm, PatternImage('4', 27, 13).Serialize());
    WriteBytes(strPpm, PatternImage('6', 21, 11).Serialize());
    std::vector<Bytes> fixtures;
    for (const std::string& strSource : {strPbm, strPpm}) {
        for (const char* pszOptions : {"", "-standard"}) {
            fixtures.push_back(CommandOutput(ToolArgs("pnmtorast", Words(pszOptions), strSource)));
        }
    }
    // A grey source joins the one-bit and colour ones, so the list holds 2 x 2 + 1 = 5 fixtures.
    const std::string strPgm = dir.File("source.pgm");
    WriteBytes(strPgm, CommandOutput({"ppmtopgm", strPpm}));
    fixtures.push_back(CommandOutput({"pnmtorast", strPgm}));
    std::mt19937 random(7125);
    const std::string strPath = dir.File("damaged.ras");
    int nRead = 0;
    for (int nRound = 0; nRound < 500; ++nRound) {
        // The remainder walks the fixtures in turn, so each of the five is damaged in 100 of the
        // 500 rounds.
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random, 32));
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_SUN);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            EXPECT_TRUE(known.count(info.error)) << "round " << nRound << ": " << info.error;
            continue;
        }
        ++nRead;
        const int32_t nCode = ReadToTheEnd(h, info);
        EXPECT_TRUE(known.count(nCode)) << "round " << nRound << ": " << nCode;
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
    EXPECT_GT(nRead, 100) << "enough damaged files open to exercise the row readers";
}

// Colour maps and image lengths that overrun the file or the map's own limits: result codes only.
TEST(SunFuzz, OverrunningMapsGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK, FLT_ERR_READ, FLT_ERR_FORMAT, FLT_ERR_MEMORY, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::string strPgm = dir.File("source.pgm");
    WriteBytes(strPgm, PatternImage('5', 21, 11).Serialize());
    const Bytes sound = CommandOutput({"pnmtorast", strPgm});
    // The file must reach past the 32 header bytes, as the fields at 24 and 28 are overwritten
    // below.
    ASSERT_GT(sound.size(), 32u);
    // Stores the most significant byte first: 0x10000 becomes 00 01 00 00.
    const auto PutBig = [](Bytes& bytes, size_t nAt, uint32_t nValue) {
        for (int i = 0; i < 4; ++i)
            bytes.at(nAt + size_t(i)) = uint8_t(nValue >> (24 - 8 * i));
    };
    // 767 and 769 lie on either side of 768, the size of a full map of 256 colours; the last two
    // are the largest signed and unsigned 32-bit values.
    for (const uint32_t nMapLength : {3u, 767u, 769u, 0x10000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        for (const uint32_t nMapType : {1u, 2u}) {
            SCOPED_TRACE("map type " + std::to_string(nMapType) + ", length " + std::to_string(nMapLength));
            Bytes bytes = sound;
            PutBig(bytes, 24, nMapType);
            // Only the stated length changes, not the bytes behind it, so a longer map claims
            // image data or runs past the end of the file.
            PutBig(bytes, 28, nMapLength);
            const std::string strPath = dir.File("hostile.ras");
            WriteBytes(strPath, bytes);
            FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_SUN);
            FilterHandle h = FltOpenFile(&info);
            if (h == nullptr) {
                EXPECT_TRUE(known.count(info.error)) << info.error;
                continue;
            }
            EXPECT_TRUE(known.count(ReadToTheEnd(h, info)));
            EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
        }
    }
}

} // namespace
