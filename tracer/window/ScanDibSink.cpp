/*
 * Builds a packed bitmap in one growing block: header, colour table, then pixel rows. Begin lays
 * out the first two and must succeed before rows are put. PutRow appends each row at the stride
 * Begin stored, and TakeBitmap fills in the height and image size from the rows counted, flips
 * them and hands the block over. Running out of memory in Begin or PutRow is reported as false
 * rather than thrown.
 */
#include "tracer/window/ScanDibSink.h"

#include "tracer/DibHeader.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace DibHeader;

namespace mark {

namespace {

// Rounds up, so 300 dpi becomes 11812 (from 11811.02); a resolution of zero or less is written as
// 0.
uint32_t PelsPerMeter(int32_t nDpi) {
    return nDpi > 0 ? static_cast<uint32_t>(std::ceil(nDpi * 39.37007874015748)) : 0;
}

} // namespace

bool CScanDibSink::Takes(const CScanImageInfo& info) {
    // A height of -1 is one the source learns at the end.
    return info.m_nWidth >= 1 && (info.m_nHeight >= 1 || info.m_nHeight == -1) && IsHeldScanKind(info);
}

bool CScanDibSink::Begin(const CScanImageInfo& info) {
    if (!Takes(info))
        return false;
    try {
        // The table length decides where the pixels start: 2 entries put them at byte 48, none at
        // 40 and 256 at 1064.
        const uint32_t nEntries = info.m_nBitsPerPixel == 1    ? 2
                                  : info.m_nBitsPerPixel == 24 ? 0
                                  : info.m_nPixelType == CScanImageInfo::ptPalette
                                      ? uint32_t(std::clamp(info.m_nPaletteCount, 1, 256))
                                      : 256;
        m_nStride = size_t(info.m_nRowStride);
        m_nBitsAt = 40 + 4 * size_t(nEntries);
        m_nRows = 0;
        m_block.assign(m_nBitsAt, 0);
        if (info.m_nHeight > 0)
            m_block.reserve(m_nBitsAt + m_nStride * size_t(info.m_nHeight));
        // Taken after the reserve, which may move the block and would leave an earlier pointer
        // dangling.
        uint8_t* h = m_block.data();
        SetU32(h, kSize, 40);
        SetU32(h, kWidth, uint32_t(info.m_nWidth));
        SetU16(h, kPlanes, 1);
        SetU16(h, kBitCount, uint16_t(info.m_nBitsPerPixel));
        SetU32(h, kXPelsPerMeter, PelsPerMeter(info.m_nXResolution));
        SetU32(h, kYPelsPerMeter, PelsPerMeter(info.m_nYResolution));
        // In a bitmap header, 0 colours used means the full table for the bit depth.
        SetU32(h, kClrUsed, nEntries == 256 ? 0 : nEntries);
        uint8_t* pTable = h + 40;
        if (info.m_nBitsPerPixel == 1) {
            // Only three bytes of an entry are filled; the fourth is reserved and keeps the 0 from
            // assign.
            std::fill_n(pTable, 3, uint8_t(255)); // entry 0 white, entry 1 black
        } else if (info.m_nPixelType == CScanImageInfo::ptPalette) {
            std::copy_n(info.m_palette.begin(), 4 * nEntries, pTable);
        } else if (info.m_nBitsPerPixel == 8) {
            for (uint32_t i = 0; i < 256; ++i)
                std::fill_n(pTable + 4 * i, 3, uint8_t(i));
        }
        return true;
    } catch (const std::bad_alloc&) {
        m_block = {};
        return false;
    }
}

bool CScanDibSink::PutRow(const uint8_t* pRow) {
    try {
        // pRow must hold at least m_nStride bytes. The row is counted only once its bytes are in
        // the block, so m_nRows matches the stored data.
        m_block.insert(m_block.end(), pRow, pRow + m_nStride);
        ++m_nRows;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::vector<uint8_t> CScanDibSink::TakeBitmap() {
    std::vector<uint8_t> block = std::move(m_block);
    m_block = {};
    if (m_nRows == 0)
        return {};
    SetU32(block.data(), kHeight, uint32_t(m_nRows));
    SetU32(block.data(), kSizeImage, uint32_t(m_nStride * size_t(m_nRows)));
    // The rows came from the top; a bitmap keeps its bottom row first.
    uint8_t* pBits = block.data() + m_nBitsAt;
    // An odd middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (int32_t r = 0; r < m_nRows / 2; ++r)
        std::swap_ranges(pBits + size_t(r) * m_nStride, pBits + size_t(r + 1) * m_nStride,
                         pBits + size_t(m_nRows - 1 - r) * m_nStride);
    m_nRows = 0;
    return block;
}

} // namespace mark
