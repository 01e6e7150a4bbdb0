// Damaged PCX and DCX files through the dispatcher: every outcome is a result code, never a crash or a
// sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

TEST(PcxFuzz, DamagedFilesGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK,         FLT_ERR_READ,  FLT_ERR_FORMAT,
                                  FLT_ERR_MEMORY, FLT_ERR_PARAM, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::string strPbm = dir.File("source.pbm");
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPbm, PatternImage('4', 27, 13).Serialize());
    WriteBytes(strPpm, PatternImage('6', 21, 11).Serialize());
    std::vector<Bytes> fixtures{
        CommandOutput("ppmtopcx " + Quoted(strPbm) + " 2>/dev/null"),
        CommandOutput("ppmtopcx -8bit " + Quoted(strPpm) + " 2>/dev/null"),
        CommandOutput("ppmtopcx -24bit " + Quoted(strPpm) + " 2>/dev/null"),
    };
    const std::string strDcx = dir.File("pages.dcx");
    CommandOutput("convert " + Quoted(strPpm) + " -colors 50 " + Quoted(strPpm) + " DCX:" + Quoted(strDcx));
    fixtures.push_back(ReadBytes(strDcx));
    std::mt19937 random(7124);
    const std::string strPath = dir.File("damaged.pcx");
    int nRead = 0;
    for (int nRound = 0; nRound < 600; ++nRound) {
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random, 128));
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_PCX);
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
    EXPECT_GT(nRead, 100) << "enough damaged files open to exercise the line decoder";
}

} // namespace
