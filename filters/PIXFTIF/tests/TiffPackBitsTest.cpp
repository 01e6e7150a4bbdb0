// PackBits rows coded here, wrapped by the TIFF builder: the reference decoder must give back the rows.

#include "filters/PIXFTIF/tests/TiffBuilder.h"
#include "filters/bilevel/PackBits.h"
#include "filters/testing/FilterTestImages.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Rows of runs of every length the coder treats apart (1, 2, 3, 127-129, long) between literals.
Bytes RowsWithRuns(size_t nRowBytes, uint32_t nRows, std::mt19937& random) {
    Bytes rows;
    const size_t runLengths[] = {1, 2, 3, 4, 127, 128, 129, 130, 300};
    for (uint32_t y = 0; y < nRows; ++y) {
        Bytes row;
        while (row.size() < nRowBytes) {
            const size_t nRun = runLengths[random() % std::size(runLengths)];
            const auto nValue = static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 3);
            row.insert(row.end(), std::min(nRun, nRowBytes - row.size()), nValue);
        }
        rows.insert(rows.end(), row.begin(), row.end());
    }
    return rows;
}

TEST(TiffPackBits, RowsCodedHereDecodeInTheReference) {
    CTempDir dir;
    std::mt19937 random(7106);
    for (const uint32_t nBits : {1u, 8u}) {
        for (const uint32_t nWidth : {1u, 9u, 130u, 1001u}) {
            SCOPED_TRACE(std::to_string(nBits) + " bits, width " + std::to_string(nWidth));
            const size_t nRowBytes = nBits == 1 ? (nWidth + 7) / 8 : nWidth;
            const uint32_t nRows = 12;
            Bytes rows = RowsWithRuns(nRowBytes, nRows, random);
            if (nBits == 1 && nWidth % 8 != 0) {
                // PBM rows carry no bits past the width.
                for (uint32_t y = 0; y < nRows; ++y)
                    rows[(y + 1) * nRowBytes - 1] &= uint8_t(0xFF << (8 - nWidth % 8));
            }
            Bytes coded;
            for (uint32_t y = 0; y < nRows; ++y) {
                Bytes row;
                EncodePackBitsRow(rows.data() + y * nRowBytes, nRowBytes, row);
                coded.insert(coded.end(), row.begin(), row.end());
            }
            // White is zero for one bit (as PBM's ink is one), black is zero for grey (as PGM's).
            const uint32_t nPhotometric = nBits == 1 ? 0 : 1;
            const std::string strPath = dir.File("packed.tif");
            WriteBytes(strPath, BuildTiff({Image(nWidth, nRows, nBits,
                                                 {Short(259, {32773}), Short(262, {nPhotometric}),
                                                  Long(279, uint32_t(coded.size()))},
                                                 coded)}));
            EXPECT_EQ(PnmImage::Parse(CommandOutput({"tifftopnm", "-quiet", strPath})).raster, rows);
        }
    }
}

} // namespace
