// Decoding 50 A4 pages at 300 dpi of a document-like bilevel picture, stored as one multipage Group 4
// TIFF by libtiff, through the filter dispatcher (FltNewPage between pages), against libtiff's own
// TIFFReadScanline over the same pages.
#include "bench/BilevelDocumentPage.h"
#include "filters/FilterFileInfo.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// Times two readers over one multipage file that libtiff writes on first use. TiffPath() generates
// and encodes the pages one after another and keeps only the path, so the decoders work from the
// file alone. In each iteration both benchmarks open the file, walk through its pages in order and
// close it again. The dispatcher fetches blocks of rows and libtiff single rows, and SetPixels()
// puts both on the same pixel rate.
constexpr uint32_t kWidth = kDocumentWidth;
constexpr uint32_t kHeight = kDocumentHeight;
constexpr uint32_t kPages = 50;
constexpr uint32_t kRowBytes = kDocumentRowBytes;

const std::string& TiffPath() {
    static const CTempDir dir;
    static const std::string strPath = [] {
        const std::string strFile = dir.File("document.tif");
        TIFF* pTiff = TIFFOpen(strFile.c_str(), "w");
        // A fixed seed repeats the same document from run to run, which keeps results comparable.
        std::mt19937 random(2480);
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            std::vector<uint8_t> page = DocumentPage(random);
            // The tags belong to the current directory. TIFFWriteDirectory() starts an empty one,
            // so they are set again on every pass.
            TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, kWidth);
            TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, kHeight);
            TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 1);
            TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(pTiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
            TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
            // With as many rows per strip as the page has, the page is one strip and one unbroken
            // Group 4 stream.
            TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, kHeight);
            TIFFSetField(pTiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            // Page numbers in this tag count from 0, so the last page is 49 of 50.
            TIFFSetField(pTiff, TIFFTAG_PAGENUMBER, nPage, kPages);
            for (uint32_t y = 0; y < kHeight; ++y) {
                TIFFWriteScanline(pTiff, page.data() + size_t{y} * kRowBytes, y, 0);
            }
            // Completes the page and appends its directory to the file; the next pass then
            // describes a new page.
            TIFFWriteDirectory(pTiff);
        }
        TIFFClose(pTiff);
        return strFile;
    }();
    return strPath;
}

void SetPixels(benchmark::State& state) {
    // The cast makes the whole product 64 bits wide, which a count over 50 full pages and many
    // iterations needs.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * kPages);
}

void BM_DispatcherG4Pages(benchmark::State& state) {
    // Room for the 64 rows that each FltReadFile() call requests.
    std::vector<uint8_t> rows(size_t{kRowBytes} * 64);
    const std::string& strPath = TiffPath(); // made once, outside the timing
    for (auto _ : state) {
        FilterFileInfo info{};
        info.size = FLT_INFO_SIZE;
        info.typeCode = FLT_TYPE_TIFF_II;
        info.page = 1;
        std::strncpy(info.fileName, strPath.c_str(), sizeof info.fileName - 1);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            throw std::runtime_error("cannot open the TIFF file");
        }
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            // Opening the file already stands on the first page, so the step to the next page is
            // taken 49 times for 50 pages.
            if (nPage > 0 && FltNewPage(h, &info) != FLT_OK) {
                throw std::runtime_error("no next page");
            }
            int32_t nDone = 0;
            // The page is read in blocks until the status is no longer FLT_OK; the outer loop then
            // moves on.
            while (FltReadFile(h, rows.data(), 64, &nDone) == FLT_OK) {
                benchmark::DoNotOptimize(rows.data());
            }
        }
        FltCloseFile(h, 1);
    }
    SetPixels(state);
}

void BM_LibtiffScanlines(benchmark::State& state) {
    std::vector<uint8_t> row(kRowBytes);
    const std::string& strPath = TiffPath(); // made once, outside the timing
    for (auto _ : state) {
        TIFF* pTiff = TIFFOpen(strPath.c_str(), "r");
        // The first directory is loaded by TIFFOpen(), so the test comes at the end.
        // TIFFReadDirectory() returns 0 when no page is left.
        do {
            for (uint32_t y = 0; y < kHeight; ++y) {
                TIFFReadScanline(pTiff, row.data(), y, 0);
                benchmark::DoNotOptimize(row.data());
            }
        } while (TIFFReadDirectory(pTiff));
        TIFFClose(pTiff);
    }
    SetPixels(state);
}

BENCHMARK(BM_DispatcherG4Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffScanlines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
