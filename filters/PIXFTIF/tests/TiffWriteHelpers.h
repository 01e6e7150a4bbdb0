#pragma once
// Writing TIFF files through the filter library page by page, and reading back the numbers of what was
// written.

#include "filters/testing/FilterTestImages.h"

#include <string>
#include <vector>

// A record for writing with a palette of distinct colours.
inline FilterFileInfo TiffWriteRecord(const std::string& strPath, int16_t nType, uint16_t nBits,
                                      uint32_t nWidth, uint32_t nHeight) {
    FilterFileInfo info = MakeRecord(strPath, nType, FLT_FLAG_WRITE);
    info.bitsPerPixel = nBits;
    info.width = nWidth;
    info.height = nHeight;
    info.dpi = 300;
    info.polarity = 1;
    info.jpegQuality = FLT_DEFAULT_JPEG_QUALITY;
    info.colorCount = 256;
    for (int i = 0; i < 256; ++i) {
        info.palette[i] = FilterRgbQuad{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                        static_cast<uint8_t>(i * 7), 0};
    }
    return info;
}

inline void UseGreyRamp(FilterFileInfo& info) {
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        info.palette[i] = FilterRgbQuad{v, v, v, 0};
    }
}

// Rows of the pattern in the depth written: 1 bit packed (black as 1), 8-bit values, 24-bit
// blue-green-red.
inline Bytes TiffPatternRows(uint16_t nBits, uint32_t nWidth, uint32_t nHeight) {
    Bytes rows = PatternImage(nBits == 1 ? '4' : nBits == 8 ? '5' : '6', nWidth, nHeight).raster;
    if (nBits == 24) {
        for (size_t i = 0; i + 2 < rows.size(); i += 3) {
            std::swap(rows[i], rows[i + 2]);
        }
    }
    return rows;
}

struct PageToWrite {
    FilterFileInfo info;
    Bytes rows;
    uint32_t nRows; // how many of the rows to write
};

struct PagesOutcome {
    int32_t nOpen = FLT_OK;
    std::vector<int32_t> newPageCodes;
    std::vector<uint16_t> newPageNumbers; // what FltNewPage stored in the records
    std::vector<int32_t> writeCodes;
    int32_t nClose = FLT_OK;
};

// Opens with the first page, adds the others through FltNewPage, and closes.
inline PagesOutcome WriteTiffPages(std::vector<PageToWrite> pages, int32_t nCommit = 1) {
    PagesOutcome outcome;
    FilterHandle h = FltOpenFile(&pages[0].info);
    if (h == nullptr) {
        outcome.nOpen = pages[0].info.error;
        return outcome;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            outcome.newPageCodes.push_back(FltNewPage(h, &pages[i].info));
            outcome.newPageNumbers.push_back(pages[i].info.page);
        }
        int32_t nDone = 0;
        if (pages[i].nRows > 0) {
            outcome.writeCodes.push_back(FltWriteFile(h, pages[i].rows.data(), pages[i].nRows, &nDone));
        }
    }
    outcome.nClose = FltCloseFile(h, nCommit);
    return outcome;
}

inline PageToWrite Page(const std::string& strPath, int16_t nType, uint16_t nBits, uint32_t nWidth,
                        uint32_t nHeight) {
    return PageToWrite{TiffWriteRecord(strPath, nType, nBits, nWidth, nHeight),
                       TiffPatternRows(nBits, nWidth, nHeight), nHeight};
}

// Numbers of a written file in its byte order.
struct TiffBytes {
    Bytes file;
    bool bBig() const { return file[0] == 'M'; }
    uint32_t U16(size_t n) const {
        return bBig() ? (file[n] << 8) | file[n + 1] : file[n] | (file[n + 1] << 8);
    }
    uint32_t U32(size_t n) const {
        return bBig() ? (U16(n) << 16) | U16(n + 2) : U16(n) | (U16(n + 2) << 16);
    }
    // The entry of the tag in the directory at the offset, or npos.
    size_t Entry(size_t nDirectory, uint16_t nTag) const {
        for (uint32_t i = 0; i < U16(nDirectory); ++i) {
            if (U16(nDirectory + 2 + 12 * i) == nTag) {
                return nDirectory + 2 + 12 * i;
            }
        }
        return std::string::npos;
    }
    // The first value of the tag's entry, as it sits in the entry (SHORT or LONG).
    uint32_t Value(size_t nDirectory, uint16_t nTag) const {
        const size_t nEntry = Entry(nDirectory, nTag);
        return U16(nEntry + 2) == 3 ? U16(nEntry + 8) : U32(nEntry + 8);
    }
    uint32_t Next(size_t nDirectory) const { return U32(nDirectory + 2 + 12 * U16(nDirectory)); }
};

// The interchange stream of the JPEG page whose directory is at the offset, as a file of its own.
inline Bytes StreamOf(const TiffBytes& tiff, uint32_t nDirectory) {
    const uint32_t nAt = tiff.Value(nDirectory, 513);
    return Bytes(tiff.file.begin() + nAt, tiff.file.begin() + nAt + tiff.Value(nDirectory, 514));
}
