// Real files made by the reference tools, read through the filter library and its plug-ins.
#include "exchange/ImageImport.h"
#include "filters/testing/FilterTestFiles.h"
#include "platform/MemoryProfileStore.h"
#include "platform/tests/ToolRun.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <typeindex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Googletest makes a new fixture object for each test, so a changed option or the reader's state
// does not reach the next test. The folder name carries the process id, which keeps test programs
// running side by side out of each other's files; within one process the tests run in turn and
// share the name, so each must remove the folder when it ends.
class ImageImportFile : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = fs::temp_directory_path() / ("image-import-" + std::to_string(::getpid()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The path of a file made by the tool, in whose arguments {} stands for that path.
    std::string Make(const std::string& strName, const std::vector<std::string>& args) {
        const std::string strPath = (m_folder / strName).string();
        // The tool writes its picture to the path among its arguments, so what it prints is
        // dropped here.
        CommandOutput(Filled(args, {{"{}", strPath}}));
        return strPath;
    }
    CImageImportResult Import(const std::string& strPath) {
        return ImportImageFile(strPath, m_formats, m_reader, m_options);
    }
    // Reads one row at a time, starting at the top row. The buffer has room for a full stride, but
    // the copy stops at RowBytes, so padding bytes never enter a comparison. The checks inside do
    // not stop the test; callers that index the result rely on the image having its expected
    // height.
    static std::vector<std::vector<uint8_t>> TopRowsOf(CRasterImage& image) {
        std::vector<std::vector<uint8_t>> rows;
        EXPECT_TRUE(image.BeginRead(0, 0));
        std::vector<uint8_t> row(size_t(image.RowStride()));
        for (int32_t y = 0; y < image.Height(); ++y) {
            EXPECT_EQ(image.ReadRows(row.data(), 1), 1);
            rows.emplace_back(row.begin(), row.begin() + image.RowBytes());
        }
        image.EndPutRows(true);
        return rows;
    }

    fs::path m_folder;
    CImageFormatList m_formats{nullptr};
    CFilterLibraryReader m_reader;
    CImageImportOptions m_options;
};

// The rectangle covers columns 0 to 99 of rows 0 to 49. A bitmap with positive height stores its
// bottom row first, so finding the drawn pixels in rows[0] also shows that rows come back from the
// top.
TEST_F(ImageImportFile, MonoBitmapIsBlackWhereDrawn) {
    const std::string strPath = Make("MONO.BMP", {"convert", "-size", "600x300", "xc:white", "-fill", "black",
                                                  "-draw", "rectangle 0,0 99,49", "-monochrome", "-units",
                                                  "PixelsPerInch", "-density", "300", "BMP3:{}"});
    CImageImportResult result = Import(strPath);
    ASSERT_NE(result.m_pImage, nullptr) << result.m_nMessageId;
    CRasterImage& image = *result.m_pImage;
    EXPECT_EQ(std::type_index(typeid(image)), std::type_index(typeid(CMonoImage)));
    EXPECT_EQ(image.Width(), 600);
    EXPECT_EQ(image.Height(), 300);
    // Bitmaps state whole pixels per metre: 300 dpi is 11811.02, stored as a whole number, and
    // must come back as exactly 300.
    EXPECT_EQ(result.m_nResolution, 300);
    const auto rows = TopRowsOf(image);
    EXPECT_EQ(rows[0][0], 0xFF);   // drawn: index 1, black
    EXPECT_EQ(rows[48][10], 0xFF); // pixels 80..87 drawn
    EXPECT_EQ(rows[48][14], 0x00); // pixels 112..119 not
    EXPECT_EQ(rows[60][0], 0x00);
    // The last byte of the last row: 600 pixels fill bytes 0 to 74, and this one holds pixels 592
    // to 599.
    EXPECT_EQ(rows[299][74], 0x00);
}

TEST_F(ImageImportFile, GreyTiffRowsMatchTheReference) {
    const std::string strPath =
        Make("g.tif", ToolArgs("convert",
                               Words("-size 300x200 gradient: -colorspace Gray -depth 8 -compress none "
                                     "-units PixelsPerInch -density 300"),
                               "{}"));
    // The raw grey format has no header and no row padding, so pixel (x, y) is byte y * 300 + x.
    const Bytes reference = CommandOutput({"convert", strPath, "gray:-"});
    // The second file holds the same page twice. It must give the 200 rows of a single page; as
    // both pages are equal, the test does not tell which of them was read.
    const std::string strTwoPages = Make("two.tif", {"tiffcp", strPath, strPath, "{}"});
    for (const std::string& strFile : {strPath, strTwoPages}) {
        CImageImportResult result = Import(strFile);
        ASSERT_NE(result.m_pImage, nullptr) << result.m_nMessageId;
        CRasterImage& image = *result.m_pImage;
        EXPECT_EQ(std::type_index(typeid(image)), std::type_index(typeid(CGrayImage)));
        EXPECT_EQ(result.m_nResolution, 300);
        // Pixels are indexes, so they are compared through the palette, which has four bytes per
        // entry: index 7 is looked up at byte 28. An inverted file with an inverted palette would
        // therefore pass as well.
        std::vector<uint8_t> palette(4 * 256);
        ASSERT_TRUE(image.GetPaletteEntries(palette.data()));
        const auto rows = TopRowsOf(image);
        ASSERT_EQ(rows.size(), 200u);
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < 300; ++x)
                ASSERT_EQ(palette[4 * rows[y][x]], reference[y * 300 + x]) << strFile << " " << x << "," << y;
    }
}

TEST_F(ImageImportFile, ColourBitmapWithoutResolutionGetsTheDefault) {
    const std::string strPath =
        Make("c.bmp", {"convert", "-size", "40x30", "xc:rgb(200,100,50)", "-type", "TrueColor", "BMP3:{}"});
    CImageImportResult result = Import(strPath);
    ASSERT_NE(result.m_pImage, nullptr) << result.m_nMessageId;
    EXPECT_EQ(std::type_index(typeid(*result.m_pImage)), std::type_index(typeid(CColorImage)));
    // The file is made without a density, so the resolution comes from the options, which start at
    // 400.
    EXPECT_EQ(result.m_nResolution, 400);
    const auto rows = TopRowsOf(*result.m_pImage);
    // Rows hold blue first, so rgb(200,100,50) reads as 50, 100, 200. Row 29 is the bottom row of
    // 30.
    EXPECT_EQ(std::vector<uint8_t>(rows[29].begin(), rows[29].begin() + 3),
              (std::vector<uint8_t>{50, 100, 200}));
    // The same file again with another option shows that the value is taken from the options at
    // each import.
    m_options.m_nDefaultResolution = 250;
    EXPECT_EQ(Import(strPath).m_nResolution, 250);
}

// The name has two dots and an upper-case ending: the text after the last dot has to pick the
// format, whatever its case.
TEST_F(ImageImportFile, JpegIsWithinOneOfTheReferenceDecoder) {
    const std::string strPath = Make(
        "photo.jpeg.JPG",
        Words("convert -size 640x480 gradient:red-blue -units PixelsPerInch -density 200 -quality 90 {}"));
    // The decoder options fix the integer transform and plain upsampling, so that the two decoders
    // may differ by rounding of at most one step per sample.
    const Bytes ppm = CommandOutput({"djpeg", "-dct", "int", "-nosmooth", "-pnm", strPath});
    const size_t nPixels = size_t(640) * 480 * 3;
    ASSERT_GE(ppm.size(), nPixels);
    // The reference starts with a text header. Counting 640 * 480 * 3 = 921600 bytes back from the
    // end finds the first pixel without parsing it.
    const uint8_t* pReference = ppm.data() + ppm.size() - nPixels;
    CImageImportResult result = Import(strPath);
    ASSERT_NE(result.m_pImage, nullptr) << result.m_nMessageId;
    EXPECT_EQ(result.m_nResolution, 200);
    const auto rows = TopRowsOf(*result.m_pImage);
    // The reference has red first, the rows blue first. For x = 1 and red (c = 0), byte 3 * 1 + 2
    // - 0 = 5 of the row is compared with byte 3 of the reference row.
    for (size_t y = 0; y < 480; ++y)
        for (size_t x = 0; x < 640; ++x)
            for (size_t c = 0; c < 3; ++c) // rows hold blue, green, red
                ASSERT_LE(std::abs(int(rows[y][3 * x + 2 - c]) - int(pReference[(y * 640 + x) * 3 + c])), 1)
                    << x << "," << y;
}

TEST_F(ImageImportFile, UnreadableFilesNameTheirMessages) {
    const std::string strBmp = Make("cut.bmp", Words("convert -size 64x64 xc:gray -type TrueColor BMP3:{}"));
    // The headers stay whole and the pixels run short: 64 rows of 192 bytes lose their last 2000
    // bytes, more than ten rows.
    fs::resize_file(strBmp, fs::file_size(strBmp) - 2000);
    const struct {
        std::string strPath;
        uint32_t nMessage;
    } cases[] = {
        {Make("lzw.tif", Words("convert -size 64x64 gradient: -depth 8 -compress lzw {}")), 1666},
        {Make("tiles.tif",
              ToolArgs("tiffcp", Words("-c none -t -w 16 -l 16"),
                       Make("strips.tif", Words("convert -size 64x64 gradient: -depth 8 -compress none {}")),
                       "{}")),
         1665},
        {(m_folder / "missing.bmp").string(), 1660},
        {strBmp, 1661},
        {Make("picture.tiff", Words("convert -size 8x8 xc:white {}")), 1659},
    };
    // The messages keep the causes apart: 1660 for a file that does not exist, 1661 for missing
    // pixels, 1665 for tiles, 1666 for LZW. The .tiff file is a proper picture and gets 1659 for
    // its extension, as .tif is the listed one.
    for (const auto& c : cases) {
        const CImageImportResult result = Import(c.strPath);
        EXPECT_EQ(result.m_pImage, nullptr) << c.strPath;
        EXPECT_EQ(result.m_nMessageId, c.nMessage) << c.strPath;
    }
}

} // namespace

namespace {

TEST_F(ImageImportFile, FilesTooShortForTheirHeaderAreDamagedAndOtherBitmapHeadersNotSupported) {
    // ImageMagick's own bitmap carries the larger information header of its version.
    const std::string strMagickBmp = (m_folder / "magick.bmp").string();
    ASSERT_EQ(RunTool({"convert", "-size", "8x8", "xc:gray", strMagickBmp}).m_nExitCode, 0);
    // The stream is a temporary that closes at the end of its statement, so the bytes are on file
    // before the import opens it.
    const auto write = [this](const std::string& strName, const std::string& strBytes) {
        const std::string strPath = (m_folder / strName).string();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    };
    // The six-byte header is built with an explicit length, since a plain C string would end at
    // its first zero byte. The empty files go through eight extensions, so a length check missing
    // for one format shows up under its own path.
    const struct {
        std::string strPath;
        uint32_t nMessage;
    } cases[] = {
        {write("empty.bmp", ""), 1663}, {write("short.bmp", std::string("BM\x36\0\0\0", 6)), 1663},
        {write("empty.tif", ""), 1663}, {write("empty.jpg", ""), 1663},
        {write("empty.pcx", ""), 1663}, {write("empty.ras", ""), 1663},
        {write("empty.rlc", ""), 1663}, {write("empty.cg4", ""), 1663},
        {write("empty.cit", ""), 1663}, {strMagickBmp, 1659},
    };
    for (const auto& c : cases) {
        const CImageImportResult result = Import(c.strPath);
        EXPECT_EQ(result.m_pImage, nullptr) << c.strPath;
        EXPECT_EQ(result.m_nMessageId, c.nMessage) << c.strPath;
    }
}

} // namespace
