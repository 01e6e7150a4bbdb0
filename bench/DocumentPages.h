#pragma once
// Document-like bilevel A4 pages at 300 dpi, 1 for black, for the TIFF benchmarks, and libtiff writing
// them as Group 4 pages.

#include <algorithm>
#include <cstdint>
#include <random>
#include <tiffio.h>
#include <vector>

constexpr uint32_t kWidth = 2480;
constexpr uint32_t kHeight = 3508;
constexpr uint32_t kPages = 50;
constexpr uint32_t kRowBytes = (kWidth + 7) / 8;

// Lines of "text": words of random length on a white page, with margins and paragraph gaps.
inline std::vector<uint8_t> DocumentPage(std::mt19937& random) {
    std::vector<uint8_t> page(size_t{kRowBytes} * kHeight, 0);
    for (uint32_t nLine = 300; nLine + 40 < kHeight - 300; nLine += 60 + (random() % 8 == 0 ? 60 : 0)) {
        uint32_t x = 250;
        while (x < kWidth - 250) {
            const uint32_t nWord = 40 + random() % 200;
            for (uint32_t y = nLine; y < nLine + 36; ++y) {
                for (uint32_t i = x; i < std::min(x + nWord, kWidth - 250); ++i) {
                    if ((random() % 3) != 0) {
                        page[size_t{y} * kRowBytes + i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
                    }
                }
            }
            x += nWord + 30 + random() % 20;
        }
    }
    return page;
}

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
