/*
 * Checks the record, encodes the rows as they come and writes the header last. CheckWrite settles
 * colour or grey and with it m_nDataStart, the room kept for the header; PrepareWrite passes the
 * same flag to the encoder, and Finish builds the header from it, so that all three have to agree.
 */
#include "filters/PIXFJPG/JpegWriter.h"

#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/jpeg/JfifHeader.h"

#include <algorithm>

namespace {

// Grey when every palette entry in use has red, green and blue alike.
bool IsGreyPalette(const FilterFileInfo& info) {
    const uint32_t nColors = info.colorCount;
    // A count of 0 stands for the full 256 entries, and larger counts are capped so that the scan
    // stays inside the palette.
    const uint32_t nInUse = nColors == 0 ? 256 : std::min<uint32_t>(nColors, 256);
    return std::all_of(info.palette, info.palette + nInUse, [](const FilterRgbQuad& color) {
        return color.red == color.green && color.green == color.blue;
    });
}

} // namespace

void CJpegWriter::CheckWrite(const FilterFileInfo& info) {
    FilterRequire(info.typeCode == FLT_TYPE_JPEG && info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    FilterRequire(info.bitsPerPixel == 8 || info.bitsPerPixel == 24, FLT_ERR_PARAM);
    FilterRequire(info.width <= kJpegSizeLimit && info.height <= kJpegSizeLimit, FLT_ERR_JPEG_SIZE);
    const int32_t nQuality = info.jpegQuality;
    FilterRequire(nQuality >= 1 && nQuality <= 100, FLT_ERR_PARAM);
    m_bColour = !(info.bitsPerPixel == 8 && IsGreyPalette(info));
    m_nDataStart = m_bColour ? kColourJfifHeaderSize : kGreyJfifHeaderSize;
}

void CJpegWriter::PrepareWrite() {
    // The record is packed: its fields go by value, never bound to a reference.
    const uint32_t nWidth = record.width;
    const uint16_t nBits = record.bitsPerPixel;
    const int nQuality = record.jpegQuality;
    m_pEncoder = std::make_unique<CJpegEncoder>(fd, nWidth, nBits, record.palette, m_bColour, nQuality);
}

void CJpegWriter::WriteRow(const uint8_t* pRow) {
    m_pEncoder->TakeRow(pRow);
}

void CJpegWriter::Finish() {
    m_pEncoder->Flush();
    // The height is m_nRowsWritten, not the record's, which is one reason why the header has to
    // wait for the last row.
    const std::vector<uint8_t> header = BuildJfifHeader(record, m_nRowsWritten, m_bColour,
                                                        m_pEncoder->Luminance(), m_pEncoder->Chrominance());
    FilterRequire(WriteAllAt(fd, header.data(), header.size(), 0), FLT_ERR_FORMAT);
}
