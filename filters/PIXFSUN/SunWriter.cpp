/*
 * Writes the image data first and the header last, once the row count and data length are known.
 * CheckWrite fixes the stride and the space kept for header and colour map, WriteRow pads and, if
 * asked, run-codes each row, and Finish fills that space from offset 0.
 */
#include "filters/PIXFSUN/SunWriter.h"

#include "filters/PIXFSUN/SunHeader.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

namespace {

constexpr uint64_t kSunDataLimit = 2147483647;

} // namespace

void CSunWriter::CheckWrite(const FilterFileInfo& info) {
    const uint32_t nBits = info.bitsPerPixel;
    const bool bEncoded = info.typeCode == FLT_TYPE_SUN_RLE;
    FilterRequire(info.typeCode == FLT_TYPE_SUN || (bEncoded && (nBits == 1 || nBits == 8)), FLT_ERR_PARAM);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    FilterRequire(nBits == 1 || nBits == 8 || nBits == 24, FLT_ERR_UNSUPPORTED);
    m_nStride = SunStride(nBits, info.width);
    // Two map entries of three bytes take 6, 256 entries take 768, so the data begins at 38, 800
    // or, for 24 bits, 32. Finish derives the map length from this offset.
    m_nDataStart = kSunHeaderSize + (nBits == 1 ? 6 : nBits == 8 ? 768 : 0);
}

// Appends bytes of image data, within the format's limit.
void CSunWriter::Write(const std::vector<uint8_t>& bytes) {
    // Checked before writing, so the total stays within the limit and fits the header's 32-bit
    // nLength.
    FilterRequire(m_nBytesWritten + bytes.size() <= kSunDataLimit, FLT_ERR_SIZE_LIMIT);
    FilterRequire(WriteAll(fd, bytes.data(), bytes.size()), FLT_ERR_WRITE);
    m_nBytesWritten += bytes.size();
}

void CSunWriter::WriteRow(const uint8_t* pRow) {
    m_bytes.clear();
    if (IsEncoded()) {
        m_encoder.EncodeRow(pRow, m_nRowBytes, m_nStride, m_bytes);
        if (m_nRowsWritten + 1 == record.height) {
            m_encoder.Flush(m_bytes); // the last row: the open run is complete
        }
    } else {
        m_bytes.assign(pRow, pRow + m_nRowBytes);
        // Pads with the row's last byte, just as EncodeRow does, so stored and encoded files carry
        // the same pixels and padding.
        m_bytes.resize(m_nStride, pRow[m_nRowBytes - 1]);
    }
    Write(m_bytes);
}

void CSunWriter::Finish() {
    // A page that ends early never reached the flush in WriteRow. Its open run has to go out here,
    // before nLength is taken from the byte count.
    if (IsEncoded() && m_nRowsWritten < record.height) {
        m_bytes.clear();
        m_encoder.Flush(m_bytes);
        Write(m_bytes);
    }
    SunHeader header;
    header.nWidth = record.width;
    header.nHeight = m_nRowsWritten;
    header.nDepth = record.bitsPerPixel;
    header.nLength = static_cast<uint32_t>(m_nBytesWritten);
    header.nType = IsEncoded() ? kSunTypeByteEncoded : kSunTypeStandard;
    header.nMapType = record.bitsPerPixel == 24 ? 0 : kSunMapRgb;
    header.nMapLength = static_cast<uint32_t>(m_nDataStart - kSunHeaderSize);
    std::vector<uint8_t> bytes(m_nDataStart);
    StoreSunHeader(header, bytes.data());
    const uint32_t nEntries = header.nMapLength / 3;
    for (uint32_t i = 0; i < nEntries; ++i) {
        // 1 bit: white, then black.
        const FilterRgbQuad color = record.bitsPerPixel == 1
                                        ? (i == 0 ? FilterRgbQuad{255, 255, 255, 0} : FilterRgbQuad{})
                                        : record.palette[i];
        bytes[kSunHeaderSize + i] = color.red;
        bytes[kSunHeaderSize + nEntries + i] = color.green;
        bytes[kSunHeaderSize + 2 * nEntries + i] = color.blue;
    }
    FilterRequire(WriteAllAt(fd, bytes.data(), bytes.size(), 0), FLT_ERR_FORMAT);
}
