// Damaged PCX and DCX files through the dispatcher: every outcome is a result code, never a crash or a
// sanitizer report. The damage is random but repeatable (fixed seed).

#include "filters/testing/DamagedFiles.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// Each round damages one fixture and opens it. A failed open must leave a known code in
// info.error; a file that opens is read on, as damage in the coded lines shows up only there.
TEST(PcxFuzz, DamagedFilesGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK,         FLT_ERR_READ,  FLT_ERR_FORMAT,
                                  FLT_ERR_MEMORY, FLT_ERR_PARAM, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::string strPbm = dir.File("source.pbm");
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPbm, PatternImage('4', 27, 13).Serialize());
    WriteBytes(strPpm, PatternImage('6', 21, 11).Serialize());
    // The three tool outputs cover 1-bit, 8-bit and 24-bit pages, one for each way ReadRow builds
    // a row.
    std::vector<Bytes> fixtures{
        CommandOutput({"ppmtopcx", strPbm}),
        CommandOutput({"ppmtopcx", "-8bit", strPpm}),
        CommandOutput({"ppmtopcx", "-24bit", strPpm}),
    };
    const std::string strDcx = dir.File("pages.dcx");
    // Two images in one file, so that damage can also hit the directory and the step to a second
    // page.
    CommandOutput({"convert", strPpm, "-colors", "50", strPpm, "DCX:" + strDcx});
    fixtures.push_back(ReadBytes(strDcx));
    std::mt19937 random(7124);
    const std::string strPath = dir.File("damaged.pcx");
    int nRead = 0;
    for (int nRound = 0; nRound < 600; ++nRound) {
        // The fixtures take turns, 150 rounds each, and the generator runs on between rounds, so
        // the same fixture meets different damage.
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
        // Closing must succeed even when a read before it failed.
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
    // Without this the test would pass even if nearly every file were refused at the header.
    EXPECT_GT(nRead, 100) << "enough damaged files open to exercise the line decoder";
}

// Stores the low byte first: 4100 in four bytes becomes 04 10 00 00.
void PutLittle(Bytes& bytes, size_t nAt, uint32_t nValue, int nWidth) {
    for (int i = 0; i < nWidth; ++i)
        bytes.at(nAt + size_t(i)) = uint8_t(nValue >> (8 * i));
}

// Headers that point past the file or claim huge rows: each gives a result code and reads nothing
// outside the file.
TEST(PcxFuzz, HostileDirectoriesAndLineSizesGiveResultCodesOnly) {
    const std::set<int32_t> known{FLT_OK,         FLT_ERR_READ,  FLT_ERR_FORMAT,
                                  FLT_ERR_MEMORY, FLT_ERR_PARAM, FLT_ERR_UNSUPPORTED};
    CTempDir dir;
    const std::string strPpm = dir.File("source.ppm");
    WriteBytes(strPpm, PatternImage('6', 21, 11).Serialize());
    const std::string strDcx = dir.File("pages.dcx");
    CommandOutput({"convert", strPpm, "-colors", "50", strPpm, "DCX:" + strDcx});
    const Bytes dcx = ReadBytes(strDcx);
    const Bytes pcx = CommandOutput({"ppmtopcx", "-8bit", strPpm});
    // The directory alone takes 4100 bytes and a header 128, so the patches below land in real
    // fields.
    ASSERT_GT(dcx.size(), 4100u);
    ASSERT_GT(pcx.size(), 128u);
    const uint32_t nPastTheEnd = uint32_t(dcx.size()) + 1000;
    std::vector<std::pair<std::string, Bytes>> cases;
    // Beyond the end, the largest offset, ten bytes before the end where no whole header fits, and
    // 4, which points into the directory itself.
    for (const uint32_t nOffset : {nPastTheEnd, 0xFFFFFFFFu, uint32_t(dcx.size() - 10), 4u}) {
        Bytes first = dcx;
        PutLittle(first, 4, nOffset, 4);
        cases.emplace_back("first page at " + std::to_string(nOffset), first);
        Bytes second = dcx;
        // Byte 4 holds the first page's offset and byte 8 the second's, which is used only once
        // the reader moves on.
        PutLittle(second, 8, nOffset, 4);
        cases.emplace_back("second page at " + std::to_string(nOffset), second);
    }
    // A row of 21 bytes makes 0 and 1 too short for ParsePage; the two large values pass that
    // check and send the decoder far past the line's own data.
    for (const uint32_t nLineBytes : {0u, 1u, 0x7FFFu, 0xFFFFu}) {
        Bytes page = pcx;
        PutLittle(page, 66, nLineBytes, 2);
        cases.emplace_back("bytes per line " + std::to_string(nLineBytes), page);
    }
    for (const auto& [strName, bytes] : cases) {
        // Names the case in each failure reported from the loop body.
        SCOPED_TRACE(strName);
        const std::string strPath = dir.File("hostile.pcx");
        WriteBytes(strPath, bytes);
        FilterFileInfo info = MakeRecord(strPath, FLT_TYPE_PCX);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            EXPECT_TRUE(known.count(info.error)) << info.error;
            continue;
        }
        for (const int32_t nCode : ReadPagesToTheEnd(h, info, 3))
            EXPECT_TRUE(known.count(nCode)) << nCode;
        EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
    }
}

} // namespace
