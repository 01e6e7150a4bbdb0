/*
 * Checks how CQtPainterDC fills figures with hatch and pattern brushes, by painting small images
 * and reading their pixels back. The painting tests go through Painted, which closes the device
 * context before the image is read, and mostly through FillSquare; LinesOf then tells which hatch
 * lines a tile holds. Hatches and patterns are laid in device pixels from the brush origin,
 * whatever the world transform. A two-tone pattern takes its colours from the device context at
 * the time of the fill, while a colour pattern brings its own.
 */
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF; // 0x00BBGGRR
constexpr uint32_t kBlue = 0xFF0000;
// The same colours as Qt reads them back, 0xAARRGGBB: red is 0x0000FF for the device context but
// 0xFFFF0000 here. The alpha is full because pixel() reports it so for an RGB32 image.
constexpr QRgb kQBlack = 0xFF000000;
constexpr QRgb kQRed = 0xFFFF0000;
constexpr QRgb kQBlue = 0xFF0000FF;
constexpr QRgb kQGreen = 0xFF00FF00;

QImage Painted(int w, int h, QRgb ground, const std::function<void(CQtPainterDC&)>& paint) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ground);
    {
        // The inner scope ends the painting before the image is handed out.
        CQtPainterDC dc(image);
        paint(dc);
    }
    return image;
}

// Fills the square 0..32 with the brush and no outline.
void FillSquare(CDeviceContext& dc, const CBrush& brush) {
    // An outline could pass for a hatch line in the checks.
    dc.SetPen(CPen::Null());
    dc.SetBrush(brush);
    dc.Rectangle({0, 0, 33, 33});
}

// The lines of a hatch found in an 8 x 8 tile: the rows, columns and diagonals whose every pixel is
// inked, and whether the inked pixels are exactly those lines.
struct CHatchLines {
    // Falling lines keep y - x constant and rising ones x + y, both modulo 8. Diagonals wrap at
    // the tile's edge, so each line of any kind has eight pixels.
    int nRows = 0, nColumns = 0, nFalling = 0, nRising = 0;
    bool bNothingElse = true;
};

CHatchLines LinesOf(const QImage& image, int x0, int y0, QRgb ink) {
    // The mask wraps coordinates into the tile, negative ones too: -3 & 7 is 5. Any corner will do
    // whose 8 x 8 tile lies inside the fill, as the hatch repeats every eight pixels.
    auto inked = [&](int x, int y) { return image.pixel(x0 + (x & 7), y0 + (y & 7)) == ink; };
    // Counts the lines k from 0 to 7 of one direction whose eight pixels i all pass the test
    // given.
    auto full = [&](auto onLine) {
        int nLines = 0;
        for (int k = 0; k < 8; ++k) {
            bool bFull = true;
            for (int i = 0; i < 8; ++i)
                bFull = bFull && onLine(k, i);
            nLines += bFull;
        }
        return nLines;
    };
    CHatchLines lines;
    lines.nRows = full([&](int k, int i) { return inked(i, k); });
    lines.nColumns = full([&](int k, int i) { return inked(k, i); });
    lines.nFalling = full([&](int k, int i) { return inked(i, i + k); }); // down to the right
    // For k = 2 this visits (0,2), (1,1), (2,0) and then, wrapped, (3,7) down to (7,3).
    lines.nRising = full([&](int k, int i) { return inked(i, k - i); });  // up to the right
    // A set, because lines cross: one row and one column share a pixel and cover 15, not 16.
    std::set<std::pair<int, int>> covered;
    for (int k = 0; k < 8; ++k) {
        bool bRow = true, bColumn = true, bFalling = true, bRising = true;
        for (int i = 0; i < 8; ++i) {
            bRow = bRow && inked(i, k);
            bColumn = bColumn && inked(k, i);
            bFalling = bFalling && inked(i, i + k);
            bRising = bRising && inked(i, k - i);
        }
        for (int i = 0; i < 8; ++i) {
            if (bRow)
                covered.insert({i, k});
            if (bColumn)
                covered.insert({k, i});
            if (bFalling)
                covered.insert({i, (i + k) & 7});
            if (bRising)
                covered.insert({i, (k - i) & 7});
        }
    }
    // Covered pixels are inked by the way they were found, so a mismatch means ink off every full
    // line, such as a stray dot or a line with a gap.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            lines.bNothingElse = lines.bNothingElse && inked(x, y) == covered.contains({x, y});
    return lines;
}

TEST(QtPainterDCBrush, EachHatchDrawsItsLinesAndTheBackgroundModeDecidesTheGaps) {
    struct CCase {
        uint32_t nHatch;
        CHatchLines expected;
    };
    // The expected counts come in the order rows, columns, falling, rising; bNothingElse keeps its
    // default of true.
    const CCase cases[] = {
        {0, {1, 0, 0, 0}}, // horizontal
        {1, {0, 1, 0, 0}}, // vertical
        {2, {0, 0, 1, 0}}, // falling to the right
        {3, {0, 0, 0, 1}}, // rising to the right
        {4, {1, 1, 0, 0}}, // cross
        {5, {0, 0, 1, 1}}, // diagonal cross
    };
    for (const CCase& c : cases) {
        for (const bool bOpaque : {false, true}) {
            const std::string what =
                "hatch " + std::to_string(c.nHatch) + (bOpaque ? " opaque" : " transparent");
            const QImage image = Painted(40, 40, kQRed, [&](CQtPainterDC& dc) {
                // Ground, background and hatch have three different colours, so a gap's colour
                // tells whether the background was painted.
                dc.SetBkColor(kBlue);
                dc.SetBkMode(bOpaque ? CDeviceContext::BkMode::opaque : CDeviceContext::BkMode::transparent);
                FillSquare(dc, *CBrush::Hatch(c.nHatch, kBlack));
            });
            // A tile well inside the square, clear of its edges.
            const CHatchLines lines = LinesOf(image, 8, 8, kQBlack);
            EXPECT_EQ(lines.nRows, c.expected.nRows) << what;
            EXPECT_EQ(lines.nColumns, c.expected.nColumns) << what;
            EXPECT_EQ(lines.nFalling, c.expected.nFalling) << what;
            EXPECT_EQ(lines.nRising, c.expected.nRising) << what;
            EXPECT_TRUE(lines.bNothingElse) << what;
            for (int y = 8; y < 16; ++y)
                for (int x = 8; x < 16; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    // ASSERT stops at the first wrong pixel instead of reporting up to 64 of them.
                    ASSERT_TRUE(pixel == kQBlack || pixel == (bOpaque ? kQBlue : kQRed))
                        << what << " " << x << "," << y;
                }
            EXPECT_EQ(image.pixel(35, 35), kQRed) << what << ": outside the figure";
        }
    }
    // The hatch numbers end at 5. Beyond them Hatch gives an empty result, so only a number in
    // range may be dereferenced as above.
    EXPECT_FALSE(CBrush::Hatch(6, kBlack));
}

// The first inked row of a horizontal hatch in column x.
int FirstHatchRow(const QImage& image, int x) {
    // Column x has to lie inside the filled figure; -1 means that it holds no ink.
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) == kQBlack)
            return y;
    return -1;
}

TEST(QtPainterDCBrush, HatchesStartAtTheBrushOriginOnDevicePixels) {
    const QImage plain =
        Painted(40, 40, kQRed, [](CQtPainterDC& dc) { FillSquare(dc, *CBrush::Hatch(0, kBlack)); });
    const QImage moved = Painted(40, 40, kQRed, [](CQtPainterDC& dc) {
        dc.SetBrushOrigin({0, 3});
        FillSquare(dc, *CBrush::Hatch(0, kBlack));
    });
    const QImage scaled = Painted(80, 80, kQRed, [](CQtPainterDC& dc) {
        dc.SetWorldTransform({2, 0, 0, 2, 0, 0});
        FillSquare(dc, *CBrush::Hatch(0, kBlack));
    });
    const QImage scaledMoved = Painted(80, 80, kQRed, [](CQtPainterDC& dc) {
        // The shift by 10 moves the figure's left edge, hence column 14 in the check below.
        dc.SetWorldTransform({2, 0, 0, 2, 10, 0});
        dc.SetBrushOrigin({0, 3});
        FillSquare(dc, *CBrush::Hatch(0, kBlack));
    });
    const int nRow = FirstHatchRow(plain, 4);
    ASSERT_GE(nRow, 0);
    // The hatch repeats every eight rows, so the shifted line wraps: row 7 would move to 10 and
    // show first at 2.
    EXPECT_EQ(FirstHatchRow(moved, 4), (nRow + 3) % 8);
    // Were the origin scaled with the figure, the line would move by 6 rows and not by 3.
    EXPECT_EQ(FirstHatchRow(scaledMoved, 14), (nRow + 3) % 8) << "the origin is a device pixel";
    // A hatch scaled by two would have lines two pixels thick and 16 apart, so a tile would never
    // hold exactly one.
    EXPECT_EQ(LinesOf(scaled, 16, 16, kQBlack).nRows, 1) << "eight device pixels apart under a scale";
    EXPECT_TRUE(LinesOf(scaled, 16, 16, kQBlack).bNothingElse);
}

TEST(QtPainterDCBrush, RestoringAStateBringsBackItsBackgroundAndOrigin) {
    const QImage image = Painted(40, 40, kQRed, [](CQtPainterDC& dc) {
        const int nLevel = dc.SaveDC();
        dc.SetBkMode(CDeviceContext::BkMode::opaque);
        dc.SetBkColor(kBlue);
        dc.SetBrushOrigin({0, 3});
        ASSERT_TRUE(dc.RestoreDC(nLevel));
        // These are the values a new device context starts with, as nothing was set before SaveDC.
        EXPECT_EQ(dc.GetBkMode(), CDeviceContext::BkMode::transparent);
        EXPECT_EQ(dc.GetBkColor(), 0xFFFFFFu);
        EXPECT_EQ(dc.GetBrushOrigin(), (CDevicePoint{0, 0}));
        FillSquare(dc, *CBrush::Hatch(0, kBlack));
    });
    const QImage plain =
        Painted(40, 40, kQRed, [](CQtPainterDC& dc) { FillSquare(dc, *CBrush::Hatch(0, kBlack)); });
    // The getters alone would not show that the fill uses the restored values; equal images do.
    EXPECT_EQ(image, plain);
}

// The pixels run row by row from the top. Nothing here compares their number with the size, which
// lets a later test build patterns that do not match.
CBrushPattern Pattern(int32_t w, int32_t h, std::vector<uint32_t> pixels) {
    return {w, h, std::move(pixels)};
}

TEST(QtPainterDCBrush, TwoTonePatternTakesTheTextAndBackgroundColoursInEitherMode) {
    for (const bool bOpaque : {false, true}) {
        const QImage image = Painted(40, 40, kQGreen, [&](CQtPainterDC& dc) {
            dc.SetTextColor(kRed);
            dc.SetBkColor(kBlue);
            dc.SetBkMode(bOpaque ? CDeviceContext::BkMode::opaque : CDeviceContext::BkMode::transparent);
            // A checkerboard in which 0 stands for the text colour and 1 for the background
            // colour: (0,0) is red and (1,0) blue. The green ground may show nowhere, even in
            // transparent mode.
            FillSquare(dc, CBrush::TwoTone(Pattern(2, 2, {0, 1, 1, 0})));
        });
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(image.pixel(x, y), (x + y) % 2 ? kQBlue : kQRed) << x << "," << y << " " << bOpaque;
    }
    // The colours in force when the brush fills count, not those when it was selected.
    const CBrush tone = CBrush::TwoTone(Pattern(1, 1, {0}));
    const QImage later = Painted(8, 8, kQGreen, [&tone](CQtPainterDC& dc) {
        dc.SetBrush(tone);
        dc.SetTextColor(kBlue);
        dc.SetPen(CPen::Null());
        dc.Rectangle({0, 0, 5, 5});
        // A colour pattern in between: it stays red although the text colour is blue.
        dc.SetBrush(CBrush::Pattern(Pattern(1, 1, {kRed})));
        dc.Rectangle({5, 0, 8, 5});
        // The same brush again, now under red; a tile kept from the first fill would come out
        // blue.
        dc.SetBrush(tone);
        dc.SetTextColor(kRed);
        dc.Rectangle({0, 5, 5, 8});
    });
    EXPECT_EQ(later.pixel(2, 2), kQBlue);
    EXPECT_EQ(later.pixel(6, 2), kQRed) << "another pattern";
    EXPECT_EQ(later.pixel(2, 6), kQRed) << "the same pattern in another colour";
}

TEST(QtPainterDCBrush, ColourPatternTilesFromTheBrushOrigin) {
    // Two rows of three pixels. The list below repeats them as QRgb, and the two must stay in
    // step.
    const std::vector<uint32_t> colours{kRed, kBlue, kBlack, kBlue, kBlack, kRed};
    const QRgb qcolours[] = {kQRed, kQBlue, kQBlack, kQBlue, kQBlack, kQRed};
    for (const bool bScaled : {false, true}) {
        const QImage image = Painted(70, 70, kQGreen, [&](CQtPainterDC& dc) {
            // The same pixels are expected with and without the scale, since neither the origin
            // nor the tile grows with it.
            dc.SetBrushOrigin({5, 7});
            if (bScaled)
                dc.SetWorldTransform({2, 0, 0, 2, 0, 0});
            FillSquare(dc, CBrush::Pattern(Pattern(3, 2, colours)));
        });
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The remainder of a negative number is negative in C++, so 3 is added before the
                // second one: x = 0 gives -5 % 3 = -2, then 1. With v = 1 for y = 0, pixel (0,0)
                // takes entry 4, black.
                const int u = ((x - 5) % 3 + 3) % 3;
                const int v = ((y - 7) % 2 + 2) % 2;
                ASSERT_EQ(image.pixel(x, y), qcolours[v * 3 + u]) << x << "," << y << " scaled " << bScaled;
            }
    }
}

TEST(QtPainterDCBrush, APatternWhosePixelsDoNotFillItsSizeFillsNothing) {
    const QImage image = Painted(10, 10, kQGreen, [](CQtPainterDC& dc) {
        // One pixel given where nine are needed, then a pattern of no size at all. Both must leave
        // the ground as it was.
        FillSquare(dc, CBrush::Pattern(Pattern(3, 3, {kRed})));
        FillSquare(dc, CBrush::TwoTone(Pattern(0, 0, {})));
    });
    EXPECT_EQ(image.pixel(1, 1), kQGreen);
}

TEST(QtPainterDCBrush, PatternBrushesCompareByTheirPixels) {
    // Two brushes built apart are equal when their pixels are, so the comparison goes by content
    // and not by identity.
    EXPECT_EQ(CBrush::Pattern(Pattern(1, 1, {kRed})), CBrush::Pattern(Pattern(1, 1, {kRed})));
    EXPECT_NE(CBrush::Pattern(Pattern(1, 1, {kRed})), CBrush::Pattern(Pattern(1, 1, {kBlue})));
    // The same pixel value in both, but the kind of pattern counts too: 0 is black in one and the
    // text colour in the other.
    EXPECT_NE(CBrush::Pattern(Pattern(1, 1, {0})), CBrush::TwoTone(Pattern(1, 1, {0})));
}

} // namespace
