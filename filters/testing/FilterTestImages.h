#pragma once
// Images for the plug-ins' tests: patterns with runs and single pixels, and the rows that the filter
// library delivers.

#include "filters/FilterFileInfo.h"
#include "filters/testing/FilterTestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Colours from a small set, with runs of several lengths and lone pixels, so that RLE8 codes pairs
// and literal runs alike.
inline PnmImage PatternImage(char kind, uint32_t nWidth, uint32_t nHeight) {
    PnmImage image;
    image.kind = kind;
    image.width = nWidth;
    image.height = nHeight;
    const uint32_t nRowBytes = kind == '4' ? (nWidth + 7) / 8 : kind == '5' ? nWidth : 3 * nWidth;
    image.raster.assign(size_t{nRowBytes} * nHeight, 0);
    for (uint32_t y = 0; y < nHeight; ++y) {
        for (uint32_t x = 0; x < nWidth; ++x) {
            const uint32_t nShade = (x < nWidth / 2 ? (x / (y % 5 + 1)) : (x * 7 + y)) % 6;
            uint8_t* pRow = image.raster.data() + size_t{y} * nRowBytes;
            if (kind == '4') {
                if (nShade % 2 != 0) {
                    pRow[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            } else if (kind == '5') {
                pRow[x] = static_cast<uint8_t>(nShade * 40);
            } else {
                pRow[3 * x] = static_cast<uint8_t>(nShade * 50);
                pRow[3 * x + 1] = static_cast<uint8_t>(255 - nShade * 30);
                pRow[3 * x + 2] = static_cast<uint8_t>((nShade * 90) % 256);
            }
        }
    }
    return image;
}

struct DeliveredImage {
    int32_t nCode = FLT_OK; // of the open, else of the read
    FilterFileInfo info{};
    Bytes rows;
    int32_t nDone = 0;
};

// All rows of a file through the filter library, in one read.
inline DeliveredImage ReadThroughFilters(const std::string& strPath, uint32_t nFlags = 0,
                                         int16_t nTypeCode = FLT_TYPE_BMP) {
    DeliveredImage image;
    image.info = MakeRecord(strPath, nTypeCode, nFlags);
    FilterHandle h = FltOpenFile(&image.info);
    if (h == nullptr) {
        image.nCode = image.info.error;
        return image;
    }
    const size_t nRowBytes = (size_t{image.info.bitsPerPixel} * image.info.width + 7) / 8;
    image.rows.assign(nRowBytes * image.info.height, 0xCD);
    image.nCode = FltReadFile(h, image.rows.data(), image.info.height, &image.nDone);
    FltCloseFile(h, 1);
    return image;
}

// Delivered 8- or 24-bit rows as red, green and blue, the order of a PPM raster.
inline Bytes AsRgb(const DeliveredImage& image) {
    Bytes rgb;
    if (image.info.bitsPerPixel == 24) {
        for (size_t i = 0; i + 2 < image.rows.size(); i += 3) {
            rgb.insert(rgb.end(), {image.rows[i + 2], image.rows[i + 1], image.rows[i]});
        }
    } else {
        for (const uint8_t index : image.rows) {
            const FilterRgbQuad& color = image.info.palette[index];
            rgb.insert(rgb.end(), {color.red, color.green, color.blue});
        }
    }
    return rgb;
}

// The largest difference between two rasters of equal size; 256 when the sizes differ.
inline int MaxDifference(const Bytes& first, const Bytes& second) {
    if (first.size() != second.size()) {
        return 256;
    }
    int nMax = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        nMax = std::max(nMax, std::abs(first[i] - second[i]));
    }
    return nMax;
}

// The rows of a raster in the opposite order.
inline Bytes ReversedRows(const Bytes& raster, size_t nRowBytes) {
    Bytes reversed;
    for (size_t nEnd = raster.size(); nEnd >= nRowBytes; nEnd -= nRowBytes) {
        reversed.insert(reversed.end(), raster.begin() + static_cast<std::ptrdiff_t>(nEnd - nRowBytes),
                        raster.begin() + static_cast<std::ptrdiff_t>(nEnd));
    }
    return reversed;
}
