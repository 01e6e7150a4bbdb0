// The frame's rules for records, handles and row counts, seen through the dispatcher and the bitmap
// plug-in.

#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A 24-bit bitmap of 3 x 4 from the reference tool.
std::string MakeSmallBmp(const CTempDir& dir) {
    // Rows of 3 pixels are delivered as 9 bytes; the read tests below count on this and on the
    // four rows.
    const std::string strSource = dir.File("source.ppm");
    WriteBytes(strSource, PatternImage('6', 3, 4).Serialize());
    const std::string strBmp = dir.File("small.bmp");
    WriteBytes(strBmp, CommandOutput({"ppmtobmp", "-bpp", "24", strSource}));
    return strBmp;
}

// A record allocated at exactly the caller's size, so that the sanitizer sees any access past it.
struct ShortRecord {
    explicit ShortRecord(const std::string& strPath, uint32_t nSize) : storage(new uint8_t[nSize]) {
        const FilterFileInfo full = MakeRecord(strPath);
        // The copy must come before the size is set, since it also brings in the size of the full
        // record. nSize may not exceed a full record, and the size field must lie within it.
        std::memcpy(storage.get(), &full, nSize);
        Info().size = nSize;
    }
    FilterFileInfo& Info() { return *reinterpret_cast<FilterFileInfo*>(storage.get()); }
    std::unique_ptr<uint8_t[]> storage;
};

TEST(FilterInterface, RecordsShorterThanTheirFirst1418BytesAreRefused) {
    CTempDir dir;
    const std::string strBmp = MakeSmallBmp(dir);
    ShortRecord tooShort(strBmp, 1417);
    // A marker value that shows whether the call writes to the record.
    tooShort.Info().error = 7;
    EXPECT_EQ(FltGetFileInfo(&tooShort.Info()), FLT_ERR_PARAM);
    EXPECT_EQ(tooShort.Info().error, 7) << "the record is not touched";
    EXPECT_EQ(FltOpenFile(&tooShort.Info()), nullptr);
    // The open returns only a handle, so it has to put its code into the record even when that is
    // too short; FltGetFileInfo can return the code and leaves the record alone.
    EXPECT_EQ(tooShort.Info().error, FLT_ERR_PARAM);

    for (const bool bOpen : {false, true}) {
        // Each pass starts from a new record, because a successful call replaces the caller's size
        // with FLT_INFO_SIZE.
        ShortRecord shortest(strBmp, 1418);
        if (bOpen) {
            FilterHandle h = FltOpenFile(&shortest.Info());
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
        } else {
            ASSERT_EQ(FltGetFileInfo(&shortest.Info()), FLT_OK);
        }
        EXPECT_EQ(shortest.Info().size, uint32_t{FLT_INFO_SIZE});
        EXPECT_EQ(shortest.Info().width, 3u);
    }
}

TEST(FilterInterface, FileNameWithoutItsEndIsRefused) {
    FilterFileInfo info = MakeRecord("");
    // The fill covers the last byte too, so there is no terminating null. The code is
    // FLT_ERR_PARAM, so the name is refused as such and not as a file that cannot be opened.
    std::memset(info.fileName, 'a', sizeof info.fileName);
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_PARAM);
    EXPECT_EQ(FltOpenFile(&info), nullptr);
    EXPECT_EQ(info.error, FLT_ERR_PARAM);
}

TEST(FilterInterface, InformationOnAMissingFileLeavesTheRecordAlone) {
    CTempDir dir;
    FilterFileInfo info = MakeRecord(dir.File("missing.bmp"));
    info.width = 77;
    info.dpi = 5;
    FilterFileInfo before = info;
    EXPECT_EQ(FltGetFileInfo(&info), FLT_ERR_OPEN);
    // With the expected error put into the copy, the comparison of all bytes proves that nothing
    // else has changed.
    before.error = FLT_ERR_OPEN;
    EXPECT_EQ(std::memcmp(&info, &before, sizeof info), 0);
    EXPECT_EQ(FltOpenFile(&info), nullptr);
    EXPECT_EQ(info.error, FLT_ERR_OPEN);
}

TEST(FilterInterface, ReadsDeliverTheRowsLeftAndThenFail) {
    CTempDir dir;
    const std::string strBmp = MakeSmallBmp(dir);
    const DeliveredImage whole = ReadThroughFilters(strBmp);
    FilterFileInfo info = MakeRecord(strBmp);
    FilterHandle h = FltOpenFile(&info);
    ASSERT_NE(h, nullptr);
    // Room for ten rows of 9 bytes, filled with a marker that shows how far the reads wrote.
    Bytes rows(9 * 10, 0xEE);
    int32_t nDone = -1;
    EXPECT_EQ(FltReadFile(h, rows.data(), 3, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 3);
    // The second read continues after the first three rows, at 3 * 9 = 27. It asks for ten, gets
    // the one left and still succeeds; only a read with no rows left fails.
    EXPECT_EQ(FltReadFile(h, rows.data() + 27, 10, &nDone), FLT_OK);
    EXPECT_EQ(nDone, 1);
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 36), whole.rows);
    EXPECT_EQ(rows[36], 0xEE) << "nothing written past the rows left";
    EXPECT_EQ(FltReadFile(h, rows.data(), 1, &nDone), FLT_ERR_READ);
    EXPECT_EQ(nDone, 0);
    EXPECT_EQ(FltCloseFile(h, 1), FLT_OK);
}

// One handle for each direction is open at the same time, so every wrong call meets a handle that
// is otherwise valid.
TEST(FilterInterface, HandlesRefuseTheWrongDirectionAndMissingPointers) {
    CTempDir dir;
    FilterFileInfo readInfo = MakeRecord(MakeSmallBmp(dir));
    FilterHandle hRead = FltOpenFile(&readInfo);
    ASSERT_NE(hRead, nullptr);
    FilterFileInfo writeInfo = MakeRecord(dir.File("out.bmp"), FLT_TYPE_BMP, FLT_FLAG_WRITE);
    writeInfo.bitsPerPixel = 24;
    writeInfo.width = 3;
    writeInfo.height = 4;
    FilterHandle hWrite = FltOpenFile(&writeInfo);
    ASSERT_NE(hWrite, nullptr);
    EXPECT_EQ(writeInfo.page, 1);

    uint8_t row[9] = {};
    int32_t nDone = -1;
    EXPECT_EQ(FltWriteFile(hRead, row, 1, &nDone), FLT_ERR_PARAM);
    // The count is set to 0 even on a refusal, so a caller does not read an old value from it.
    EXPECT_EQ(nDone, 0);
    EXPECT_EQ(FltReadFile(hWrite, row, 1, &nDone), FLT_ERR_PARAM);
    EXPECT_EQ(FltReadFile(hRead, nullptr, 1, &nDone), FLT_ERR_PARAM);
    EXPECT_EQ(FltReadFile(hRead, row, 1, nullptr), FLT_ERR_PARAM);
    // Reset because earlier calls have stored a count; only then does -1 below show that it was
    // left alone.
    nDone = -1;
    EXPECT_EQ(FltReadFile(nullptr, row, 1, &nDone), FLT_ERR_PARAM);
    EXPECT_EQ(nDone, -1) << "the dispatcher answers a null handle itself";

    FilterFileInfo next = readInfo;
    EXPECT_EQ(FltNewPage(hRead, &next), FLT_OK);
    EXPECT_EQ(std::memcmp(&next, &readInfo, sizeof next), 0) << "a single-page format changes nothing";
    EXPECT_EQ(FltCloseFile(nullptr, 1), FLT_ERR_PARAM);
    EXPECT_EQ(FltCloseFile(hRead, 1), FLT_OK);
    // No rows were written to this handle, so it is closed without a commit.
    EXPECT_EQ(FltCloseFile(hWrite, 0), FLT_OK);
}

} // namespace
