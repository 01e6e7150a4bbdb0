// Decoding a 6000 x 4000 colour JPEG (4:2:0, quality 90) through the filter dispatcher, against
// libjpeg decoding the same file with the integer transform and plain upsampling.
#include "bench/DispatcherRead.h"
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

// Compresses one synthetic colour picture and times two decoders on the resulting file. JpegPath()
// creates it with libjpeg at the first call and hands out the same path afterwards. Both
// benchmarks open the file, decode it in groups of rows into a reused buffer and close it within
// the timing loop, so setup and header parsing count for both. SetPixels() turns the iterations
// into a common pixel rate.
constexpr uint32_t kWidth = 6000;
constexpr uint32_t kHeight = 4000;
// In 4:2:0 a coded block row covers 16 picture rows, so a call asks for exactly one of them.
constexpr uint32_t kRowsPerCall = 16;

// A photo-like picture (smooth shading with some texture), compressed once by libjpeg.
const std::string& JpegPath() {
    static const CTempDir dir;
    static const std::string strPath = [] {
        const std::string strFile = dir.File("large.jpg");
        FILE* pFile = std::fopen(strFile.c_str(), "wb");
        jpeg_compress_struct compress{};
        jpeg_error_mgr errors{};
        // The error manager must be in place before the compressor is created, since creation can
        // already report errors. The standard one ends the process on a fatal error, which is why
        // the calls below return nothing to check.
        compress.err = jpeg_std_error(&errors);
        jpeg_create_compress(&compress);
        jpeg_stdio_dest(&compress, pFile);
        compress.image_width = kWidth;
        compress.image_height = kHeight;
        compress.input_components = 3;
        compress.in_color_space = JCS_RGB;
        // The defaults depend on the input colour space, so that is set first. They also install a
        // quality of their own, so jpeg_set_quality() has to follow.
        jpeg_set_defaults(&compress);
        jpeg_set_quality(&compress, 90, TRUE);
        jpeg_start_compress(&compress, TRUE);
        std::vector<JSAMPLE> row(3 * kWidth);
        while (compress.next_scanline < kHeight) {
            // jpeg_write_scanlines() advances next_scanline, which serves as the row counter of
            // this loop.
            const uint32_t y = compress.next_scanline;
            for (uint32_t x = 0; x < kWidth; ++x) {
                // Red rises by one every 24 columns and every 16 rows and wraps at 256: at x =
                // 240, y = 160 it is 10 + 10 = 20.
                row[3 * x] = static_cast<JSAMPLE>((x / 24 + y / 16) % 256);
                row[3 * x + 1] = static_cast<JSAMPLE>((x * y / 97 + (x ^ y) % 7) % 256);
                // The remainder is 0 to 60, so blue stays between 98 and 158 and does not wrap.
                row[3 * x + 2] = static_cast<JSAMPLE>(128 + ((x * 13 + y * 7) % 61) - 30);
            }
            JSAMPROW pRow = row.data();
            jpeg_write_scanlines(&compress, &pRow, 1);
        }
        // Finishing writes out what is still buffered, so it must come before the file is closed.
        jpeg_finish_compress(&compress);
        jpeg_destroy_compress(&compress);
        std::fclose(pFile);
        return strFile;
    }();
    return strPath;
}

void SetPixels(benchmark::State& state) {
    // One iteration is 6000 * 4000 = 24 million pixels.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

void BM_DispatcherDecode(benchmark::State& state) {
    std::vector<uint8_t> rows(size_t{3} * kWidth * kRowsPerCall);
    const std::string& strPath = JpegPath(); // made once, outside the timing
    for (auto _ : state) {
        FilterFileInfo info{};
        info.size = FLT_INFO_SIZE;
        info.typeCode = FLT_TYPE_JPEG;
        std::strncpy(info.fileName, strPath.c_str(), sizeof info.fileName - 1);
        ReadPageThroughDispatcher(info, rows, kRowsPerCall);
    }
    SetPixels(state);
}

void BM_LibjpegDecode(benchmark::State& state) {
    std::vector<JSAMPLE> rows(size_t{3} * kWidth * kRowsPerCall);
    std::vector<JSAMPROW> pointers(kRowsPerCall);
    for (uint32_t i = 0; i < kRowsPerCall; ++i) {
        // The row pointers lead into one block, which must not be resized while they are in use.
        pointers[i] = rows.data() + size_t{3} * kWidth * i;
    }
    const std::string& strPath = JpegPath(); // made once, outside the timing
    for (auto _ : state) {
        FILE* pFile = std::fopen(strPath.c_str(), "rb");
        jpeg_decompress_struct decompress{};
        jpeg_error_mgr errors{};
        decompress.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompress);
        jpeg_stdio_src(&decompress, pFile);
        jpeg_read_header(&decompress, TRUE);
        // jpeg_read_header() fills in default decoding parameters, so these choices must come
        // after it and before jpeg_start_decompress().
        decompress.dct_method = JDCT_ISLOW;
        decompress.do_fancy_upsampling = FALSE;
        // This colour space is an extension of libjpeg-turbo; it delivers three bytes a pixel,
        // blue first.
        decompress.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&decompress);
        while (decompress.output_scanline < decompress.output_height) {
            // The call may deliver fewer rows than requested. The loop therefore relies on
            // output_scanline, which moves by the rows actually delivered.
            jpeg_read_scanlines(&decompress, pointers.data(), kRowsPerCall);
            benchmark::DoNotOptimize(rows.data());
        }
        jpeg_finish_decompress(&decompress);
        jpeg_destroy_decompress(&decompress);
        std::fclose(pFile);
    }
    SetPixels(state);
}

BENCHMARK(BM_DispatcherDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
