// Damaged JPEG files through the dispatcher: every outcome is a result code, never a crash or a
// sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/PIXFJPG/tests/JpegBuilder.h"
#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Five files to damage: four from cjpeg, which cover 2x2 and 2x1 sampling, restart markers, grey
// and quality 100, and one built by hand.
std::vector<Bytes> SoundFixtures(const CTempDir& dir) {
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 35, 21).Serialize());
    std::vector<Bytes> fixtures;
    for (const char* pszOptions : {"-sample 2x2 -restart 2B", "-grayscale", "-sample 2x1", "-quality 100"}) {
        fixtures.push_back(CommandOutput(ToolArgs("cjpeg", Words(pszOptions), strSource)));
    }
    fixtures.push_back(CJpegBuilder().GreyHeader(0xF1).Raw({0x12, 0x34, 0x56}).End().Get());
    return fixtures;
}

TEST(JpegFuzz, DamagedFilesGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK,         FLT_ERR_READ,    FLT_ERR_FORMAT,
                                  FLT_ERR_MEMORY, FLT_ERR_CORRUPT, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::vector<Bytes> fixtures = SoundFixtures(dir);
    std::mt19937 random(7101);
    const std::string strPath = dir.File("damaged.jpg");
    int nRead = 0;
    // 500 rounds over five fixtures give 100 damaged copies of each, all drawn from the one
    // generator.
    for (int nRound = 0; nRound < 500; ++nRound) {
        WriteBytes(strPath, DamagedCopy(fixtures[nRound % fixtures.size()], random));
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_JPEG);
        FilterHandle h = FltOpenFile(&info);
        // A failed open gives no handle; its code is left in info.error, and there is nothing to
        // close.
        if (h == nullptr) {
            EXPECT_TRUE(known.count(info.error)) << "round " << nRound << ": " << info.error;
            continue;
        }
        const int32_t nCode = ReadToTheEnd(h, info);
        ++nRead;
        EXPECT_TRUE(known.count(nCode)) << "round " << nRound << ": " << nCode;
        // A handle whose read failed still has to close with FLT_OK, whatever nCode was.
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
    // Without this floor the test could pass with the files refused at open and the decoder hardly
    // run.
    EXPECT_GT(nRead, 100) << "enough damaged files open to exercise the decoder";
}

} // namespace
