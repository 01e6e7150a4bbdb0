// Writing TIFF files through the filter dispatcher against the reference libraries: 50 document-like A4
// pages at 300 dpi as one multipage Group 4 file against libtiff's TIFFWriteScanline, and a 6000 x 4000
// colour page as JPEG inside TIFF against the JPEG plug-in and libjpeg writing the same rows.
#include "bench/DocumentPages.h"
#include "filters/FilterFileInfo.h"
#include "platform/tests/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Times the creation of two kinds of file from pixels held in memory. DocumentPages() and
// PhotoRows() generate the input once and keep it, so neither generation nor reading from disk
// enters the figures. The dispatcher benchmarks fill a record with WriteRecord(), open a handle,
// pass the pixels on through WriteRows() and close the handle; the others call libtiff or libjpeg
// on the same data. Each benchmark writes to one path in its own temporary directory, over and
// over. Closing the file is part of the measured time.
constexpr uint32_t kPhotoWidth = 6000;
constexpr uint32_t kPhotoHeight = 4000;
constexpr uint32_t kRowsPerCall = 64;

const std::vector<std::vector<uint8_t>>& DocumentPages() {
    static const std::vector<std::vector<uint8_t>> pages = [] {
        // The fixed seed yields the same pages on each run, and both Group 4 benchmarks are given
        // this one set.
        std::mt19937 random(2480);
        std::vector<std::vector<uint8_t>> made;
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            made.push_back(DocumentPage(random));
        }
        return made;
    }();
    return pages;
}

// Photo-like blue-green-red rows: smooth shading with some texture.
const std::vector<uint8_t>& PhotoRows() {
    static const std::vector<uint8_t> rows = [] {
        // The whole picture is held at once: 3 * 6000 * 4000 = 72,000,000 bytes. Starting the
        // product with size_t keeps sizes and offsets out of 32-bit arithmetic.
        std::vector<uint8_t> made(size_t{3} * kPhotoWidth * kPhotoHeight);
        for (uint32_t y = 0; y < kPhotoHeight; ++y) {
            uint8_t* pRow = made.data() + size_t{3} * kPhotoWidth * y;
            for (uint32_t x = 0; x < kPhotoWidth; ++x) {
                // Red goes to offset 2 and blue to offset 0. Red grows by one every 24 columns and
                // 16 rows and wraps at 256.
                pRow[3 * x + 2] = static_cast<uint8_t>((x / 24 + y / 16) % 256);
                // The largest product, 5999 * 3999, is about 24 million and fits in 32 bits; the
                // remainder modulo 7 adds the fine texture.
                pRow[3 * x + 1] = static_cast<uint8_t>((x * y / 97 + (x ^ y) % 7) % 256);
                // Blue lies between 98 and 158, since the remainder runs from 0 to 60.
                pRow[3 * x] = static_cast<uint8_t>(128 + ((x * 13 + y * 7) % 61) - 30);
            }
        }
        return made;
    }();
    return rows;
}

// Builds the record for both the bilevel document and the colour photo; type, depth and size come
// from the caller, while resolution, polarity and JPEG quality are the same for both.
FilterFileInfo WriteRecord(const std::string& strPath, int16_t nType, uint16_t nBits, uint32_t nWidth,
                           uint32_t nHeight) {
    FilterFileInfo info{};
    info.size = FLT_INFO_SIZE;
    info.flags = FLT_FLAG_WRITE;
    info.typeCode = nType;
    info.bitsPerPixel = nBits;
    info.width = nWidth;
    info.height = nHeight;
    info.dpi = 300;
    info.polarity = 1;
    info.jpegQuality = FLT_DEFAULT_JPEG_QUALITY;
    // The last byte of the zeroed name is never written, so the string stays terminated; a longer
    // path would be cut.
    std::strncpy(info.fileName, strPath.c_str(), sizeof info.fileName - 1);
    return info;
}

// The caller must supply at least nRowBytes * nHeight bytes, with the rows packed one after
// another. A failed call throws, which ends the benchmark run.
void WriteRows(FilterHandle h, const std::vector<uint8_t>& rows, size_t nRowBytes, uint32_t nHeight) {
    for (uint32_t y = 0; y < nHeight; y += kRowsPerCall) {
        int32_t nDone = 0;
        // The last block is cut to what is left: 4000 rows make 62 calls of 64 rows, 3968 in all,
        // and one of 32.
        if (FltWriteFile(h, rows.data() + nRowBytes * y, std::min(kRowsPerCall, nHeight - y), &nDone) !=
            FLT_OK) {
            throw std::runtime_error("cannot write rows");
        }
    }
}

void BM_DispatcherG4Pages(benchmark::State& state) {
    const auto& pages = DocumentPages(); // made once, outside the timing
    const CTempDir dir;
    const std::string strPath = dir.File("document.tif");
    for (auto _ : state) {
        // The record is rebuilt for every file because FltOpenFile() and FltNewPage() get a
        // pointer through which they could change it.
        FilterFileInfo info = WriteRecord(strPath, FLT_TYPE_TIFF_G4_MULTI_II, 1, kWidth, kHeight);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            throw std::runtime_error("cannot create the TIFF file");
        }
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            // The first page needs no call, as the newly opened file is ready for it; the other
            // pages are each started here with the same record.
            if (nPage > 0 && FltNewPage(h, &info) != FLT_OK) {
                throw std::runtime_error("no next page");
            }
            WriteRows(h, pages[nPage], kRowBytes, kHeight);
        }
        // The result of closing decides whether the file counts as written, so it is checked like
        // the writes.
        if (FltCloseFile(h, 1) != FLT_OK) {
            throw std::runtime_error("cannot close the TIFF file");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * kPages);
}

void BM_LibtiffG4Pages(benchmark::State& state) {
    // The pages come from the same cached set as for the dispatcher, so both encoders compress
    // identical input.
    const auto& pages = DocumentPages();
    const CTempDir dir;
    const std::string strPath = dir.File("document.tif");
    for (auto _ : state) {
        TIFF* pTiff = TIFFOpen(strPath.c_str(), "w");
        for (uint32_t nPage = 0; nPage < kPages; ++nPage) {
            WriteLibtiffG4Page(pTiff, pages[nPage], nPage);
        }
        TIFFClose(pTiff);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight * kPages);
}

// Both JPEG outputs go through this one function, so they differ only in type code and file name.
// What separates their times is then the container and the code path behind the type.
void WritePhoto(benchmark::State& state, int16_t nType, const char* pszName) {
    const auto& rows = PhotoRows();
    const CTempDir dir;
    const std::string strPath = dir.File(pszName);
    for (auto _ : state) {
        FilterFileInfo info = WriteRecord(strPath, nType, 24, kPhotoWidth, kPhotoHeight);
        FilterHandle h = FltOpenFile(&info);
        if (h == nullptr) {
            throw std::runtime_error("cannot create the JPEG file");
        }
        // A row is 3 * 6000 = 18,000 bytes without padding, matching the layout PhotoRows()
        // produces.
        WriteRows(h, rows, size_t{3} * kPhotoWidth, kPhotoHeight);
        if (FltCloseFile(h, 1) != FLT_OK) {
            throw std::runtime_error("cannot close the JPEG file");
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPhotoWidth * kPhotoHeight);
}

void BM_DispatcherTiffJpeg(benchmark::State& state) {
    WritePhoto(state, FLT_TYPE_TIFF_JPEG_II, "photo.tif");
}

void BM_DispatcherJpegFile(benchmark::State& state) {
    WritePhoto(state, FLT_TYPE_JPEG, "photo.jpg");
}

// libjpeg with the same choices: quality 75, 4:2:0, the integer transform, the standard tables.
void BM_LibjpegWrite(benchmark::State& state) {
    const auto& rows = PhotoRows();
    const CTempDir dir;
    const std::string strPath = dir.File("photo.jpg");
    // One row of scratch space, allocated once so that the loop does not pay for it.
    std::vector<JSAMPLE> rgb(size_t{3} * kPhotoWidth);
    for (auto _ : state) {
        FILE* pFile = std::fopen(strPath.c_str(), "wb");
        jpeg_compress_struct compress{};
        jpeg_error_mgr errors{};
        compress.err = jpeg_std_error(&errors);
        jpeg_create_compress(&compress);
        jpeg_stdio_dest(&compress, pFile);
        compress.image_width = kPhotoWidth;
        compress.image_height = kPhotoHeight;
        compress.input_components = 3;
        compress.in_color_space = JCS_RGB;
        // The order matters: the defaults need the colour space set above, and they would
        // overwrite a quality or transform chosen earlier.
        jpeg_set_defaults(&compress);
        jpeg_set_quality(&compress, FLT_DEFAULT_JPEG_QUALITY, TRUE);
        compress.dct_method = JDCT_ISLOW;
        jpeg_start_compress(&compress, TRUE);
        while (compress.next_scanline < kPhotoHeight) {
            // next_scanline is the index of the row libjpeg expects next, so it also selects the
            // source row; the write below advances it.
            const uint8_t* pRow = rows.data() + size_t{3} * kPhotoWidth * compress.next_scanline;
            // The reordering happens inside the timed loop, so its cost is part of the libjpeg
            // figure.
            for (uint32_t x = 0; x < kPhotoWidth; ++x) { // the rows are blue, green, red
                rgb[3 * x] = pRow[3 * x + 2];
                rgb[3 * x + 1] = pRow[3 * x + 1];
                rgb[3 * x + 2] = pRow[3 * x];
            }
            JSAMPROW pSamples = rgb.data();
            jpeg_write_scanlines(&compress, &pSamples, 1);
        }
        // The end of the compressed data is written here, so the file can be closed only
        // afterwards.
        jpeg_finish_compress(&compress);
        jpeg_destroy_compress(&compress);
        std::fclose(pFile);
    }
    // Items are pixels, 24 million an iteration, the same count WritePhoto() reports.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPhotoWidth * kPhotoHeight);
}

BENCHMARK(BM_DispatcherG4Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibtiffG4Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatcherTiffJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatcherJpegFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegWrite)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
