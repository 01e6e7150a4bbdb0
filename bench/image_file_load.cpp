// Loading a 10000 x 7000 colour TIFF without compression (210 MB of pixels) into a raster image as
// Image File does, with the program's default tile-store options (bands in temporary files) and with
// "Temp Compress" on, against libtiff's tiffcp copying the same file uncompressed.
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "platform/tests/TempDir.h"
#include "raster/RasterImage.h"
#include "raster/TileStoreOptions.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// Times LoadImageFile under three tile-store settings and tiffcp on the same file. TiffPath writes
// that file on its first call, which each benchmark makes before its loop, and later calls return
// the same path. The file and tiffcp's copy lie in one temporary folder that lasts for the whole
// run.
constexpr uint32_t kWidth = 10000;
constexpr uint32_t kHeight = 7000;

const CTempDir& Folder() {
    static const CTempDir dir;
    return dir;
}

// Made once, outside the timing: a smooth colour picture, eight rows per strip.
const std::string& TiffPath() {
    // The initialiser runs once. If it throws, the path stays unset and the next call writes the
    // file again.
    static const std::string strPath = [] {
        const std::string strFile = Folder().File("large.tif");
        TIFF* pTiff = TIFFOpen(strFile.c_str(), "w");
        TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(pTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(pTiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, 8);
        TIFFSetField(pTiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(pTiff, TIFFTAG_XRESOLUTION, 300.0F);
        TIFFSetField(pTiff, TIFFTAG_YRESOLUTION, 300.0F);
        std::vector<uint8_t> row(size_t{kWidth} * 3);
        for (uint32_t y = 0; y < kHeight; ++y) {
            for (uint32_t x = 0; x < kWidth; ++x) {
                // The divisors keep each channel within a byte, so the shading never wraps: the
                // largest values are 9999 / 40 = 249, 6999 / 28 = 249 and 16998 / 67 = 253.
                row[3 * x] = uint8_t(x / 40);
                row[3 * x + 1] = uint8_t(y / 28);
                row[3 * x + 2] = uint8_t((x + y) / 67);
            }
            if (TIFFWriteScanline(pTiff, row.data(), y, 0) < 0)
                throw std::runtime_error("cannot write the TIFF file");
        }
        // Closing writes out what libtiff still holds, including the directory, so it must come
        // before the path is handed to a reader.
        TIFFClose(pTiff);
        return strFile;
    }();
    return strPath;
}

void SetPixels(benchmark::State& state) {
    // Counted in 64 bits, since 31 rounds of 70,000,000 pixels already exceed a signed 32-bit
    // number.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

void LoadWithTileStore(benchmark::State& state, bool bTempFile, bool bTempCompress) {
    const std::string& strPath = TiffPath();
    // The settings are shared by the whole program, so each benchmark applies its own before it
    // loads and does not inherit those of the one before.
    ApplyTileStoreSettings(bTempFile, false, {}, bTempCompress);
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    for (auto _ : state) {
        int32_t nDpi = 0;
        // The image is released at the end of each round, so giving back its pixels is part of the
        // measured time.
        std::unique_ptr<CRasterImage> pImage = doc.LoadImageFile(strPath, &nDpi);
        if (!pImage || pImage->Height() != int32_t(kHeight))
            throw std::runtime_error("the TIFF file did not load");
        benchmark::DoNotOptimize(pImage.get());
    }
    SetPixels(state);
}

void BM_LoadImageFile(benchmark::State& state) {
    LoadWithTileStore(state, true, false);
}

void BM_LoadImageFileInMemory(benchmark::State& state) {
    LoadWithTileStore(state, false, false);
}

void BM_LoadImageFileTempCompress(benchmark::State& state) {
    LoadWithTileStore(state, true, true);
}

void BM_TiffcpUncompressed(benchmark::State& state) {
    const std::string& strPath = TiffPath();
    // The quotes keep a folder name with spaces in one piece for the shell. Every round overwrites
    // the same copy.
    const std::string strCommand = "tiffcp -c none '" + strPath + "' '" + Folder().File("copy.tif") + "'";
    for (auto _ : state)
        if (std::system(strCommand.c_str()) != 0)
            throw std::runtime_error("tiffcp failed");
    SetPixels(state);
}

// Measured by the wall clock, because tiffcp works in a child process whose processor time is not
// counted for this one.
BENCHMARK(BM_LoadImageFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadImageFileInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadImageFileTempCompress)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TiffcpUncompressed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
