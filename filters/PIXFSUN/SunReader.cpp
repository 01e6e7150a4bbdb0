/*
 * Reads Sun raster images of 1, 8 or 24 bits and brings their rows to one layout whatever the
 * file's variant. ParseHeader settles the variant, palette and data offset; PrepareRead then moves
 * to that offset and sets up either a byte source for run decoding or a buffer for one stored row.
 * ReadRow needs both steps done and takes rows in order, as a run may continue into the next row.
 */
#include "filters/PIXFSUN/SunReader.h"

#include "filters/PIXFSUN/SunHeader.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/OneBitRows.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kCodedBufferSize = 65536;
constexpr uint32_t kWidestRow = uint32_t{1} << 24;

} // namespace

void CSunReader::ParseHeader(FilterFileInfo& info) {
    uint8_t bytes[kSunHeaderSize];
    FilterRequire(ReadExactly(fd, bytes, sizeof bytes), FLT_ERR_READ);
    const SunHeader header = LoadSunHeader(bytes);
    FilterRequire(header.nMagic == kSunMagic && header.nWidth != 0 && header.nHeight != 0, FLT_ERR_FORMAT);
    // Tested ahead of the general depth check so that 4 bits is reported as unsupported and not as
    // a bad format.
    FilterRequire(header.nDepth != 4, FLT_ERR_UNSUPPORTED);
    FilterRequire(header.nDepth == 1 || header.nDepth == 8 || header.nDepth == 24, FLT_ERR_FORMAT);
    FilterRequire(header.nType <= kSunTypeRgb, FLT_ERR_FORMAT);
    FilterRequire(header.nWidth <= kWidestRow, FLT_ERR_UNSUPPORTED);
    info.width = header.nWidth;
    info.height = header.nHeight;
    info.bitsPerPixel = static_cast<uint16_t>(header.nDepth);
    info.typeCode = header.nType == kSunTypeByteEncoded ? FLT_TYPE_SUN_RLE : FLT_TYPE_SUN;
    info.pageCount = 1;
    m_bEncoded = header.nType == kSunTypeByteEncoded;
    m_bRgb = header.nType == kSunTypeRgb;
    // Added in 64 bits, because a large map length from the file could wrap a 32-bit sum.
    m_nDataStart = uint64_t{kSunHeaderSize} + header.nMapLength;
    m_nStride = SunStride(header.nDepth, header.nWidth);

    // Without a map an 8-bit file is grey; entries past a short map are black.
    for (int i = 0; i < 256; ++i) {
        const auto nGrey = static_cast<uint8_t>(header.nDepth == 8 && header.nMapType != kSunMapRgb ? i : 0);
        info.palette[i] = FilterRgbQuad{nGrey, nGrey, nGrey, 0};
    }
    if (header.nMapType != kSunMapRgb) {
        return;
    }
    const uint32_t nEntries = header.nMapLength / 3;
    // Bounds both the allocation below and the index into the 256 palette entries.
    FilterRequire(nEntries <= 256, FLT_ERR_FORMAT);
    std::vector<uint8_t> map(3 * size_t{nEntries});
    FilterRequire(ReadExactly(fd, map.data(), map.size()), FLT_ERR_READ);
    FilterRgbQuad first{};
    for (uint32_t i = 0; i < nEntries; ++i) {
        // The map holds all reds, then all greens, then all blues: with 2 entries, entry 0 takes
        // bytes 0, 2 and 4.
        const FilterRgbQuad entry{map[2 * nEntries + i], map[nEntries + i], map[i], 0};
        if (i == 0) {
            first = entry;
        }
        if (header.nDepth != 1) {
            info.palette[i] = entry;
        }
    }
    m_bInvert =
        header.nDepth == 1 && nEntries > 0 && !(first.red == 255 && first.green == 255 && first.blue == 255);
}

void CSunReader::PrepareRead() {
    FilterRequire(lseek(fd, static_cast<off_t>(m_nDataStart), SEEK_SET) >= 0, FLT_ERR_READ);
    if (m_bEncoded) {
        m_pCoded = std::make_unique<CByteReader>(fd, kCodedBufferSize);
    } else {
        m_stride.resize(m_nStride);
    }
}

void CSunReader::ReadRow(uint8_t* pRow) {
    if (m_bEncoded) {
        // The whole stride is consumed though only the row's own bytes are kept. At 8 bits and
        // width 5 the stride is 6, and leaving the pad byte unread would shift every later row.
        FilterRequire(m_decoder.DecodeRow(*m_pCoded, pRow, m_nRowBytes, m_nStride), FLT_ERR_READ);
    } else {
        FilterRequire(ReadExactly(fd, m_stride.data(), m_stride.size()), FLT_ERR_READ);
        std::memcpy(pRow, m_stride.data(), m_nRowBytes);
    }
    if (record.bitsPerPixel == 1) {
        FinishOneBitRow(pRow, m_nRowBytes, record.width, m_bInvert);
    } else if (record.bitsPerPixel == 24 && m_bRgb) {
        for (uint64_t i = 0; i + 2 < m_nRowBytes; i += 3) {
            std::swap(pRow[i], pRow[i + 2]);
        }
    }
}
