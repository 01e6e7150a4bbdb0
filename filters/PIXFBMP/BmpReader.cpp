/*
 * Checks a bitmap's headers, then delivers one row per ReadRow call in the order the record's
 * flags ask for. ParseHeader sets the data offset, size and stride that the later steps rely on;
 * PrepareRead compares file order with requested order and, for RLE8, opens a stream or builds the
 * line index. Stored rows are fetched by computed offset in either order. Coded rows vary in
 * length, so against the file's order they can be found only through the index.
 */
#include "filters/PIXFBMP/BmpReader.h"

#include "filters/PIXFBMP/BmpLayout.h"
#include "filters/PIXFBMP/Rle8Coder.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/LittleEndian.h"
#include "filters/frame/OneBitRows.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kStreamBufferSize = 65536;

bool IsWhite(const FilterRgbQuad& color) {
    return color.blue == 255 && color.green == 255 && color.red == 255;
}

} // namespace

void CBmpReader::ParseHeader(FilterFileInfo& info) {
    uint8_t header[kBmpHeadersSize];
    FilterRequire(ReadExactly(fd, header, kBmpFileHeaderSize), FLT_ERR_READ);
    FilterRequire(LoadU16(header) == kBmpFileType, FLT_ERR_FORMAT);
    uint8_t* pInfo = header + kBmpFileHeaderSize;
    // The size field is read alone first: other header kinds have other lengths, and a shorter one
    // would make a full 40-byte read run into what follows it.
    FilterRequire(ReadExactly(fd, pInfo, 4), FLT_ERR_FORMAT);
    const int32_t nSizeCode = BmpInfoHeaderSizeCode(LoadU32(pInfo));
    FilterRequire(nSizeCode == FLT_OK, nSizeCode);
    FilterRequire(ReadExactly(fd, pInfo + 4, kBmpInfoHeaderSize - 4), FLT_ERR_FORMAT);

    const uint32_t nFileSize = LoadU32(header + 2);
    m_nDataOffset = LoadU32(header + 10);
    const int32_t nWidth = LoadI32(pInfo + 4);
    const int32_t nHeight = LoadI32(pInfo + 8);
    // INT32_MIN is refused because negating it for a top-down file would overflow.
    FilterRequire(nWidth > 0 && nHeight != 0 && nHeight != INT32_MIN, FLT_ERR_FORMAT);
    FilterRequire(LoadU16(pInfo + 12) == 1, FLT_ERR_FORMAT);
    const uint16_t nBits = LoadU16(pInfo + 14);
    FilterRequire(nBits != 4 && nBits != 32, FLT_ERR_UNSUPPORTED);
    FilterRequire(nBits == 1 || nBits == 8 || nBits == 24, FLT_ERR_PARAM);
    const uint32_t nCompression = LoadU32(pInfo + 16);
    m_bRle8 = nCompression == kBmpCompressionRle8;
    FilterRequire(nCompression == 0 || (m_bRle8 && nBits == 8), FLT_ERR_UNSUPPORTED);
    m_nImageSize = LoadU32(pInfo + 20);
    // A zero size means the data runs to the end of the file: file size 1298 and offset 1078 give
    // 220 bytes. The check before the subtraction keeps it from wrapping.
    if (m_nImageSize == 0) {
        FilterRequire(nFileSize >= m_nDataOffset, FLT_ERR_FORMAT);
        m_nImageSize = nFileSize - m_nDataOffset;
    }
    const uint32_t nColorsUsed = LoadU32(pInfo + 32);
    // Follows the depth check, so the shift is valid, and caps the table read into info.palette:
    // at most 2 entries for 1 bit and 256 for 8.
    FilterRequire(nColorsUsed <= (uint32_t{1} << nBits), FLT_ERR_FORMAT);

    m_bTopDown = nHeight < 0;
    info.width = static_cast<uint32_t>(nWidth);
    info.height = static_cast<uint32_t>(m_bTopDown ? -nHeight : nHeight);
    info.bitsPerPixel = nBits;
    info.colorCount = nColorsUsed;
    info.dpi = DpiFromPixelsPerMetre(LoadI32(pInfo + 24));
    info.typeCode = m_bRle8 ? FLT_TYPE_BMP_RLE8 : FLT_TYPE_BMP;
    info.pageCount = 1;
    const uint32_t nEntries = BmpColorTableEntries(nBits, nColorsUsed);
    FilterRequire(ReadExactly(fd, info.palette, 4 * size_t{nEntries}), FLT_ERR_FORMAT);
    m_bInvert = nBits == 1 && !IsWhite(info.palette[0]);

    // Refused before anything is sized from them: rows wider than the data, or more coded rows than
    // the data could end.
    m_nStride = BmpStride(nBits, info.width);
    // Each coded row needs a two-byte end code, so 100 bytes of data can end at most 50 rows. This
    // also bounds the line index.
    FilterRequire(m_bRle8 ? info.height <= m_nImageSize / 2 : m_nStride <= m_nImageSize, FLT_ERR_FORMAT);
}

void CBmpReader::PrepareRead() {
    // True when both orders agree: a top-down file without the flag, or a bottom-up file with it.
    m_bSequential = m_bTopDown == ((record.flags & FLT_FLAG_BOTTOM_UP) == 0);
    if (!m_bRle8) {
        return;
    }
    // Both the stream and the index scan read on from the descriptor's current position, which
    // ParseHeader left after the colour table.
    FilterRequire(lseek(fd, m_nDataOffset, SEEK_SET) >= 0, FLT_ERR_READ);
    if (m_bSequential) {
        // Kept for the whole read, because its buffer may already hold bytes of later rows.
        m_pStream = std::make_unique<CByteReader>(fd, kStreamBufferSize);
    } else {
        BuildLineIndex();
    }
}

void CBmpReader::ReadRow(uint8_t* pRow) {
    // Against the file's order the rows count down: with height 11, the first row read is file row
    // 10.
    const uint32_t nFileRow = m_bSequential ? m_nRowsRead : record.height - 1 - m_nRowsRead;
    if (!m_bRle8) {
        ReadStoredRow(pRow, nFileRow);
    } else if (m_bSequential) {
        // A coded row may end before its full width; the pixels it leaves out stay 0.
        std::memset(pRow, 0, m_nRowBytes);
        FilterRequire(DecodeRle8Row(*m_pStream, pRow, record.width, m_nStride), FLT_ERR_READ);
    } else {
        ReadIndexedRow(pRow, nFileRow);
    }
}

// Only the packed bytes are read, straight into the caller's row; the padding is never needed.
void CBmpReader::ReadStoredRow(uint8_t* pRow, uint32_t nFileRow) const {
    const uint64_t nOffset = m_nDataOffset + m_nStride * nFileRow;
    FilterRequire(ReadExactlyAt(fd, pRow, m_nRowBytes, nOffset), FLT_ERR_READ);
    if (record.bitsPerPixel == 1) {
        FinishOneBitRow(pRow, m_nRowBytes, record.width, m_bInvert);
    }
}

void CBmpReader::ReadIndexedRow(uint8_t* pRow, uint32_t nFileRow) {
    // Neighbouring entries bound a row, and the index's extra last entry ends the final one. The
    // decoder therefore can't run on into the next row.
    const uint64_t nBegin = m_lineIndex[nFileRow];
    const uint64_t nLength = m_lineIndex[nFileRow + 1] - nBegin;
    // No sound row codes more than two bytes a pixel and its end.
    FilterRequire(nLength <= 2 * m_nStride + 8, FLT_ERR_READ);
    m_coded.resize(nLength);
    FilterRequire(ReadExactlyAt(fd, m_coded.data(), nLength, nBegin), FLT_ERR_READ);
    std::memset(pRow, 0, m_nRowBytes);
    CMemoryByteSource source(m_coded.data(), m_coded.size());
    FilterRequire(DecodeRle8Row(source, pRow, record.width, m_nStride), FLT_ERR_READ);
}

// Scans the codes of the image data for the row ends. An end of bitmap straight after the last row's
// end of line ends no further row. The index grows with the rows found, never past height + 1.
void CBmpReader::BuildLineIndex() {
    CByteReader data(fd, kStreamBufferSize);
    uint64_t nPosition = 0;
    const auto take = [&](uint8_t& byte) {
        // Running out of image data is a normal stop, judged by the row count at the end; a failed
        // read within the stated size is an error.
        if (nPosition == m_nImageSize) {
            return false;
        }
        FilterRequire(data.Take(byte), FLT_ERR_READ);
        ++nPosition;
        return true;
    };
    const auto endRow = [&] {
        FilterRequire(m_lineIndex.size() <= record.height, FLT_ERR_CORRUPT);
        m_lineIndex.push_back(m_nDataOffset + nPosition);
    };
    m_lineIndex.assign(1, m_nDataOffset);
    bool bRowOpen = false;
    for (;;) {
        uint8_t nCount = 0;
        uint8_t value = 0;
        if (!take(nCount) || !take(value)) {
            break;
        }
        if (nCount > 0) {
            bRowOpen = true;
            continue;
        }
        if (value == 0) {
            endRow();
            bRowOpen = false;
            continue;
        }
        if (value == 1) {
            // Closes a last row that has pixels but no end of line, or an empty one still owed.
            // With height 2, an index of 3 entries and no open row already has both rows, so
            // nothing is added.
            if (bRowOpen || m_lineIndex.size() != size_t{record.height} + 1) {
                endRow();
            }
            break;
        }
        FilterRequire(value != 2, FLT_ERR_READ);
        bRowOpen = true;
        uint8_t skipped = 0;
        // Literals are skipped with their pad byte, 3 as 4 and 4 as 4; otherwise the scan would
        // take data bytes for codes.
        for (unsigned i = 0; i < value + (value & 1u); ++i) {
            if (!take(skipped)) {
                break;
            }
        }
    }
    // ReadIndexedRow looks up nFileRow + 1 without a check, so a shorter index must not get past
    // here.
    FilterRequire(m_lineIndex.size() == size_t{record.height} + 1, FLT_ERR_CORRUPT);
}
