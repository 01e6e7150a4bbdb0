#pragma once
// The document-like pages of the TIFF benchmarks, and libtiff writing them as Group 4 pages.

#include "bench/BilevelDocumentPage.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <tiffio.h>
#include <vector>

constexpr uint32_t kWidth = kDocumentWidth;
constexpr uint32_t kHeight = kDocumentHeight;
constexpr uint32_t kPages = 50;
constexpr uint32_t kRowBytes = kDocumentRowBytes;

// One page of a multipage file, through TIFFWriteScanline.
inline void WriteLibtiffG4Page(TIFF* pTiff, const std::vector<uint8_t>& page, uint32_t nPage) {
    TIFFSetField(pTiff, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(pTiff, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(pTiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(pTiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(pTiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(pTiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(pTiff, TIFFTAG_ROWSPERSTRIP, kHeight);
    TIFFSetField(pTiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(pTiff, TIFFTAG_PAGENUMBER, nPage, kPages);
    std::vector<uint8_t> row(kRowBytes); // libtiff takes rows it may change
    for (uint32_t y = 0; y < kHeight; ++y) {
        std::copy_n(page.data() + size_t{y} * kRowBytes, kRowBytes, row.data());
        TIFFWriteScanline(pTiff, row.data(), y, 0);
    }
    TIFFWriteDirectory(pTiff);
}
