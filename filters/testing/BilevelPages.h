#pragma once
// Helpers of the bilevel plug-ins' tests: pages written through the filter library and T.6 streams
// coded directly, to compare files with.

#include "filters/bilevel/CcittEncoder.h"
#include "filters/bilevel/FillOrder.h"
#include "filters/testing/FilterTestFiles.h"
#include "filters/testing/FilterTestImages.h"

#include <gtest/gtest.h>
#include <string>

// The rows of a P4 image as one T.6 stream with its end block, bit-reversed when asked.
inline Bytes T6Coded(const PnmImage& image, bool bReversed = false) {
    CCcittEncoder encoder(CcittCoding::t6, image.width);
    Bytes coded;
    const size_t nRowBytes = (image.width + 7) / 8;
    for (uint32_t y = 0; y < image.height; ++y) {
        encoder.EncodeRow(image.raster.data() + y * nRowBytes, coded);
    }
    encoder.Finish(coded);
    if (bReversed) {
        for (uint8_t& byte : coded) {
            byte = ReversedBits()[byte];
        }
    }
    return coded;
}

struct WrittenPage {
    int32_t nOpenCode = FLT_OK;
    int32_t nWriteCode = FLT_OK;
    int32_t nDone = 0;
    int32_t nCloseCode = FLT_OK;
};

// Writes nRows rows of the image (repeating its last row past its height) to a new page of the
// image's height, in one call, and closes it with commit.
inline WrittenPage WritePage(const std::string& strPath, int16_t nTypeCode, const PnmImage& image,
                             int16_t nDpi = 0, uint32_t nRows = UINT32_MAX) {
    WrittenPage result;
    FilterFileInfo info = MakeRecord(strPath, nTypeCode, FLT_FLAG_WRITE);
    info.width = image.width;
    info.height = image.height;
    info.bitsPerPixel = 1;
    info.dpi = nDpi;
    FilterHandle h = FltOpenFile(&info);
    if (h == nullptr) {
        result.nOpenCode = info.error;
        return result;
    }
    nRows = nRows == UINT32_MAX ? image.height : nRows;
    const size_t nRowBytes = (image.width + 7) / 8;
    Bytes rows = image.raster;
    while (rows.size() < nRows * nRowBytes) {
        rows.insert(rows.end(), image.raster.end() - static_cast<std::ptrdiff_t>(nRowBytes),
                    image.raster.end());
    }
    if (nRows > 0) {
        result.nWriteCode = FltWriteFile(h, rows.data(), nRows, &result.nDone);
    }
    result.nCloseCode = FltCloseFile(h, 1);
    return result;
}

inline Bytes Tail(const Bytes& file, size_t nFrom) {
    return Bytes(file.begin() + static_cast<std::ptrdiff_t>(std::min(nFrom, file.size())), file.end());
}

// A T.6 page of 3 rows written with 5 rows (cut to 3) and with 2: the data behind the header is
// the coded rows with one end block. Gives the file of the 2-row page, for its header.
inline Bytes ExpectOneEndBlock(const std::string& strPath, int16_t nTypeCode, size_t nHeaderSize,
                               bool bReversed) {
    const PnmImage image = PatternImage('4', 23, 3);
    PnmImage firstTwo = image;
    firstTwo.height = 2;
    firstTwo.raster.resize(2 * 3);
    const WrittenPage extra = WritePage(strPath, nTypeCode, image, 0, 5);
    EXPECT_EQ(extra.nWriteCode, FLT_OK);
    EXPECT_EQ(extra.nDone, 3);
    EXPECT_EQ(Tail(ReadBytes(strPath), nHeaderSize), T6Coded(image, bReversed));
    EXPECT_EQ(WritePage(strPath, nTypeCode, image, 0, 2).nCloseCode, FLT_OK);
    const Bytes file = ReadBytes(strPath);
    EXPECT_EQ(Tail(file, nHeaderSize), T6Coded(firstTwo, bReversed));
    return file;
}
