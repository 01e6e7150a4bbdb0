// Decoding 20 A4 pages at 300 dpi of a document-like bilevel picture, one file a page, through the
// filter dispatcher: CALS and Intergraph Group 4 against libtiff's TIFFReadScanline over the same pages
// as a Group 4 TIFF, and the run-length files (CAD overlay, Intergraph runs) against the same pages as
// uncompressed Intergraph words.
#include "bench/BilevelDocumentPage.h"
#include "bench/DispatcherRead.h"
#include "filters/FilterFileInfo.h"
#include "filters/testing/FilterTestFiles.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// Encodes one set of generated bilevel pages in several formats and times how long each takes to
// decode. Pages() makes the pixels, PageFiles() and TiffPath() turn them into files, and
// ReadPages() or the libtiff loop reads those files back. Function-local statics keep the pixels,
// paths and directory for the whole run, so a format is encoded when a benchmark first asks for
// it, ahead of its timing loop. The benchmarks report pixels through the same SetPixels(), which
// makes their rates directly comparable.
constexpr uint32_t kPages = 20;
// The Intergraph types are addressed by their distance from FLT_TYPE_IGR_FIRST: 0 for words, 1 for
// Group 4, 2 for runs. A change in that numbering has to be repeated here.
constexpr int16_t kIgrWords = FLT_TYPE_IGR_FIRST;
constexpr int16_t kIgrGroup4 = FLT_TYPE_IGR_FIRST + 1;
constexpr int16_t kIgrRuns = FLT_TYPE_IGR_FIRST + 2;

// PageFiles() and TiffPath() share this directory, so their file names must not collide.
const CTempDir& Dir() {
    static const CTempDir dir;
    return dir;
}

const std::vector<std::vector<uint8_t>>& Pages() {
    static const std::vector<std::vector<uint8_t>> pages = [] {
        // The fixed seed gives the same pictures on every run, so that timings of two runs can be
        // compared.
        std::mt19937 random(2480);
        std::vector<std::vector<uint8_t>> made;
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            made.push_back(DocumentPage(random));
        }
        return made;
    }();
    return pages;
}

// The pages written through the dispatcher as files of the type, made once, outside the timing.
const std::vector<std::string>& PageFiles(int16_t nTypeCode) {
    static std::map<int16_t, std::vector<std::string>> files;
    // The lookup adds an empty list for a type not seen before, and an empty list means its files
    // are still to be made. References into a std::map survive later insertions, so a returned
    // list stays valid when another type is added.
    std::vector<std::string>& paths = files[nTypeCode];
    if (!paths.empty()) {
        return paths;
    }
    for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
        // The type code in the name keeps the formats apart; page numbers run from 0 to 19.
        paths.push_back(Dir().File("page" + std::to_string(nTypeCode) + "_" + std::to_string(nPage)));
        FilterFileInfo info = MakeRecord(paths.back(), nTypeCode, FLT_FLAG_WRITE);
        info.width = kDocumentWidth;
        info.height = kDocumentHeight;
        info.bitsPerPixel = 1;
        info.dpi = 300;
        FilterHandle h = FltOpenFile(&info);
        int32_t nDone = 0;
        // The whole page goes out in one call. The tests short-circuit, so a null handle reaches
        // neither the write nor the close.
        if (h == nullptr || FltWriteFile(h, Pages()[nPage].data(), kDocumentHeight, &nDone) != FLT_OK ||
            FltCloseFile(h, 1) != FLT_OK) {
            throw std::runtime_error("cannot write the page files");
        }
    }
    return paths;
}

const std::string& TiffPath() {
    static const std::string strPath = [] {
        const std::string strFile = Dir().File("document.tif");
        TIFF* pTiff = TIFFOpen(strFile.c_str(), "w");
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            // TIFFWriteDirectory() leaves libtiff with a fresh directory, so the tags have to be
            // set again for each page.
            TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, kDocumentWidth);
            TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, kDocumentHeight);
            TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 1);
            TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
            TIFFSetField(pTiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
            TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
            // One strip holds the whole page, so the Group 4 coding runs from the first row to the
            // last without restarting.
            TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, kDocumentHeight);
            TIFFSetField(pTiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
            TIFFSetField(pTiff, TIFFTAG_PAGENUMBER, nPage, kPages);
            for (uint32_t y = 0; y < kDocumentHeight; ++y) {
                // TIFFWriteScanline() takes a non-const pointer, hence the cast on the shared,
                // constant page.
                TIFFWriteScanline(
                    pTiff, const_cast<uint8_t*>(Pages()[nPage].data()) + size_t{y} * kDocumentRowBytes, y, 0);
            }
            TIFFWriteDirectory(pTiff);
        }
        TIFFClose(pTiff);
        return strFile;
    }();
    return strPath;
}

void SetPixels(benchmark::State& state) {
    // The cast comes first so that the product is computed in 64 bits. Twenty A4 pages at 300 dpi
    // are about 174 million pixels, which would pass 32 bits after some 25 iterations.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDocumentWidth * kDocumentHeight *
                            kPages);
}

void ReadPages(benchmark::State& state, int16_t nTypeCode) {
    // The buffer must hold the 64 rows that are asked for per call below.
    std::vector<uint8_t> rows(size_t{kDocumentRowBytes} * 64);
    const std::vector<std::string>& paths = PageFiles(nTypeCode);
    for (auto _ : state) {
        for (const std::string& strPath : paths) {
            ReadPageThroughDispatcher(MakeRecord(strPath, nTypeCode, 0), rows, 64);
        }
    }
    SetPixels(state);
}

void BM_CalsPages(benchmark::State& state) {
    ReadPages(state, FLT_TYPE_CALS_G4);
}

void BM_IntergraphGroup4Pages(benchmark::State& state) {
    ReadPages(state, kIgrGroup4);
}

void BM_LibtiffG4Scanlines(benchmark::State& state) {
    std::vector<uint8_t> row(kDocumentRowBytes);
    const std::string& strPath = TiffPath();
    for (auto _ : state) {
        TIFF* pTiff = TIFFOpen(strPath.c_str(), "r");
        // TIFFOpen() has already loaded the first directory, so the rows are read before moving
        // on. TIFFReadDirectory() returns 0 after the last page, which ends the loop.
        do {
            for (uint32_t y = 0; y < kDocumentHeight; ++y) {
                TIFFReadScanline(pTiff, row.data(), y, 0);
                benchmark::DoNotOptimize(row.data());
            }
        } while (TIFFReadDirectory(pTiff));
        TIFFClose(pTiff);
    }
    SetPixels(state);
}

void BM_RunLengthPages(benchmark::State& state) {
    ReadPages(state, FLT_TYPE_RLC);
}

void BM_IntergraphRunPages(benchmark::State& state) {
    ReadPages(state, kIgrRuns);
}

void BM_IntergraphWordPages(benchmark::State& state) {
    ReadPages(state, kIgrWords);
}

// Files are made on demand, so a run filtered down to one benchmark encodes only the format it
// reads.
BENCHMARK(BM_CalsPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntergraphGroup4Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffG4Scanlines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLengthPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntergraphRunPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntergraphWordPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
