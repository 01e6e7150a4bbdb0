// The screen image kept up cell by cell while bands are filed: what it shows while rows are written,
// that it matches the one made afresh from the cells, and that a cell thinner than a screen pixel
// still shows.

#include "platform/RecordingDC.h"
#include "raster/tests/CountingSink.h"
#include "raster/tests/ImagePixels.h"

#include <gtest/gtest.h>

namespace {

CPixelGrid Filled(int32_t w, int32_t h, uint32_t nValue) {
    return {w, h, std::vector<uint32_t>(size_t(w) * size_t(h), nValue)};
}

// The screen image's pixel (x, y), blue in the low byte as in a 24-bit pixel value, from a recorded
// stretch of it.
uint32_t ScreenPixel(const CRecordedCall& call, int32_t x, int32_t y) {
    const uint8_t* p = call.m_bitmapBytes.data() + (size_t(y) * size_t(call.m_nBitmapWidth) + size_t(x)) * 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}

// Writes the rows of the grid from the top, in one block.
void WriteRows(CRasterImage& image, const CPixelGrid& grid, int nBits, int32_t nFirst, int32_t nCount) {
    const size_t nStride = size_t(image.RowStride());
    std::vector<uint8_t> block(size_t(nCount) * nStride, 0);
    for (int32_t i = 0; i < nCount; ++i)
        for (int32_t x = 0; x < grid.nWidth; ++x)
            SetPixelAt(&block[size_t(nCount - 1 - i) * nStride], nBits, x, grid.At(x, nFirst + i));
    ASSERT_EQ(image.AppendRows(block.data(), nCount), nCount);
}

TEST(ScreenImageRefresh, WhileRowsAreWrittenOnlyTheScreenImageShowsWithTheCellsFiledSoFar) {
    CColorImage image;
    ASSERT_TRUE(image.Create(1100, 700, nullptr, 0, false, false, 0, false, 0));
    const CPixelGrid grid = Filled(1100, 700, 0x2040C0);
    // The first band row (512 rows) is filed; the rest of the picture is still white.
    WriteRows(image, grid, 24, 0, 600);
    CRecordingDC dc;
    ASSERT_EQ(image.DrawRect(dc, {0, 0, 1100, 700}, {0, 0, 4400, 2800}), 1);
    ASSERT_EQ(dc.Calls().size(), 1u) << "one stretch of the screen image whatever the zoom";
    const CRecordedCall& call = dc.Calls().front();
    const double s = image.ScreenScale();
    ASSERT_EQ(call.m_nBitmapWidth, int32_t(1100 * s));
    EXPECT_EQ(call.m_rect, (CDeviceRect{0, 0, 4400, 2800}));
    EXPECT_EQ(ScreenPixel(call, 0, 0), 0x2040C0u);
    EXPECT_EQ(ScreenPixel(call, call.m_nBitmapWidth - 1, int32_t(511 * s)), 0x2040C0u);
    EXPECT_EQ(ScreenPixel(call, 0, call.m_nBitmapHeight - 1), 0xFFFFFFu) << "the band row not yet filed";
    CDeviceCaps printer;
    printer.m_technology = CDeviceCaps::Technology::printer;
    CRecordingDC printing(printer);
    EXPECT_EQ(image.DrawRect(printing, {0, 0, 1100, 700}, {0, 0, 1100, 700}), 1);
    EXPECT_TRUE(printing.Calls().empty()) << "a printer gets nothing while rows are written";

    WriteRows(image, grid, 24, 600, 100);
    ASSERT_EQ(image.EndPutRows(true), 1);
    CRecordingDC after;
    ASSERT_EQ(image.DrawRect(after, {0, 0, 1100, 700}, {0, 0, 4400, 2800}), 1);
    EXPECT_EQ(after.Calls().size(), 6u) << "written, the cells themselves serve a large zoom";
}

TEST(ScreenImageRefresh, TheScreenImageKeptUpMatchesTheOneMadeFromTheCells) {
    const struct {
        CRasterImage::PixelKind kind;
        int nRotation;
        bool bMirrored;
        bool bInverted;
        bool bPreviews;
        int nRowOrder;
    } cases[] = {
        {CRasterImage::pixelColor, 0, false, false, false, 0},
        {CRasterImage::pixelGray, 90, true, false, true, 1},
        {CRasterImage::pixelPalette, 270, false, true, false, 0},
        {CRasterImage::pixelColor, 180, true, true, true, 1},
        {CRasterImage::pixelGray, 0, false, true, true, 0},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.kind) + " turned " + std::to_string(c.nRotation) +
                                 (c.bMirrored ? " mirrored" : "") + (c.bInverted ? " inverted" : "") +
                                 (c.bPreviews ? " with previews" : "");
        std::unique_ptr<CRasterImage> pImage = NewImage(c.kind);
        const std::vector<uint8_t> palette = PaletteFor(c.kind);
        ASSERT_TRUE(pImage->Create(1100, 700, palette.data(), c.nRotation, c.bInverted, c.bMirrored, 0,
                                   c.bPreviews, c.nRowOrder));
        WriteGrid(*pImage, RandomGrid(1100, 700, BitsOf(c.kind), 9), BitsOf(c.kind), c.nRowOrder, 4);
        ASSERT_EQ(pImage->EndPutRows(true), 1);
        const CDeviceRect whole{0, 0, pImage->Width(), pImage->Height()};
        // At half size the screen image serves; at twice the size the previews, when there are some.
        const auto draws = [&] {
            std::vector<std::vector<uint8_t>> bytes;
            for (const int nDouble : {1, 4}) {
                CRecordingDC dc;
                EXPECT_EQ(pImage->DrawRect(dc, whole,
                                           {0, 0, whole.right * nDouble / 2, whole.bottom * nDouble / 2}),
                          1);
                for (const CRecordedCall& call : dc.Calls())
                    bytes.push_back(call.m_bitmapBytes);
            }
            return bytes;
        };
        CCountingSink sink;
        CProgressSink* pBefore = InstallProgressSink(&sink);
        const std::vector<std::vector<uint8_t>> kept = draws();
        InstallProgressSink(pBefore);
        EXPECT_EQ(sink.m_nTotal, 0) << name << ": the screen image kept up serves without being made";
        ASSERT_TRUE(pImage->BuildScreenImage()) << name;
        EXPECT_EQ(draws(), kept) << name;
    }
}

TEST(ScreenImageRefresh, ACellThinnerThanAScreenPixelStillShows) {
    // 8 x 20000 at a screen scale of 1/16: each cell is half a screen pixel wide.
    CColorImage image;
    ASSERT_TRUE(image.Create(8, 20000, nullptr, 0, false, false, 0, false, 0));
    WriteRows(image, Filled(8, 20000, 0x000000), 24, 0, 20000);
    ASSERT_DOUBLE_EQ(image.ScreenScale(), 1.0 / 16.0);
    CRecordingDC dc;
    ASSERT_EQ(image.DrawRect(dc, {0, 0, 8, 20000}, {0, 0, 8, 20000}), 1);
    const CRecordedCall& call = dc.Calls().front();
    ASSERT_EQ(call.m_nBitmapWidth, 1);
    ASSERT_EQ(call.m_nBitmapHeight, 1250);
    for (int32_t y = 0; y < call.m_nBitmapHeight; ++y)
        ASSERT_EQ(ScreenPixel(call, 0, y), 0u) << "screen row " << y;
}

} // namespace
