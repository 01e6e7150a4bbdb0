// Scanned rows into mark's packed bitmap: the colour tables and resolutions of each kind, a height
// the source did not know, and frames of every shape through the transfer with a fixed seed.

#include "tracer/window/ScanDibSink.h"

#include "platform/scanner/FakeScanBackend.h"
#include "platform/scanner/ScanTransfer.h"
#include "platform/scanner/ScriptedScanUi.h"
#include "tracer/Dib.h"

#include <gtest/gtest.h>
#include <random>

using namespace mark;

namespace {

// The frame's image through a scanner, the transfer and the sink; the bitmap and how it ended.
struct CScanned {
    // The defaults describe a scan that came to nothing, so the early returns in Scan need not
    // fill anything in.
    CScanTransfer::End m_nEnd = CScanTransfer::End::failed;
    bool m_bTaken = false;
    std::vector<uint8_t> m_bitmap;
};

// Takes the scanner through its states in order: initialised, acquired, window shown, scan
// requested, image info known, rows transferred. An early return leaves m_bTaken false unless the
// sink accepted the image info.
CScanned Scan(const CFakeScanImage& image) {
    auto pBackend = std::make_unique<CFakeScanBackend>();
    // The image has to be added before the backend moves into the scanner.
    pBackend->m_images.push_back(image);
    CScanner scanner(std::move(pBackend));
    CScriptedScanUi ui;
    scanner.Init();
    CScanned scanned;
    if (!scanner.Acquire())
        return scanned;
    ui.ShowScanWindow(
        {}, [&](CScanner::Event nEvent, const CScanSettings& s) { scanner.ProcessEvent(nEvent, s); });
    scanner.ProcessEvent(CScanner::Event::scan);
    if (!scanner.GetImageInfo())
        return scanned;
    // The sink is asked on the image info alone, before a row is transferred; a refused kind never
    // reaches the transfer.
    scanned.m_bTaken = CScanDibSink::Takes(scanner.GetImageInfoRecord());
    if (!scanned.m_bTaken)
        return scanned;
    CScanDibSink sink;
    scanned.m_nEnd = CScanTransfer(scanner, ui).Run(sink);
    // Any other end leaves m_bitmap empty, which the random test counts as no bitmap.
    if (scanned.m_nEnd == CScanTransfer::End::done)
        scanned.m_bitmap = sink.TakeBitmap();
    return scanned;
}

CFakeScanImage Frame(CScanFrame::Format nFormat, int32_t nDepth, int32_t nWidth, int32_t nLines,
                     std::vector<uint8_t> data) {
    CFakeScanImage image;
    image.m_frame.m_nFormat = nFormat;
    image.m_frame.m_nDepth = nDepth;
    image.m_frame.m_nPixelsPerLine = nWidth;
    // Rounded up to whole bytes: 2 pixels of 1 bit take (2 + 7) / 8 = 1 byte, 2 pixels of 8-bit
    // colour take (48 + 7) / 8 = 6.
    image.m_frame.m_nBytesPerLine = (nWidth * nDepth * (nFormat == CScanFrame::rgb ? 3 : 1) + 7) / 8;
    image.m_frame.m_nLines = nLines;
    // The two resolutions differ, so a bitmap that mixed them up would fail the check of
    // GetXPelsPerMeter.
    image.m_frame.m_nXResolution = 300;
    image.m_frame.m_nYResolution = 150;
    image.m_data = std::move(data);
    return image;
}

} // namespace

// The first scanned row must be read back at y = 0, whatever the order in which the bitmap stores
// its rows.
TEST(ScanDibSink, EachKindGetsItsTableAndTheRowsComeBottomUp) {
    CFakeScanImage palette = Frame(CScanFrame::gray, 8, 2, 2, {0, 1, 2, 0});
    palette.m_frame.m_palette = {0x0000FF, 0x00FF00, 0xFF0000};
    struct CCase {
        const char* pszCase;
        CFakeScanImage image;
        int nBits;
        // Pixels (0, 0), (1, 0), (0, 1), (1, 1).
        std::vector<uint32_t> pixels;
    };
    // In the line art 0x80 sets the left pixel of the first row and 0x40 the right one of the
    // second, giving black on the diagonal. The colour bytes 1, 2, 3 read back as 0x030201, with
    // red in the low byte.
    const CCase cases[] = {
        {"line art, 1 for black",
         Frame(CScanFrame::gray, 1, 2, 2, {0x80, 0x40}),
         1,
         {0, 0xFFFFFF, 0xFFFFFF, 0}},
        {"grey",
         Frame(CScanFrame::gray, 8, 2, 2, {10, 20, 30, 40}),
         8,
         {0x0A0A0A, 0x141414, 0x1E1E1E, 0x282828}},
        {"palette", palette, 8, {0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF}},
        {"colour, red first as it comes",
         Frame(CScanFrame::rgb, 8, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         24,
         {0x030201, 0x060504, 0x090807, 0x0C0B0A}},
    };
    for (const CCase& c : cases) {
        CScanned scanned = Scan(c.image);
        ASSERT_EQ(scanned.m_nEnd, CScanTransfer::End::done) << c.pszCase;
        CDIB dib;
        ASSERT_EQ(dib.Attach(scanned.m_bitmap), CDIB::attachOk) << c.pszCase;
        EXPECT_EQ(dib.GetBitCount(), c.nBits) << c.pszCase;
        EXPECT_EQ(dib.GetXPelsPerMeter(), 11812) << c.pszCase; // 300 dpi, rounded up
        EXPECT_EQ((std::vector<uint32_t>{dib.GetPixel(0, 0), dib.GetPixel(1, 0), dib.GetPixel(0, 1),
                                         dib.GetPixel(1, 1)}),
                  c.pixels)
            << c.pszCase;
    }
}

// With -1 lines announced, the height follows from the data: 15 bytes in rows of 3 make 5 rows,
// and the last byte, 15, is pixel (2, 4).
TEST(ScanDibSink, AnUnknownHeightTakesEveryRowThatCame) {
    CScanned scanned =
        Scan(Frame(CScanFrame::gray, 8, 3, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    ASSERT_EQ(scanned.m_nEnd, CScanTransfer::End::done);
    CDIB dib;
    ASSERT_EQ(dib.Attach(scanned.m_bitmap), CDIB::attachOk);
    EXPECT_EQ(dib.GetHeight(), 5);
    EXPECT_EQ(dib.GetPixel(0, 0), 0x010101u);
    EXPECT_EQ(dib.GetPixel(2, 4), 0x0F0F0Fu);
    // Sixteen bits, one colour of three passes and other kinds are not taken.
    EXPECT_FALSE(Scan(Frame(CScanFrame::gray, 16, 2, 2, std::vector<uint8_t>(8))).m_bTaken);
    EXPECT_FALSE(Scan(Frame(CScanFrame::red, 8, 2, 2, std::vector<uint8_t>(4))).m_bTaken);
    EXPECT_FALSE(Scan(Frame(CScanFrame::other, 8, 2, 2, std::vector<uint8_t>(4))).m_bTaken);
}

TEST(ScanDibSink, FramesOfAnyShapeGiveAWholeBitmapOrNone) {
    // The draws run through all rounds in one sequence, so adding or removing one changes the
    // frames of the rounds after it.
    std::mt19937 rng(8127);
    // Depth 8 is listed twice to come up in half the rounds; 16 brings in frames that are refused.
    constexpr int32_t kDepths[] = {1, 8, 8, 16};
    int nDone = 0, nOther = 0;
    for (int nRound = 0; nRound < 400; ++nRound) {
        const CScanFrame::Format nFormat = rng() % 3 == 0 ? CScanFrame::rgb : CScanFrame::gray;
        const int32_t nDepth = kDepths[rng() % 4];
        const int32_t nWidth = 1 + int32_t(rng() % 70);
        // About a fifth of the frames leave the height open; the others announce 0 to 39 lines.
        const int32_t nLines = rng() % 5 == 0 ? -1 : int32_t(rng() % 40);
        CFakeScanImage image = Frame(nFormat, nDepth, nWidth, nLines, {});
        // The source's row a little longer now and then, its data cut or overlong.
        image.m_frame.m_nBytesPerLine += int32_t(rng() % 3 == 0 ? rng() % 5 : 0);
        // Up to 4 rows too many or one too few. The row is taken off for nLines > 0 alone, since 0
        // - 1 would wrap round in size_t.
        const size_t nRows = size_t(nLines < 0 ? rng() % 30 : nLines) + (rng() % 3 == 0 ? rng() % 5 : 0) -
                             (nLines > 0 && rng() % 4 == 0 ? 1 : 0);
        // Up to 6 stray bytes may follow the whole rows, so the data can end within a row.
        image.m_data.resize(size_t(image.m_frame.m_nBytesPerLine) * nRows + (rng() % 4 == 0 ? rng() % 7 : 0));
        for (uint8_t& b : image.m_data)
            b = uint8_t(rng());
        // Rows here are 1 to 424 bytes long, so chunks of 1 to 300 bytes can end in the middle of
        // one.
        image.m_nChunk = 1 + rng() % 300;
        image.m_bAlternateWouldBlock = rng() % 4 == 0;
        image.m_frame.m_nPreferredBlock = int32_t(rng() % 200);
        // The failure may fall anywhere from the first byte to just past the last; the + 1 also
        // keeps the modulus from being 0 for empty data.
        if (rng() % 8 == 0)
            image.m_nFailAt = rng() % (image.m_data.size() + 1);
        // From 1 to 300 entries, so both shorter and longer than the 256 that 8 bits can address.
        if (nDepth == 8 && nFormat == CScanFrame::gray && rng() % 3 == 0)
            image.m_frame.m_palette.assign(1 + rng() % 300, 0x00123456);
        const CScanned scanned = Scan(image);
        // Refused kinds, failed transfers and finished ones without a bitmap all count here.
        if (scanned.m_nEnd != CScanTransfer::End::done || scanned.m_bitmap.empty()) {
            ++nOther;
            continue;
        }
        ++nDone;
        CDIB dib;
        std::vector<uint8_t> block = scanned.m_bitmap;
        ASSERT_EQ(dib.Attach(block), CDIB::attachOk) << nRound;
        EXPECT_EQ(dib.GetWidth(), nWidth) << nRound;
        // An announced height must hold even if the data had a row too few or too many. For -1 and
        // 0 no height is expected, but the last pixel is still read.
        if (nLines > 0) {
            EXPECT_EQ(dib.GetHeight(), nLines) << nRound;
        }
        (void)dib.GetPixel(nWidth - 1, dib.GetHeight() - 1);
    }
    // Both outcomes must be frequent, or the test could pass with nearly all frames refused.
    EXPECT_GT(nDone, 50);
    EXPECT_GT(nOther, 50);
}
