#pragma once
// The directory of one TIFF page: the record's description of the image, and where and how its strips
// are stored.

#include "filters/FilterFileInfo.h"
#include "filters/PIXFTIF/TiffFile.h"
#include "filters/bilevel/CcittDecoder.h"
#include "filters/jpeg/JpegFrame.h"

#include <cstdint>

constexpr uint16_t kTiffNone = 1;
constexpr uint16_t kTiffModifiedHuffman = 2;
constexpr uint16_t kTiffT4 = 3;
constexpr uint16_t kTiffT6 = 4;
constexpr uint16_t kTiffJpeg = 6;
constexpr uint16_t kTiffPackBits = 32773;

inline bool IsCcitt(uint16_t nCompression) {
    return nCompression == kTiffModifiedHuffman || nCompression == kTiffT4 || nCompression == kTiffT6;
}

// The coding of a CCITT compression.
inline CcittCoding CodingOf(uint16_t nCompression) {
    return nCompression == kTiffT6   ? CcittCoding::t6
           : nCompression == kTiffT4 ? CcittCoding::t4
                                     : CcittCoding::modifiedHuffman;
}

struct TiffPage {
    uint16_t nCompression = kTiffNone;
    bool bReversedBits = false; // FillOrder 2
    bool bInvert = false;       // BlackIsZero
    bool bHasStrips = false;
    TiffEntry stripOffsets;
    uint32_t nRowsPerStrip = 0;
    JpegFrame jpegFrame; // compression 6: the stream's frame and tables, from its scan on
};

// Parses the directory at the offset into the record (all but page, which the caller set) and the
// page; raises the codes of the tags it refuses.
TiffPage ParseTiffPage(const CTiffFile& file, uint64_t nDirectory, uint16_t nPageCount, FilterFileInfo& info);

// The file offset of strip i: 103 for a page without it or an offsets field of another type than
// SHORT or LONG, 101 when it cannot be read.
uint32_t TiffStripOffset(const CTiffFile& file, const TiffPage& page, uint32_t nStrip);
