// Images past the memory budget keep their cells in temporary files when the options allow it.

#include "platform/tests/ToolRun.h"
#include "raster/tests/ImagePixels.h"
#include "raster/tests/TileStoreFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads the big-endian form in which PNG stores its numbers. The caller has to make sure that at +
// 3 lies inside the buffer.
uint32_t Be32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Writes every row of the image at once, with a gradient that compresses a little.
void FillImage(CRasterImage& image) {
    Bytes rows(size_t(image.RowStride()) * size_t(image.Height()));
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = uint8_t(i / 7);
    // A failing ASSERT leaves only this function; the calling test goes on.
    ASSERT_EQ(image.AppendRows(rows.data(), image.Height()), image.Height());
    image.EndPutRows(true);
}

class ImageSpill : public CTileStoreFixture {
protected:
    // The options are global and count when an image is created, so this has to run before Create.
    void Allow(bool bCompress) {
        CTileStoreOptions::Get().m_nOptions =
            CTileStoreOptions::kTempFiles | (bCompress ? CTileStoreOptions::kCompress : 0);
    }
};

} // namespace

TEST_F(ImageSpill, ALargeColourImageKeepsItsCellsAsPngFiles) {
    Allow(true);
    {
        CColorImage image;
        ASSERT_EQ(image.Create(3000, 2000, nullptr, 0, false, false, 0, false, 0), 1);
        FillImage(image);
        const auto files = BandFiles();
        // Cells measure up to 512 x 512, so 3000 x 2000 takes 6 columns by 4 rows. The last column
        // is 3000 - 5 x 512 = 440 wide, seen in 4 files, and the last row 2000 - 3 x 512 = 464
        // high, seen in 6.
        ASSERT_EQ(files.size(), 24u);
        size_t nNarrow = 0;
        size_t nLow = 0;
        for (const auto& file : files) {
            EXPECT_TRUE(RunTool({"pngcheck", file.string()}).Succeeded()) << file;
            const Bytes png = ReadFile(file);
            // A PNG opens with an 8-byte signature, a 4-byte length and a 4-byte type, which puts
            // the width at offset 16 and the height at 20.
            ASSERT_GT(png.size(), 24u);
            nNarrow += Be32(png, 16) == 440;
            nLow += Be32(png, 20) == 464;
        }
        EXPECT_EQ(nNarrow, 4u);
        EXPECT_EQ(nLow, 6u);
    }
    // The image ended with the scope above, and its files have to be gone with it.
    EXPECT_TRUE(BandFiles().empty());
}

TEST_F(ImageSpill, UncompressedCellFilesHoldTheRawRows) {
    Allow(false);
    CColorImage image;
    ASSERT_EQ(image.Create(3000, 2000, nullptr, 0, false, false, 0, false, 0), 1);
    FillImage(image);
    size_t nFull = 0;
    // A full cell is 512 x 512 x 3 = 786432 bytes, so the file has neither header nor row padding.
    for (const auto& file : BandFiles())
        nFull += std::filesystem::file_size(file) == 786432;
    EXPECT_EQ(nFull, 15u); // 5 full columns by 3 full rows
    EXPECT_EQ(BandFiles().size(), 24u);
}

TEST_F(ImageSpill, GreyCellFilesHoldRunLengthStreams) {
    Allow(true);
    CGrayImage image;
    const auto ramp = GreyRamp(false);
    ASSERT_EQ(image.Create(4000, 4001, ramp.data(), 0, false, false, 0, false, 0), 1);
    FillImage(image);
    const auto files = BandFiles();
    // 4000 and 4001 both need 8 cells of 512, hence 8 x 8 files.
    ASSERT_EQ(files.size(), 64u);
    for (const auto& file : files) {
        const Bytes stream = ReadFile(file);
        // Needed before stepping back two bytes from the end.
        ASSERT_GE(stream.size(), 2u);
        EXPECT_EQ(Bytes(stream.end() - 2, stream.end()), Bytes({0x00, 0x01})) << file;
    }
}

TEST_F(ImageSpill, ImagesWithinTheBudgetOrOfOneBitStayInMemory) {
    Allow(true);
    const auto ramp = GreyRamp(false);
    CGrayImage exact; // 4000 x 4000 bytes: exactly the budget
    ASSERT_EQ(exact.Create(4000, 4000, ramp.data(), 0, false, false, 0, false, 0), 1);
    EXPECT_FALSE(exact.UsesTempFiles());
    FillImage(exact);
    EXPECT_TRUE(BandFiles().empty());
    CGrayImage over;
    // One more row makes 16,004,000 bytes against a budget of 16,000,000. The choice already shows
    // after Create, before a row is written.
    ASSERT_EQ(over.Create(4000, 4001, ramp.data(), 0, false, false, 0, false, 0), 1);
    EXPECT_TRUE(over.UsesTempFiles());
    const auto palette = WhiteBlack();
    CMonoImage mono; // 50 MB of rows
    ASSERT_EQ(mono.Create(20000, 20000, palette.data(), 0, false, false, 0, false, 0), 1);
    EXPECT_FALSE(mono.UsesTempFiles());
    // An image of this size goes to files in the tests above; here only the cleared option keeps
    // it in memory.
    CTileStoreOptions::Get().m_nOptions = 0;
    CColorImage notAllowed;
    ASSERT_EQ(notAllowed.Create(3000, 2000, nullptr, 0, false, false, 0, false, 0), 1);
    EXPECT_FALSE(notAllowed.UsesTempFiles());
}
