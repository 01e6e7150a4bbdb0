/*
 * Checks how a raster image reaches a device context, using a recording context that keeps the
 * calls made to it. The drawing tests fill an image from a grid, draw it, and inspect the bitmap
 * sizes, rectangles and leading bytes of the recorded calls. Between them they cover three sources
 * for a draw: the stored cells, smaller previews of the cells, and one reduced screen image of the
 * whole picture. Two tests install a counting progress sink to see when that screen image is
 * remade.
 */
#include "platform/HeadlessProgressSink.h"
#include "platform/RecordingDC.h"
#include "raster/ScreenSettings.h"
#include "raster/tests/ImagePixels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// A written image of the grid, its rows top first.
std::unique_ptr<CRasterImage> ImageOf(CRasterImage::PixelKind kind, const CPixelGrid& grid) {
    std::unique_ptr<CRasterImage> pImage = NewImage(kind);
    const std::vector<uint8_t> palette = PaletteFor(kind);
    EXPECT_TRUE(pImage->Create(grid.nWidth, grid.nHeight, palette.empty() ? nullptr : palette.data(), 0,
                               false, false, 0, false, 0));
    WriteGrid(*pImage, grid, BitsOf(kind), 0, 1);
    pImage->EndPutRows(true);
    return pImage;
}

CPixelGrid Filled(int32_t w, int32_t h, uint32_t nValue) {
    return {w, h, std::vector<uint32_t>(size_t(w) * size_t(h), nValue)};
}

TEST(ImageDraw, PartsDrawnBelow720PerMilleAreReducedFirst) {
    // 1000 x 10 pixels over two cells, drawn 10 high: the width decides the zoom.
    std::unique_ptr<CRasterImage> pImage = ImageOf(CRasterImage::pixelColor, RandomGrid(1000, 10, 24, 3));
    struct Case {
        int32_t nDestWidth;
        int32_t nDrawnWidth;
        int32_t nDrawnHeight;
    };
    // 719 / 1000 is just under 0.72, so the bitmap shrinks to 719 x 7 (10 x 0.719 = 7.19). At 720
    // the full 1000 x 10 goes out, although the target height of 7 is itself only 0.7 of the
    // source.
    for (const Case c : {Case{719, 719, 7}, Case{720, 1000, 10}, Case{2000, 1000, 10}}) {
        CRecordingDC dc;
        ASSERT_EQ(
            pImage->DrawCell(dc, {0, 0, 1000, 10}, {0, 0, c.nDestWidth, 7}, CDeviceContext::SourceOp::copy),
            1);
        const CRecordedCall& call = dc.Calls().back();
        EXPECT_EQ(call.m_nBitmapWidth, c.nDrawnWidth) << c.nDestWidth;
        EXPECT_EQ(call.m_nBitmapHeight, c.nDrawnHeight) << c.nDestWidth;
        EXPECT_EQ(call.m_rcSource, (CDeviceRect{0, 0, c.nDrawnWidth, c.nDrawnHeight}));
    }
    // A source of no width or a target of no height returns 0 and leaves the context untouched.
    CRecordingDC dc;
    EXPECT_EQ(pImage->DrawCell(dc, {5, 0, 5, 10}, {0, 0, 10, 10}, CDeviceContext::SourceOp::copy), 0);
    EXPECT_EQ(pImage->DrawRect(dc, {0, 0, 0, 10}, {0, 0, 10, 10}), 0);
    EXPECT_EQ(pImage->DrawRect(dc, {0, 0, 10, 10}, {0, 0, 10, 0}), 0);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(ImageDraw, AReducedMonoPictureKeepsItsInk) {
    // White (entry 0) with one black (entry 1) line at column 1, which nearest-pixel halving drops.
    CPixelGrid grid = Filled(64, 64, 0);
    for (int32_t y = 0; y < 64; ++y)
        grid.pixels[size_t(y) * 64 + 1] = 1;
    std::unique_ptr<CRasterImage> pImage = ImageOf(CRasterImage::pixelMono, grid);
    CRecordingDC dc;
    ASSERT_EQ(pImage->DrawRect(dc, {0, 0, 64, 64}, {0, 0, 32, 32}), 1);
    const CRecordedCall& call = dc.Calls().back();
    ASSERT_EQ(call.m_nBitmapWidth, 32);
    const size_t nStride = call.m_bitmapBytes.size() / size_t(call.m_nBitmapHeight);
    // Bit 0x80 is the row's leftmost pixel, made from columns 0 and 1, so it must carry the line's
    // ink.
    for (int32_t y = 0; y < call.m_nBitmapHeight; ++y)
        EXPECT_EQ(call.m_bitmapBytes[size_t(y) * nStride] & 0x80, 0x80) << "row " << y;
}

TEST(ImageDraw, AMirroredPictureIsWalkedFromTheRightEdgeLeftward) {
    std::unique_ptr<CRasterImage> pImage = ImageOf(CRasterImage::pixelGray, RandomGrid(1100, 700, 8, 5));
    pImage->ToggleMirror();
    CRecordingDC dc;
    ASSERT_EQ(pImage->DrawRect(dc, {0, 0, 1100, 700}, {0, 0, 2200, 1400}), 1);
    const auto calls = dc.CallsOf(CRecordedCall::Op::stretchBitmap);
    // Three cells across (512, 512, 76) and two down (512, 188) make six stretches, the top row's
    // three first.
    ASSERT_EQ(calls.size(), 6u);
    // Stored cells 512, 512, 76 wide run from the right: edges 2200, 1176, 152, 0.
    const int32_t edges[] = {2200, 1176, 152, 0};
    // At zoom 2 a 512-pixel cell covers 1024: 2200 - 1024 = 1176, 1176 - 1024 = 152, and the
    // 76-pixel cell takes the last 152. Left exceeds right in each rectangle, which is how the
    // mirroring is expressed.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i]->m_rect.left, edges[i]) << i;
        EXPECT_EQ(calls[i]->m_rect.right, edges[i + 1]) << i;
        EXPECT_EQ(calls[i]->m_bitmapFormat, CDeviceBitmap::Format::indexed8);
        EXPECT_EQ(calls[i]->m_colorTable.size(), 1024u);
    }
}

TEST(ImageDraw, TheScreenScaleFitsTheScreenWithin8192Pixels) {
    // On a 1024 x 768 screen, 1024 / 2000 = 0.512 and 768 / 3072 = 0.25. For a width of 200000 the
    // screen fit alone would be 0.00512, less than one row of the 100; the expected 0.04096 is
    // 8192 / 200000. A 16 x 16 picture is not enlarged past 1.
    const struct {
        int32_t nWidth;
        int32_t nHeight;
        double dScale;
    } cases[] = {{2000, 100, 0.512}, {200000, 100, 0.04096}, {16, 16, 1.0}, {100, 3072, 0.25}};
    CColorImage image;
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(image.ChooseScreenScale(c.nWidth, c.nHeight), c.dScale)
            << c.nWidth << " x " << c.nHeight;
}

TEST(ImageDraw, AtOrBelowTheScreenScaleOneStretchOfTheScreenImageDrawsAll) {
    std::unique_ptr<CRasterImage> pImage = ImageOf(CRasterImage::pixelColor, Filled(1100, 700, 0x0000FF));
    CRecordingDC dc;
    // Half size is below the screen scale of 1024 / 1100, about 0.93, so one stretch stands in for
    // the six cells.
    ASSERT_EQ(pImage->DrawRect(dc, {0, 0, 1100, 700}, {0, 0, 550, 350}), 1);
    ASSERT_EQ(dc.Calls().size(), 1u);
    const CRecordedCall& call = dc.Calls().back();
    const double s = pImage->ScreenScale();
    EXPECT_DOUBLE_EQ(s, 1024.0 / 1100.0);
    EXPECT_EQ(call.m_bitmapFormat, CDeviceBitmap::Format::bgrx32);
    EXPECT_EQ(call.m_nBitmapWidth, int32_t(1100 * s));
    // The size is truncated, not rounded: 700 x 0.9309 is about 651.6 and gives 651.
    EXPECT_EQ(call.m_rcSource, (CDeviceRect{0, 0, int32_t(1100 * s), int32_t(700 * s)}));
    EXPECT_EQ(call.m_bitmapBytes[0], 0xFF) << "blue first";

    // A paste changes the cells: the next draw shows it.
    const std::vector<uint8_t> green(size_t(pImage->RowStride()) * 700, 0);
    std::vector<uint8_t> pixels(green);
    // 1100 x 3 = 3300 bytes is a multiple of four, so rows need no padding, and stepping by three
    // from byte 1 hits the green of each pixel across the whole buffer.
    for (size_t i = 1; i < pixels.size(); i += 3)
        pixels[i] = 0xFF;
    ASSERT_EQ(pImage->PastePixels({0, 0, 1100, 700}, pixels.data(), nullptr, 0), 1);
    CRecordingDC after;
    ASSERT_EQ(pImage->DrawRect(after, {0, 0, 1100, 700}, {0, 0, 550, 350}), 1);
    EXPECT_EQ(after.Calls().back().m_bitmapBytes[0], 0) << "no longer blue";
    EXPECT_EQ(after.Calls().back().m_bitmapBytes[1], 0xFF) << "green";
}

// Records what the screen image's progress bar showed.
class CBarSink : public CHeadlessProgressSink {
public:
    // Begin overwrites the text and upper limit, while the steps and ends keep adding up, so a
    // test can read totals over several draws.
    void Begin(std::string_view text, int nUpper) override {
        m_text = text;
        m_nUpper = nUpper;
    }
    void OffsetPos(int nDelta) override { m_nSteps += nDelta; }
    void End() override { ++m_nEnds; }
    std::string m_text;
    int m_nUpper = 0;
    int m_nSteps = 0;
    int m_nEnds = 0;
};

TEST(ImageDraw, MakingTheScreenImageStepsABarOncePerCell) {
    std::unique_ptr<CRasterImage> pImage = ImageOf(CRasterImage::pixelColor, Filled(1100, 700, 0x0000FF));
    CBarSink sink;
    // Installed after the image is built, so that steps made while filling it are not counted.
    CProgressSink* pBefore = InstallProgressSink(&sink);
    const auto draw = [&] {
        CRecordingDC dc;
        EXPECT_EQ(pImage->DrawRect(dc, {0, 0, 1100, 700}, {0, 0, 550, 350}), 1);
    };
    draw();
    EXPECT_EQ(sink.m_nSteps, 0) << "the screen image kept up while the cells were filed serves the draw";
    std::vector<uint8_t> pixels(size_t(pImage->RowStride()) * 700, 0);
    ASSERT_EQ(pImage->PastePixels({0, 0, 1100, 700}, pixels.data(), nullptr, 0), 1);
    // The paste makes the screen image stale: the first of these draws remakes it, one step per
    // cell, and the next finds it current.
    draw();
    draw();
    InstallProgressSink(pBefore);
    const int nCells = pImage->CellsAcross() * pImage->CellsDown();
    EXPECT_EQ(nCells, 6);
    EXPECT_EQ(sink.m_text, "The preview image is being updated");
    EXPECT_EQ(sink.m_nUpper, nCells);
    EXPECT_EQ(sink.m_nSteps, nCells) << "the second draw reuses the screen image";
    EXPECT_EQ(sink.m_nEnds, 1);
}

TEST(ImageDraw, ModerateEnlargementsOnTheScreenAreDrawnFromTheCellPreviews) {
    // 1100 x 700 on a 1024 x 768 screen: previews at the square root of 1024 / 1100, serving up to
    // 2.1 times that; printers and larger zooms get the cells themselves.
    const int32_t nPreviewWidth = static_cast<int32_t>(512 * std::sqrt(1024.0 / 1100.0));
    CDeviceCaps printer;
    printer.m_technology = CDeviceCaps::Technology::printer;
    printer.m_bStretchRows = false;
    struct CCase {
        bool bPreviews;
        int32_t nZoom;
        CDeviceCaps caps;
        int32_t nBitmapWidth;
    };
    // sqrt(1024 / 1100) is about 0.9648, so the preview of a 512 cell is 493 wide, and 2.1 times
    // that scale is about 2.03. Zoom 2 is therefore served by previews. The other three cases each
    // change one thing, the zoom, the previews flag or the device, and get the 512-wide cell.
    for (const CCase& c : {CCase{true, 2, {}, nPreviewWidth}, CCase{true, 3, {}, 512},
                           CCase{false, 2, {}, 512}, CCase{true, 2, printer, 512}}) {
        std::unique_ptr<CRasterImage> pImage = NewImage(CRasterImage::pixelColor);
        ASSERT_TRUE(pImage->Create(1100, 700, nullptr, 0, false, false, 0, c.bPreviews, 0));
        WriteGrid(*pImage, Filled(1100, 700, 0x00FF00), 24, 0, 1);
        pImage->EndPutRows(true);
        CRecordingDC dc(c.caps);
        ASSERT_EQ(pImage->DrawRect(dc, {0, 0, 1100, 700}, {0, 0, 1100 * c.nZoom, 700 * c.nZoom}), 1);
        ASSERT_EQ(dc.Calls().size(), 6u) << "one stretch per cell";
        const CRecordedCall& first = dc.Calls().front();
        EXPECT_EQ(first.m_nBitmapWidth, c.nBitmapWidth) << c.bPreviews << " " << c.nZoom;
        EXPECT_EQ(first.m_rcSource, (CDeviceRect{0, 0, c.nBitmapWidth, c.nBitmapWidth}));
        EXPECT_EQ(first.m_rect, (CDeviceRect{0, 0, 512 * c.nZoom, 512 * c.nZoom}));
        EXPECT_EQ(first.m_bitmapBytes[1], 0xFF) << "green";
        // The cell at the right edge is 76 pixels wide: its preview part ends at the preview's edge.
        const CRecordedCall& edge = dc.Calls()[2];
        EXPECT_EQ(edge.m_rect, (CDeviceRect{1024 * c.nZoom, 0, 1100 * c.nZoom, 512 * c.nZoom}));
        EXPECT_EQ(edge.m_rcSource.right, edge.m_nBitmapWidth);
    }
}

TEST(ImageDraw, TogglingTheInversionBackServesTheScreenImageKeptFromBefore) {
    for (const CRasterImage::PixelKind kind : {CRasterImage::pixelColor, CRasterImage::pixelGray}) {
        std::unique_ptr<CRasterImage> pImage = ImageOf(kind, Filled(1100, 700, 0x40));
        const int nCells = pImage->CellsAcross() * pImage->CellsDown();
        CBarSink sink;
        CProgressSink* pBefore = InstallProgressSink(&sink);
        const auto draw = [&] {
            CRecordingDC dc;
            EXPECT_EQ(pImage->DrawRect(dc, {0, 0, 1100, 700}, {0, 0, 550, 350}), 1);
            // The bytes are returned as a copy, because the recording context dies with the
            // lambda.
            return dc.Calls().back().m_bitmapBytes;
        };
        const std::vector<uint8_t> normal = draw();
        pImage->ToggleInvert();
        draw();
        EXPECT_EQ(sink.m_nSteps, nCells) << kind << ": the first toggle makes the other polarity's";
        pImage->ToggleInvert();
        EXPECT_EQ(draw(), normal) << kind;
        pImage->ToggleInvert();
        draw();
        EXPECT_EQ(sink.m_nSteps, nCells) << kind << ": later toggles make none";
        // A paste leaves neither current.
        std::vector<uint8_t> pixels(size_t(pImage->RowStride()) * 700, 0);
        ASSERT_EQ(pImage->PastePixels({0, 0, 1100, 700}, pixels.data(), nullptr, 0), 1);
        draw();
        // One more set of steps, not two: the draw remakes just the polarity on show.
        EXPECT_EQ(sink.m_nSteps, 2 * nCells) << kind;
        InstallProgressSink(pBefore);
    }
}

TEST(ImageDraw, AViewOutsideThePictureShowsTheWorkSpace) {
    std::unique_ptr<CRasterImage> pImage = ImageOf(CRasterImage::pixelColor, Filled(1100, 700, 0x40));
    // The settings are shared, so a copy is kept to put back at the end.
    const CScreenSettings saved = CScreenSettings::Get();
    CScreenSettings::Get().m_crWorkSpace = 0x123456;
    // The views start at the right edge, end at the left edge, and lie below the picture with top
    // and bottom swapped. All three still count as drawn and return 1.
    for (const CDeviceRect& src :
         {CDeviceRect{1100, 0, 1200, 100}, CDeviceRect{-100, 0, 0, 100}, CDeviceRect{0, 800, 100, 700}}) {
        CRecordingDC dc;
        EXPECT_EQ(pImage->DrawRect(dc, src, {10, 20, 110, 120}), 1);
        const std::vector<const CRecordedCall*> fills = dc.CallsOf(CRecordedCall::Op::rectangle);
        ASSERT_EQ(fills.size(), 1u) << src.left << "," << src.top;
        EXPECT_EQ(fills[0]->m_rect, (CDeviceRect{10, 20, 110, 120}));
        EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(0x123456));
        // With a null pen the rectangle has no outline, so the work space is one colour up to its
        // border.
        EXPECT_EQ(fills[0]->m_state.m_pen.m_style, CPen::Style::null);
        EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::stretchBitmap).empty());
    }
    CScreenSettings::Get() = saved;
}

} // namespace
