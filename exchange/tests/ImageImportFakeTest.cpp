// The import steps against a stand-in for the filter library: messages, blocks, row order, image
// kinds and the clean-up on every way out.
#include "common/StringTable.h"
#include "common/UserAbort.h"
#include "exchange/ImageImport.h"
#include "platform/ProgressSink.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

// Rows whose every byte is the row's index in the image (top row 0), delivered in the order the
// flags ask for.
class CFakeReader : public CImageFileReader {
public:
    // Records what the import asked for before it can fail, then overwrites the same record with
    // the answer, so the type code reported may differ from the one asked for. A failed open hands
    // out no handle and counts nothing.
    FilterHandle Open(FilterFileInfo& info) override {
        m_nFlags = info.flags;
        m_nOpenTypeCode = info.typeCode;
        info.error = m_nOpenError;
        if (m_nOpenError)
            return nullptr;
        info.typeCode = m_nTypeCode;
        info.width = m_nWidth;
        info.height = m_nHeight;
        info.bitsPerPixel = m_nBits;
        info.pageCount = m_nPages;
        info.dpi = m_nDpi;
        // Fills the whole palette of the record, so a test that sets m_palette has to keep its 256
        // entries.
        std::memcpy(info.palette, m_palette.data(), sizeof info.palette);
        ++m_nOpen;
        return reinterpret_cast<FilterHandle>(&m_nOpen);
    }
    int32_t Read(FilterHandle, uint8_t* pRows, uint32_t nCount, int32_t* pDone) override {
        m_reads.push_back(nCount);
        // Reads count from 1, and 0 means never fail. The failing read reports one row too few
        // together with m_nReadResult, so FLT_OK there makes a short read without an error code.
        if (m_nFailAtRead && int(m_reads.size()) == m_nFailAtRead) {
            *pDone = int32_t(nCount) - 1;
            return m_nReadResult;
        }
        const size_t nRowBytes = (size_t(m_nWidth) * m_nBits + 7) / 8;
        for (uint32_t i = 0; i < nCount; ++i, ++m_nDelivered) {
            // m_nDelivered goes on across blocks. Bottom-up with 300 rows, the first row delivered
            // is 299, whose bytes hold 299 & 0xFF = 43.
            const uint32_t nRow =
                (m_nFlags & FLT_FLAG_BOTTOM_UP) ? m_nHeight - 1 - m_nDelivered : m_nDelivered;
            std::memset(pRows + i * nRowBytes, int(nRow & 0xFF), nRowBytes);
        }
        *pDone = int32_t(nCount);
        return FLT_OK;
    }
    int32_t Close(FilterHandle, int32_t) override {
        --m_nOpen;
        return FLT_OK;
    }

    int32_t m_nOpenError = 0;
    int16_t m_nTypeCode = FLT_TYPE_TIFF_II;
    uint32_t m_nWidth = 4;
    uint32_t m_nHeight = 300;
    uint16_t m_nBits = 8;
    uint16_t m_nPages = 1;
    int16_t m_nDpi = 300;
    int m_nFailAtRead = 0;
    int32_t m_nReadResult = FLT_ERR_READ;
    std::vector<FilterRgbQuad> m_palette = GreyRamp(false);

    // Up in Open and down in Close, so 0 after an import means that an opened file was closed
    // again, and only once.
    int m_nOpen = 0;
    uint32_t m_nFlags = 0;
    // Stays -1 until Open is called, which is how a test sees that an import stopped earlier.
    int16_t m_nOpenTypeCode = -1;
    // Open resets neither this count nor m_reads. A test that checks rows or block sizes over
    // several imports therefore assigns a new CFakeReader before each.
    uint32_t m_nDelivered = 0;
    std::vector<uint32_t> m_reads;

    static std::vector<FilterRgbQuad> GreyRamp(bool bFalling) {
        std::vector<FilterRgbQuad> palette(256);
        for (int i = 0; i < 256; ++i) {
            const uint8_t v = uint8_t(bFalling ? 255 - i : i);
            palette[size_t(i)] = {v, v, v, 0};
        }
        return palette;
    }
};

class CCountingSink : public CProgressSink {
public:
    // m_onPump gets the number of this pump, counted from 1, so a test can act at a chosen block.
    void Pump() override {
        ++m_nPumps;
        if (m_onPump)
            m_onPump(m_nPumps);
    }
    void Begin(std::string_view text, int upper) override {
        m_strText = text;
        m_nUpper = upper;
        ++m_nOpenBars;
    }
    void SetRange(int, int upper) override { m_nUpper = upper; }
    void SetPos(int pos) override { m_nPos = pos; }
    void OffsetPos(int delta) override { m_nPos += delta; }
    void End() override { --m_nOpenBars; }

    int m_nPumps = 0;
    // Begin adds one and End takes one away; 0 means no bar was left standing.
    int m_nOpenBars = 0;
    int m_nUpper = -1;
    int m_nPos = 0;
    std::string m_strText;
    std::function<void(int)> m_onPump;
};

class ImageImportFake : public ::testing::Test {
protected:
    void SetUp() override { m_pPrevious = InstallProgressSink(&m_sink); }
    // Sink and abort flag are process-wide. Putting both back keeps a test that cancels from
    // affecting the next one, and m_sink is a member that goes away with the fixture.
    void TearDown() override {
        InstallProgressSink(m_pPrevious);
        g_bUserAbort = 0;
    }
    // The fake reads no real file, so the path only matters for its extension and for the name in
    // the progress text.
    CImageImportResult Import(const std::string& strPath = "/data/scan.tif") {
        return ImportImageFile(strPath, m_formats, m_reader, m_options);
    }
    // Every way out leaves the file closed and no progress bar.
    void ExpectCleanFailure(const CImageImportResult& result, uint32_t nMessage) {
        EXPECT_EQ(result.m_pImage, nullptr);
        EXPECT_EQ(result.m_nMessageId, nMessage);
        EXPECT_EQ(m_reader.m_nOpen, 0);
        EXPECT_EQ(m_sink.m_nOpenBars, 0);
    }

    CFakeReader m_reader;
    CCountingSink m_sink;
    CProgressSink* m_pPrevious = nullptr;
    CImageFormatList m_formats{nullptr};
    CImageImportOptions m_options;
};

TEST_F(ImageImportFake, OpenErrorsNameTheirMessages) {
    // A read or seek error counts as a bad header here, since it happens while opening. The same
    // FLT_ERR_READ during the rows gives 1661.
    const struct {
        int32_t nError;
        uint32_t nMessage;
        const char* pszText;
    } cases[] = {
        {FLT_ERR_FORMAT, 1663, "The header information contains an error."},
        {FLT_ERR_MEMORY, 1654, "Insufficient working memory."},
        {FLT_ERR_TILED, 1665, "Tile-divided files cannot be read."},
        {FLT_ERR_LZW, 1666, "Files compressed using LZW cannot be read."},
        {124, 1667, "Files compressed using RLE cannot be read."},
        {FLT_ERR_CALS_TYPE2, 1668, "CALS Type 2 files cannot be read."},
        {126, 1669, "GTX Run-Length files cannot be read."},
        {127, 1670, "Files compressed using G3 cannot be read."},
        {128, 1671, "Files compressed using CCITT 1D cannot be read."},
        {FLT_ERR_T4_2D, 1672, "Files compressed using CCITT 2D cannot be read."},
        {FLT_ERR_UNSUPPORTED, 1659, "This file format is not supported."},
        {FLT_ERR_OPEN, 1660, "The file cannot be found.\nEnter the correct filename."},
        {FLT_ERR_READ, 1663, "The header information contains an error."},
        {FLT_ERR_SEEK, 1663, "The header information contains an error."},
        {FLT_ERR_CORRUPT, 1664, "The file was incorrectly compressed."},
    };
    for (const auto& c : cases) {
        m_reader.m_nOpenError = c.nError;
        const CImageImportResult result = Import();
        ExpectCleanFailure(result, c.nMessage);
        EXPECT_EQ(LoadString(result.m_nMessageId), c.pszText) << c.nError;
    }
}

TEST_F(ImageImportFake, RefusedRecordsCloseTheFile) {
    // The refusal follows the type code that Open reports, not the extension, which is .tif in
    // each case. No pages or a side of 0 is a header error; depths of 4 and 32 bits are formats
    // not supported.
    const struct {
        int16_t nTypeCode;
        uint16_t nPages;
        uint32_t nWidth;
        uint32_t nHeight;
        uint16_t nBits;
        uint32_t nMessage;
    } cases[] = {
        {28, 1, 4, 4, 8, 1673}, {30, 1, 4, 4, 8, 1674}, {31, 1, 4, 4, 8, 1674}, {3, 0, 4, 4, 8, 1663},
        {3, 1, 0, 4, 8, 1663},  {3, 1, 4, 0, 8, 1663},  {3, 1, 4, 4, 4, 1659},  {3, 1, 4, 4, 32, 1659},
    };
    for (const auto& c : cases) {
        m_reader.m_nTypeCode = c.nTypeCode;
        m_reader.m_nPages = c.nPages;
        m_reader.m_nWidth = c.nWidth;
        m_reader.m_nHeight = c.nHeight;
        m_reader.m_nBits = c.nBits;
        ExpectCleanFailure(Import(), c.nMessage);
        EXPECT_TRUE(m_reader.m_reads.empty());
    }
    EXPECT_EQ(LoadString(1673), "INTERGRAPH RAW files cannot be read.");
    EXPECT_EQ(LoadString(1674), "INTERGRAPH RLE files cannot be read.");
}

TEST_F(ImageImportFake, UnknownExtensionIsRefusedBeforeOpening) {
    ExpectCleanFailure(Import("/data/scan.tiff"), 1659);
    ExpectCleanFailure(Import("/data/scan"), 1659);
    EXPECT_EQ(m_reader.m_nOpenTypeCode, -1);
}

TEST_F(ImageImportFake, BlocksHoldAbout64KBetween1And128Rows) {
    // 65536 bytes divided by the row size, kept within 1 to 128: 65536 / 3000 gives 21, 65536 /
    // 16384 gives 4, rows of 70000 bytes would give 0 and get 1, and 1-byte rows stop at 128.
    const struct {
        uint32_t nWidth;
        uint32_t nHeight;
        uint16_t nBits;
        uint32_t nBlock;
    } cases[] = {
        {8, 100000, 1, 128}, // 1-byte rows
        {70000, 3, 8, 1},    // rows longer than a block
        {1000, 200, 24, 21}, // 3000-byte rows
        {16384, 10, 8, 4},   // exactly 4 rows
    };
    for (const auto& c : cases) {
        m_reader = CFakeReader();
        m_reader.m_nWidth = c.nWidth;
        m_reader.m_nHeight = c.nHeight;
        m_reader.m_nBits = c.nBits;
        const CImageImportResult result = Import();
        ASSERT_NE(result.m_pImage, nullptr) << c.nWidth;
        ASSERT_FALSE(m_reader.m_reads.empty());
        EXPECT_EQ(m_reader.m_reads.front(), c.nBlock) << c.nWidth;
        uint64_t nTotal = 0;
        for (uint32_t n : m_reader.m_reads)
            nTotal += n;
        EXPECT_EQ(nTotal, c.nHeight);
        // The last block holds the rest: 200 rows in blocks of 21 make nine blocks with 189 rows
        // and one with 11.
        EXPECT_EQ(m_reader.m_reads.back(), c.nHeight - (m_reader.m_reads.size() - 1) * c.nBlock);
    }
}

// Read back top row first, every row must hold its own index whatever order the file gave.
TEST_F(ImageImportFake, RowsLandInTheirPlaceForBitmapsAndOthers) {
    // The 300 rows span three blocks, so a mistake at a block border shows as well. Of these paths
    // only the .bmp one asks for its rows bottom-up.
    for (const char* pszPath : {"/data/a.bmp", "/data/a.tif", "/data/a.JPG"}) {
        m_reader = CFakeReader();
        const CImageImportResult result = Import(pszPath);
        ASSERT_NE(result.m_pImage, nullptr) << pszPath;
        const bool bBitmap = std::string(pszPath).ends_with(".bmp");
        EXPECT_EQ((m_reader.m_nFlags & FLT_FLAG_BOTTOM_UP) != 0, bBitmap) << pszPath;
        CRasterImage& image = *result.m_pImage;
        ASSERT_TRUE(image.BeginRead(0, 0));
        std::vector<uint8_t> row(size_t(image.RowStride()));
        for (int32_t y = 0; y < image.Height(); ++y) {
            ASSERT_EQ(image.ReadRows(row.data(), 1), 1);
            ASSERT_EQ(row[0], uint8_t(y)) << pszPath << " row " << y;
            ASSERT_EQ(row[3], uint8_t(y)) << pszPath << " row " << y;
        }
        image.EndPutRows(true);
    }
}

TEST_F(ImageImportFake, PaletteDecidesTheImageKind) {
    std::vector<FilterRgbQuad> oneOff = CFakeReader::GreyRamp(false);
    // A single entry off the ramp by 1 is enough to leave the grey kind. With 1 and 24 bits the
    // palette has no say.
    oneOff[77].green = 78;
    const struct {
        uint16_t nBits;
        std::vector<FilterRgbQuad> palette;
        const std::type_info& kind;
    } cases[] = {
        {8, CFakeReader::GreyRamp(false), typeid(CGrayImage)},
        {8, CFakeReader::GreyRamp(true), typeid(CGrayImage)},
        {8, oneOff, typeid(CPaletteImage)},
        {1, CFakeReader::GreyRamp(false), typeid(CMonoImage)},
        {24, CFakeReader::GreyRamp(false), typeid(CColorImage)},
    };
    for (const auto& c : cases) {
        m_reader = CFakeReader();
        m_reader.m_nBits = c.nBits;
        m_reader.m_palette = c.palette;
        const CImageImportResult result = Import();
        ASSERT_NE(result.m_pImage, nullptr);
        const CRasterImage& image = *result.m_pImage;
        EXPECT_EQ(std::type_index(typeid(image)), std::type_index(c.kind)) << c.kind.name();
    }
}

TEST_F(ImageImportFake, MonoImagesAreWhiteOnBlackWhateverTheFileSays) {
    m_reader.m_nBits = 1;
    m_reader.m_palette = CFakeReader::GreyRamp(true); // entry 0 white... then 1 nearly white
    // The file's palette now has entry 0 black and entry 1 nearly white (254), the opposite of
    // what the image must have: entry 0 white, entry 1 black.
    m_reader.m_palette[0] = {0, 0, 0, 0};
    const CImageImportResult result = Import();
    ASSERT_NE(result.m_pImage, nullptr);
    uint8_t entries[8] = {};
    ASSERT_TRUE(result.m_pImage->GetPaletteEntries(entries));
    EXPECT_EQ(std::vector<uint8_t>(entries, entries + 3), (std::vector<uint8_t>{255, 255, 255}));
    EXPECT_EQ(std::vector<uint8_t>(entries + 4, entries + 7), (std::vector<uint8_t>{0, 0, 0}));
}

TEST_F(ImageImportFake, ResolutionComesFromTheFileOrTheDefault) {
    EXPECT_EQ(Import().m_nResolution, 300);
    // With 0 from the file the default of the options takes its place, which is 400 unless a test
    // sets another.
    m_reader.m_nDpi = 0;
    EXPECT_EQ(Import().m_nResolution, 400);
    m_options.m_nDefaultResolution = 250;
    EXPECT_EQ(Import().m_nResolution, 250);
}

TEST_F(ImageImportFake, ProgressNamesTheFileAndFollowsTheRows) {
    const CImageImportResult result = Import("/data/deep/scan.tif");
    ASSERT_NE(result.m_pImage, nullptr);
    EXPECT_EQ(m_sink.m_strText, "Loading file scan.tif (Press ESC key to cancel)");
    // Range and position count rows while the pumps count blocks: 300 rows of 4 bytes go in blocks
    // of 128, 128 and 44.
    EXPECT_EQ(m_sink.m_nUpper, 300);
    EXPECT_EQ(m_sink.m_nPos, 300);
    EXPECT_EQ(m_sink.m_nPumps, 3); // once per block, never per row
    EXPECT_EQ(m_sink.m_nOpenBars, 0);
}

TEST_F(ImageImportFake, SeveralPagesKeepTheBarAtItsStart) {
    m_reader.m_nPages = 2;
    ASSERT_NE(Import().m_pImage, nullptr);
    // With several pages the range is the page count and not the 300 rows, and reading the rows
    // does not move the bar.
    EXPECT_EQ(m_sink.m_nUpper, 2);
    EXPECT_EQ(m_sink.m_nPos, 0);
}

TEST_F(ImageImportFake, EscapeAtTheThirdBlockCancels) {
    g_bUserAbort = 1; // a stale flag from earlier work must not cancel this import
    m_reader.m_nHeight = 1000;
    // 1000 rows make eight blocks. Only two reads happen when pump 3 raises the flag, so the pump
    // comes before the read of its block.
    m_sink.m_onPump = [](int nPump) {
        if (nPump == 3)
            g_bUserAbort = 1;
    };
    const CImageImportResult result = Import();
    ExpectCleanFailure(result, 1662);
    EXPECT_EQ(m_reader.m_reads.size(), 2u);
    EXPECT_EQ(LoadString(1662), "Loading was cancelled.");
}

TEST_F(ImageImportFake, AQuietReadStopsByItsOwnFlagAndLeavesTheProcessFlagAlone) {
    CCountingSink quiet;
    bool bStop = false;
    // With its own sink and stop flag the import neither obeys nor clears g_bUserAbort and leaves
    // the installed sink alone.
    m_options.m_pProgress = &quiet;
    m_options.m_pbStop = &bStop;
    m_reader.m_nHeight = 1000;
    g_bUserAbort = 1; // an Escape meant for a load elsewhere
    ASSERT_NE(Import().m_pImage, nullptr);
    EXPECT_EQ(g_bUserAbort, 1);
    EXPECT_EQ(m_sink.m_nPumps, 0);
    EXPECT_GT(quiet.m_nPumps, 0);

    m_reader = CFakeReader();
    m_reader.m_nHeight = 1000;
    // Starts the count anew, so pump 3 belongs to this import. The options still point at quiet
    // and bStop.
    quiet.m_nPumps = 0;
    quiet.m_onPump = [&](int nPump) { bStop = nPump == 3; };
    const CImageImportResult result = Import();
    // ExpectCleanFailure looks at m_sink, but the bar to check here is the one in quiet.
    EXPECT_EQ(result.m_pImage, nullptr);
    EXPECT_EQ(result.m_nMessageId, 1662u);
    EXPECT_EQ(m_reader.m_nOpen, 0);
    EXPECT_EQ(quiet.m_nOpenBars, 0);
    EXPECT_EQ(g_bUserAbort, 1);
}

TEST_F(ImageImportFake, FailedReadsNameTheirMessages) {
    // The second read fails, when the first block has already been delivered. FLT_OK with 127 of
    // 128 rows counts as a read error too.
    const struct {
        int32_t nResult;
        uint32_t nMessage;
    } cases[] = {{FLT_ERR_CORRUPT, 1664}, {FLT_ERR_READ, 1661}, {FLT_OK, 1661}}; // the last one short
    for (const auto& c : cases) {
        m_reader = CFakeReader();
        m_reader.m_nFailAtRead = 2;
        m_reader.m_nReadResult = c.nResult;
        ExpectCleanFailure(Import(), c.nMessage);
    }
}

TEST_F(ImageImportFake, ImageTooLargeToCreateIsOutOfMemory) {
    // One row alone would take 2147483647 * 3 = 6442450941 bytes. The open succeeds, so the
    // failure comes from creating the image and the message is 1655, not the 1654 of a memory
    // error while opening.
    m_reader.m_nWidth = 0x7FFFFFFF;
    m_reader.m_nHeight = 0x7FFFFFFF;
    m_reader.m_nBits = 24;
    ExpectCleanFailure(Import(), 1655);
    EXPECT_EQ(LoadString(1655), "Insufficient working memory or disk space.");
}

} // namespace
