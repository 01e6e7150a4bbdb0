// The scan command over a scripted driver: rows, kinds and palettes of what arrives, the messages
// of what cannot, and the waiting that goes on after a failed or cancelled transfer.
#include "exchange/ScanCommand.h"

#include "platform/ScriptedPrompter.h"
#include "platform/scanner/FakeScanBackend.h"
#include "platform/scanner/ScriptedScanUi.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"

#include <gtest/gtest.h>
#include <typeindex>

namespace {

using Event = CScanner::Event;

// Makes a one-channel frame whose row length follows from the depth: 16 pixels at 1 bit give 2
// bytes, 4 pixels at 16 bits give 8. Tests alter the format, pixel count or data afterwards for
// other kinds.
CFakeScanImage GreyImage(int32_t nWidth, int32_t nLines, int32_t nDepth = 8) {
    CFakeScanImage image;
    image.m_frame.m_nFormat = CScanFrame::gray;
    image.m_frame.m_nPixelsPerLine = nWidth;
    image.m_frame.m_nBytesPerLine = nWidth * nDepth / 8;
    image.m_frame.m_nLines = nLines;
    image.m_frame.m_nDepth = nDepth;
    image.m_frame.m_nXResolution = image.m_frame.m_nYResolution = 150;
    // The values step by 7 modulo 256, and 7 is odd, so none repeats within 256 bytes and a lost
    // or swapped byte shows. A height of -1 still gets one row of data.
    for (int32_t i = 0; i < image.m_frame.m_nBytesPerLine * std::max(nLines, 1); ++i)
        image.m_data.push_back(uint8_t(i * 7 + 3));
    return image;
}

// The rows of an image from the top, each RowBytes long.
std::vector<std::vector<uint8_t>> RowsOf(CRasterImage& image) {
    std::vector<std::vector<uint8_t>> rows;
    EXPECT_TRUE(image.BeginRead(0, 0));
    // The read buffer holds a whole stride, but only RowBytes of it are kept, so padding stays out
    // of the comparison.
    std::vector<uint8_t> row(size_t(image.RowStride()));
    for (int32_t y = 0; y < image.Height(); ++y) {
        EXPECT_EQ(image.ReadRows(row.data(), 1), 1);
        rows.emplace_back(row.begin(), row.begin() + image.RowBytes());
    }
    image.EndPutRows(true);
    return rows;
}

// The first nBytes of each source row, without the driver's padding: with 17-byte rows and nBytes
// 10, bytes 0 to 9, then 17 to 26. nBytes must not exceed the row length, or the last row would
// run past the data. An incomplete last row is left out.
std::vector<std::vector<uint8_t>> SourceRows(const CFakeScanImage& image, size_t nBytes) {
    std::vector<std::vector<uint8_t>> rows;
    const size_t nLine = size_t(image.m_frame.m_nBytesPerLine);
    for (size_t at = 0; at + nLine <= image.m_data.size(); at += nLine)
        rows.emplace_back(image.m_data.begin() + long(at), image.m_data.begin() + long(at + nBytes));
    return rows;
}

// A command over a scripted driver and scripted windows.
struct CScanRig {
    // The raw pointers are taken before the unique_ptrs are moved away, so that tests can still
    // script the driver and the window and read their counters. They own nothing and must not
    // outlive the scanner and the command.
    CScanRig() {
        auto pBackend = std::make_unique<CFakeScanBackend>();
        m_pBackend = pBackend.get();
        m_pBackend->m_devices = {{"fake:0", "Maker", "Flatbed", "flatbed scanner"},
                                 {"fake:1", "Maker", "Sheet", "sheetfed scanner"}};
        m_pScanner = std::make_unique<CScanner>(std::move(pBackend));
        auto pUi = std::make_unique<CScriptedScanUi>();
        m_pUi = pUi.get();
        m_pCommand = std::make_unique<CScanCommand>(*m_pScanner, std::move(pUi), m_prompter);
    }
    void Scan(int nSkip = 0) { m_pUi->m_steps.push_back({Event::scan, {}, nSkip}); }
    // A prompt without a string id counts as 0, so it cannot slip through a comparison with the
    // expected ids.
    std::vector<uint32_t> ShownIds() const {
        std::vector<uint32_t> ids;
        for (const CShownPrompt& shown : m_prompter.Shown())
            ids.push_back(shown.m_stringId.value_or(0));
        return ids;
    }
    // The answers are queued first because messages come up while Acquire is still running.
    // nMessages is the number the test expects; ShownIds tells afterwards which ones came.
    int AcquireAnsweringMessages(int nMessages) {
        for (int i = 0; i < nMessages; ++i)
            m_prompter.QueueAnswer(IDOK);
        return m_pCommand->Acquire();
    }

    // The order of declaration matters: members are destroyed from last to first, so the command
    // goes before the scanner and the prompter it was given by reference.
    CScriptedPrompter m_prompter;
    CFakeScanBackend* m_pBackend = nullptr;
    CScriptedScanUi* m_pUi = nullptr;
    std::unique_ptr<CScanner> m_pScanner;
    std::unique_ptr<CScanCommand> m_pCommand;
};

// Tests of a single scenario use the rig they inherit. Loops over cases build a fresh CScanRig
// each time, so that queued images, counters and window states do not carry over.
class ScanCommand : public ::testing::Test, public CScanRig {};

// Blocks that end inside a row, source rows longer than the padded ones, and drivers that have
// nothing now and then: the rows come out whole and in order.
TEST_F(ScanCommand, RowsArriveWholeWhateverTheBlocksAre) {
    // 100 bytes in blocks of 25 make four blocks, and the rows at bytes 20 and 70 are split
    // between two of them. With 17-byte rows, 170 bytes in blocks of 40 end in a block of 10, and
    // no earlier block ends on a row boundary.
    const struct {
        const char* pszCase;
        int32_t nWidth, nBytesPerLine, nBlock;
        bool bWouldBlock;
    } cases[] = {
        {"blocks of 2.5 rows", 10, 10, 25, false},
        {"a block of one row", 10, 10, 10, false},
        {"everything in one block", 10, 10, 0, false},
        {"source rows longer than the stride", 10, 17, 40, false},
        {"a driver that has nothing every other read", 10, 10, 25, true},
    };
    for (const auto& c : cases) {
        CScanRig fresh;
        CFakeScanImage image = GreyImage(c.nWidth, 10);
        image.m_frame.m_nBytesPerLine = c.nBytesPerLine;
        image.m_data.resize(size_t(c.nBytesPerLine) * 10);
        for (size_t i = 0; i < image.m_data.size(); ++i)
            image.m_data[i] = uint8_t(i * 13 + 1);
        image.m_frame.m_nPreferredBlock = c.nBlock;
        // 7 divides none of the row and block lengths in the table, so pieces of this size do not
        // keep step with either.
        image.m_nChunk = 7;
        image.m_bAlternateWouldBlock = c.bWouldBlock;
        // Only the driver that has nothing at times gets a descriptor; the waits counted below
        // must be above 0 there and 0 otherwise.
        fresh.m_pBackend->m_nSelectFd = c.bWouldBlock ? 42 : -1;
        fresh.m_pBackend->m_images.push_back(image);
        fresh.Scan();
        ASSERT_EQ(fresh.m_pCommand->Acquire(), 1) << c.pszCase;
        ASSERT_NE(fresh.m_pCommand->m_pResultImage, nullptr) << c.pszCase;
        CRasterImage& result = *fresh.m_pCommand->m_pResultImage;
        EXPECT_EQ(result.Height(), 10) << c.pszCase;
        EXPECT_EQ(RowsOf(result), SourceRows(image, size_t(c.nWidth))) << c.pszCase;
        EXPECT_EQ(fresh.m_pCommand->m_nResultResolution, 150) << c.pszCase;
        EXPECT_EQ(fresh.m_pUi->m_nWaitsOnDescriptor > 0, c.bWouldBlock) << c.pszCase;
        EXPECT_TRUE(fresh.m_prompter.Shown().empty()) << c.pszCase;
        EXPECT_EQ(fresh.m_pUi->m_mainWindowStates, (std::vector<bool>{false, true})) << c.pszCase;
        EXPECT_TRUE(fresh.m_pScanner->IsClosed()) << c.pszCase;
    }
}

TEST_F(ScanCommand, EachPixelTypeMakesItsImageKind) {
    CFakeScanImage rgb = GreyImage(9, 2);
    rgb.m_frame.m_nFormat = CScanFrame::rgb;
    rgb.m_frame.m_nPixelsPerLine = 3;
    CFakeScanImage lineArt = GreyImage(16, 2, 1);
    lineArt.m_data = {0x00, 0x0F, 0xF0, 0xFF};
    CFakeScanImage zeroIsBlack = lineArt;
    zeroIsBlack.m_frame.m_bBlackIsZero = true;
    // The format stays gray, so the palette alone makes the difference from the grey case. The
    // eight pixels hold 3 to 52 and so still have an entry after the cut to 256.
    CFakeScanImage palette = GreyImage(4, 2);
    for (uint32_t i = 0; i < 300; ++i)
        palette.m_frame.m_palette.push_back(0x00010203u * (i % 80) + i);
    // The kinds are std::type_index because std::type_info cannot be copied into a table. In the
    // colour case the first pixel arrives as 3, 10, 17 and is expected as 17, 10, 3.
    const struct {
        const char* pszCase;
        CFakeScanImage image;
        std::type_index kind;
        std::vector<std::vector<uint8_t>> rows;
    } cases[] = {
        {"grey", GreyImage(4, 2), typeid(CGrayImage), SourceRows(GreyImage(4, 2), 4)},
        {"colour comes in red first and is kept blue first",
         rgb,
         typeid(CColorImage),
         {{rgb.m_data[2], rgb.m_data[1], rgb.m_data[0], rgb.m_data[5], rgb.m_data[4], rgb.m_data[3],
           rgb.m_data[8], rgb.m_data[7], rgb.m_data[6]},
          {rgb.m_data[11], rgb.m_data[10], rgb.m_data[9], rgb.m_data[14], rgb.m_data[13], rgb.m_data[12],
           rgb.m_data[17], rgb.m_data[16], rgb.m_data[15]}}},
        {"line art with 1 for black stays as it is",
         lineArt,
         typeid(CMonoImage),
         {{0x00, 0x0F}, {0xF0, 0xFF}}},
        {"line art with 0 for black is turned round",
         zeroIsBlack,
         typeid(CMonoImage),
         {{0xFF, 0xF0}, {0x0F, 0x00}}},
        {"palette", palette, typeid(CPaletteImage), SourceRows(palette, 4)},
    };
    for (const auto& c : cases) {
        CScanRig fresh;
        fresh.m_pBackend->m_images.push_back(c.image);
        fresh.Scan();
        ASSERT_EQ(fresh.m_pCommand->Acquire(), 1) << c.pszCase;
        ASSERT_NE(fresh.m_pCommand->m_pResultImage, nullptr) << c.pszCase;
        CRasterImage& result = *fresh.m_pCommand->m_pResultImage;
        EXPECT_EQ(std::type_index(typeid(result)), c.kind) << c.pszCase;
        EXPECT_EQ(RowsOf(result), c.rows) << c.pszCase;
    }
}

TEST_F(ScanCommand, APaletteOfMoreThan256ColoursKeepsItsFirst256) {
    CFakeScanImage image = GreyImage(4, 2);
    // The 44 entries past the limit are plain green: if one replaced a kept entry, its blue byte
    // would be 0 and not 0xFF.
    for (uint32_t i = 0; i < 300; ++i)
        image.m_frame.m_palette.push_back(i < 256 ? 0x00FF0000u | i : 0x0000FF00u);
    const CScanImageInfo info = DescribeScanFrame(image.m_frame, 64);
    EXPECT_EQ(info.m_nPaletteCount, 256);
    m_pBackend->m_images.push_back(image);
    Scan();
    ASSERT_EQ(m_pCommand->Acquire(), 1);
    ASSERT_NE(m_pCommand->m_pResultImage, nullptr);
    std::vector<uint8_t> entries(4 * 256);
    ASSERT_GT(m_pCommand->m_pResultImage->GetPaletteEntries(entries.data()), 0);
    for (int i = 0; i < 256; ++i) {
        // The driver's colours have red in the low byte, the entries read back have blue first:
        // 0x00FF0005 gives 0xFF in byte 0 and 5 in byte 2.
        EXPECT_EQ(entries[size_t(4 * i)], 0xFF) << i;           // blue
        EXPECT_EQ(entries[size_t(4 * i + 2)], uint8_t(i)) << i; // red
    }
}

// What the program cannot take ends the command with 1657, and nothing is left behind.
TEST_F(ScanCommand, ImagesItCannotTakeAreRefusedWith1657) {
    CFakeScanImage threePass = GreyImage(4, 2);
    threePass.m_frame.m_nFormat = CScanFrame::red;
    threePass.m_frame.m_bLastFrame = false;
    // The row length stays that of 16-bit grey, 8 bytes where colour would need 24. It plays no
    // part, as the refusal comes before the scan starts.
    CFakeScanImage colour16 = GreyImage(4, 2, 16);
    colour16.m_frame.m_nFormat = CScanFrame::rgb;
    // A kind the driver announces before it starts is refused without scanning.
    const struct {
        const char* pszCase;
        CFakeScanImage image;
        int nStarts;
    } cases[] = {
        {"16-bit grey", GreyImage(4, 2, 16), 0},
        {"16-bit colour", colour16, 0},
        {"one colour of a three-pass scan", threePass, 0},
        {"a height not known before the end", GreyImage(4, -1), 1},
    };
    for (const auto& c : cases) {
        CScanRig fresh;
        fresh.m_pBackend->m_images.push_back(c.image);
        fresh.Scan();
        // A refusal gives 0, unlike a failed transfer, after which the command goes on and can
        // still give 1.
        EXPECT_EQ(fresh.AcquireAnsweringMessages(1), 0) << c.pszCase;
        EXPECT_EQ(fresh.ShownIds(), (std::vector<uint32_t>{1657})) << c.pszCase;
        EXPECT_EQ(fresh.m_pCommand->m_pResultImage, nullptr) << c.pszCase;
        EXPECT_TRUE(fresh.m_pScanner->IsClosed()) << c.pszCase;
        EXPECT_EQ(fresh.m_pUi->m_mainWindowStates.back(), true) << c.pszCase;
        EXPECT_EQ(fresh.m_pBackend->m_calls.m_nStarts, c.nStarts) << c.pszCase;
    }
}

// After a cancel, a failed start or a failed read the window stays up for another try; closing
// it ends the command normally without an image.
TEST_F(ScanCommand, AfterAFailedOrCancelledTransferTheCommandKeepsWaiting) {
    CFakeScanImage failing = GreyImage(10, 10);
    // Byte 35 lies in the middle of the fourth row, so the failure leaves a part of a row behind.
    // The short image below stops at the same place, but by ending.
    failing.m_nFailAt = 35;
    CFakeScanImage shortOne = GreyImage(10, 10);
    shortOne.m_data.resize(35);
    // 200000 rows of 600000 bytes are 120,000,000,000 bytes, more than 32 bits can hold; a size
    // worked out in 32 bits would wrap round.
    CFakeScanImage huge = GreyImage(1, 1);
    huge.m_frame.m_nFormat = CScanFrame::rgb;
    huge.m_frame.m_nPixelsPerLine = huge.m_frame.m_nLines = 200000;
    huge.m_frame.m_nBytesPerLine = 600000;
    const struct {
        const char* pszCase;
        const CFakeScanImage* pFirst;
        bool bFailStart;
        bool bCancel;
        std::vector<uint32_t> messages;
    } cases[] = {
        {"cancelled in the middle", nullptr, false, true, {}},
        {"a read that fails", &failing, false, false, {1656}},
        {"an image that ends before its height", &shortOne, false, false, {1656}},
        {"an image too large to hold", &huge, false, false, {1654}},
        {"a device that will not start", nullptr, true, false, {1656}},
    };
    for (const auto& c : cases) {
        CScanRig fresh;
        CFakeScanImage first = c.pFirst ? *c.pFirst : GreyImage(10, 10);
        // 100 bytes in blocks of 20 take five blocks, which leaves room for the cancel to come
        // while the image is arriving.
        first.m_frame.m_nPreferredBlock = 20;
        fresh.m_pBackend->m_images.push_back(first);
        fresh.m_pBackend->m_images.push_back(GreyImage(10, 10));
        // This switch belongs to the driver and not to the first image, so a second scan would
        // fail as well. That case therefore pushes none and ends when the script runs out.
        fresh.m_pBackend->m_bFailStart = c.bFailStart;
        fresh.Scan();
        if (c.bCancel)
            fresh.m_pUi->m_steps.push_back({Event::cancel, {}, 2});
        if (c.bFailStart)
            EXPECT_EQ(fresh.AcquireAnsweringMessages(1), 1) << c.pszCase;
        else {
            // The second scan brings the image.
            fresh.Scan();
            EXPECT_EQ(fresh.AcquireAnsweringMessages(int(c.messages.size())), 1) << c.pszCase;
        }
        EXPECT_EQ(fresh.ShownIds(), c.messages) << c.pszCase;
        if (c.bFailStart) {
            EXPECT_EQ(fresh.m_pCommand->m_pResultImage, nullptr) << c.pszCase;
            // The script ran out once, and Acquire still gave 1: a failed start does not make the
            // command fail.
            EXPECT_EQ(fresh.m_pUi->m_nRanDry, 1) << c.pszCase;
        } else {
            ASSERT_NE(fresh.m_pCommand->m_pResultImage, nullptr) << c.pszCase;
            EXPECT_EQ(RowsOf(*fresh.m_pCommand->m_pResultImage), SourceRows(GreyImage(10, 10), 10))
                << c.pszCase;
            // Except for the huge one, the first image has the second one's pixels as far as it
            // goes, so the rows alone cannot tell which transfer brought them. The two starts can.
            EXPECT_EQ(fresh.m_pBackend->m_calls.m_nStarts, 2) << c.pszCase;
        }
    }
}

TEST_F(ScanCommand, ClosingTheWindowEndsTheCommandWithoutAnImage) {
    m_pBackend->m_images.push_back(GreyImage(10, 10));
    m_pUi->m_steps.push_back({Event::close, {}, 0});
    EXPECT_EQ(m_pCommand->Acquire(), 1);
    EXPECT_EQ(m_pCommand->m_pResultImage, nullptr);
    EXPECT_EQ(m_pBackend->m_calls.m_nStarts, 0);
    EXPECT_EQ(m_pUi->m_nShown, 1);

    // Closed in the middle of an image: no half image either.
    CScanRig during;
    CFakeScanImage image = GreyImage(10, 10);
    image.m_frame.m_nPreferredBlock = 20;
    during.m_pBackend->m_images.push_back(image);
    during.Scan();
    during.m_pUi->m_steps.push_back({Event::close, {}, 2});
    EXPECT_EQ(during.m_pCommand->Acquire(), 1);
    EXPECT_EQ(during.m_pCommand->m_pResultImage, nullptr);
    EXPECT_TRUE(during.m_prompter.Shown().empty());
    EXPECT_TRUE(during.m_pScanner->IsClosed());
    EXPECT_EQ(during.m_pBackend->m_calls.m_nExits, during.m_pBackend->m_calls.m_nInits);
}

TEST_F(ScanCommand, TheSettingsOfTheScanReachTheDriver) {
    m_pBackend->m_options.m_modes = {"Lineart", "Gray"};
    m_pBackend->m_images.push_back(GreyImage(4, 2));
    // The resolution differs from the 150 in GreyImage's frame, so a value taken from there would
    // not pass.
    CScanSettings settings;
    settings.m_strMode = "Gray";
    settings.m_nResolution = 300;
    m_pUi->m_steps.push_back({Event::scan, settings, 0});
    ASSERT_EQ(m_pCommand->Acquire(), 1);
    EXPECT_EQ(m_pUi->m_shownOptions.m_modes, m_pBackend->m_options.m_modes);
    ASSERT_EQ(m_pBackend->m_calls.m_applied.size(), 1u);
    EXPECT_EQ(m_pBackend->m_calls.m_applied[0].m_strMode, "Gray");
    EXPECT_EQ(m_pBackend->m_calls.m_applied[0].m_nResolution, 300);
}

TEST_F(ScanCommand, ADriverThatWillNotOpenIsReportedAndLeavesTheMainWindowEnabled) {
    for (bool bFailInit : {true, false}) {
        CScanRig fresh;
        fresh.m_pBackend->m_bFailInit = bFailInit;
        fresh.m_pBackend->m_bFailOpen = !bFailInit;
        EXPECT_EQ(fresh.AcquireAnsweringMessages(1), 0);
        EXPECT_EQ(fresh.ShownIds(), (std::vector<uint32_t>{1656}));
        EXPECT_EQ(fresh.m_pUi->m_mainWindowStates, (std::vector<bool>{false, true}));
        // The scan window never came up, yet the main window was already disabled by then and had
        // to be enabled again.
        EXPECT_EQ(fresh.m_pUi->m_nShown, 0);
        // The init count includes a failed try, which needs no exit, so one exit fewer is
        // expected. When only the opening fails, the driver was initialised and the counts match.
        EXPECT_EQ(fresh.m_pBackend->m_calls.m_nExits,
                  fresh.m_pBackend->m_calls.m_nInits - (bFailInit ? 1 : 0));
    }
}

// The chosen source is the one the next Acquire opens; Cancel keeps the last choice and counts as
// success; a driver that cannot list its devices fails with 1656.
TEST_F(ScanCommand, SelectSourceChoosesWhatAcquireOpens) {
    // One rig carries its state through all four calls, so their order matters: choose, cancel,
    // acquire, fail to list.
    m_pUi->m_chosenSource = "fake:1";
    EXPECT_EQ(m_pCommand->SelectSource(), 1);
    EXPECT_EQ(m_pUi->m_listed.size(), 2u);
    EXPECT_TRUE(m_pScanner->IsClosed());
    EXPECT_FALSE(m_pScanner->IsManagerOpen());

    m_pUi->m_chosenSource.reset();
    EXPECT_EQ(m_pCommand->SelectSource(), 1);
    EXPECT_EQ(m_pUi->m_strListedCurrent, "fake:1");

    m_pUi->m_steps.push_back({Event::close, {}, 0});
    EXPECT_EQ(m_pCommand->Acquire(), 1);
    // The single entry shows that neither SelectSource call opened a device and that the cancelled
    // one left the choice alone.
    EXPECT_EQ(m_pBackend->m_calls.m_opened, (std::vector<std::string>{"fake:1"}));

    m_pBackend->m_bFailList = true;
    m_prompter.QueueAnswer(IDOK);
    EXPECT_EQ(m_pCommand->SelectSource(), 0);
    EXPECT_EQ(ShownIds(), (std::vector<uint32_t>{1656}));
    EXPECT_EQ(m_pBackend->m_calls.m_nExits, m_pBackend->m_calls.m_nInits);
}

} // namespace
