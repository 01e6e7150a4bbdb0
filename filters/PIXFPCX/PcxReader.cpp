/*
 * Turns stored PCX pages into rows. ParseHeader gathers the page offsets, ParsePage checks one
 * page's header, fills the record and sets the file to the first coded byte, and ReadRow then
 * decodes lines strictly in file order. Each page gets a new byte reader, so bytes buffered from
 * one page can't leak into the next.
 */
#include "filters/PIXFPCX/PcxReader.h"

#include "filters/PIXFPCX/PcxLayout.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/LittleEndian.h"
#include "filters/frame/OneBitRows.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBufferSize = 65536;

// A file without the DCX mark becomes a single page at offset 0, so plain PCX takes the same path.
// A zero entry ends the list early; a zero in the first entry gives an empty list, which
// ParseHeader refuses.
std::vector<uint32_t> ReadDirectory(int fd) {
    uint8_t mark[4] = {};
    if (!ReadExactlyAt(fd, mark, 4, 0) || LoadU32(mark) != kDcxMark) {
        return {0};
    }
    std::vector<uint32_t> pages;
    for (uint32_t i = 1; i <= kDcxMaxPages; ++i) {
        uint8_t entry[4] = {};
        FilterRequire(ReadExactlyAt(fd, entry, 4, 4 * uint64_t{i}), FLT_ERR_FORMAT);
        if (LoadU32(entry) == 0) {
            break;
        }
        pages.push_back(LoadU32(entry));
    }
    return pages;
}

} // namespace

void CPcxReader::ParseHeader(FilterFileInfo& info) {
    m_pages = ReadDirectory(fd);
    FilterRequire(!m_pages.empty(), FLT_ERR_FORMAT);
    ParsePage(info, 0);
}

void CPcxReader::ParsePage(FilterFileInfo& info, size_t nPage) {
    info.pageCount = static_cast<uint16_t>(m_pages.size());
    info.typeCode = m_pages.size() > 1 ? FLT_TYPE_DCX : FLT_TYPE_PCX;
    const uint64_t nOffset = m_pages[nPage];
    uint8_t header[kPcxHeaderSize];
    FilterRequire(ReadExactlyAt(fd, header, sizeof header, nOffset), FLT_ERR_READ);
    const uint8_t nVersion = header[1];
    FilterRequire(header[0] == 10 && header[2] == 1, FLT_ERR_FORMAT);
    FilterRequire(nVersion == 0 || nVersion == 2 || nVersion == 3 || nVersion == 5, FLT_ERR_FORMAT);
    const uint16_t nXMin = LoadU16(header + 4);
    const uint16_t nYMin = LoadU16(header + 6);
    const uint16_t nXMax = LoadU16(header + 8);
    const uint16_t nYMax = LoadU16(header + 10);
    FilterRequire(nXMax >= nXMin && nYMax >= nYMin, FLT_ERR_FORMAT);
    // Both corners lie inside the page: 0 and 7 give a width of 8, 0 and 65535 give 65536.
    info.width = uint32_t{nXMax} - nXMin + 1;
    info.height = uint32_t{nYMax} - nYMin + 1;
    const uint16_t nResolution = LoadU16(header + 12);
    // The record's field is signed, so a resolution such as 40000 is reported as 0 instead of a
    // negative number.
    info.dpi = static_cast<int16_t>(nResolution > INT16_MAX ? 0 : nResolution);
    const uint8_t nBits = header[3];
    const uint8_t nPlanes = header[65];
    const uint16_t nPaletteInfo = LoadU16(header + 68);
    const bool bOneBit = nBits == 1 && nPlanes == 1;
    const bool bEightBit = nBits == 8 && nPlanes == 1;
    const bool bColour = nBits == 8 && nPlanes == 3;
    FilterRequire(bOneBit || bEightBit || bColour, FLT_ERR_UNSUPPORTED);
    FilterRequire(nPaletteInfo == 1 || nPaletteInfo == 2, FLT_ERR_UNSUPPORTED);
    FilterRequire(!bEightBit || nVersion == 5, FLT_ERR_UNSUPPORTED);
    info.bitsPerPixel = bOneBit ? 1 : bEightBit ? 8 : 24;
    m_nLineBytes = LoadU16(header + 66);
    // A line shorter than the row's bytes would leave the rest of the row stale.
    const uint64_t nStored = bColour ? info.width : PackedRowBytes(info.bitsPerPixel, info.width);
    // Longer lines are accepted, as DecodePcxLine consumes the surplus bytes without storing them.
    FilterRequire(m_nLineBytes >= nStored, FLT_ERR_FORMAT);

    if (bEightBit) {
        // The palette closes the page: before the next page when that lies behind, else at the file's end.
        struct stat status {};
        FilterRequire(fstat(fd, &status) == 0, FLT_ERR_READ);
        uint64_t nEnd = static_cast<uint64_t>(status.st_size);
        if (nPage + 1 < m_pages.size() && m_pages[nPage + 1] > nOffset) {
            nEnd = m_pages[nPage + 1];
        }
        uint8_t palette[kPcxPaletteSize];
        // A smaller end would make the unsigned subtraction below wrap around.
        FilterRequire(nEnd >= kPcxPaletteSize, FLT_ERR_FORMAT);
        FilterRequire(ReadExactlyAt(fd, palette, sizeof palette, nEnd - kPcxPaletteSize) &&
                          palette[0] == kPcxPaletteMark,
                      FLT_ERR_FORMAT);
        for (int i = 0; i < 256; ++i) {
            // The file holds red, green, blue after the mark; the record takes blue first, so
            // entry 0 reads bytes 3, 2, 1.
            info.palette[i] = FilterRgbQuad{palette[3 * i + 3], palette[3 * i + 2], palette[3 * i + 1], 0};
        }
    }
    // CByteReader is given no offset, so the file must already stand behind the header.
    FilterRequire(lseek(fd, static_cast<off_t>(nOffset + kPcxHeaderSize), SEEK_SET) >= 0, FLT_ERR_READ);
    m_pBytes = std::make_unique<CByteReader>(fd, kBufferSize);
}

// Depends on the current width, so it runs again after each page change.
void CPcxReader::PrepareRead() {
    if (record.bitsPerPixel == 24) {
        m_planes.resize(3 * size_t{record.width});
    }
}

void CPcxReader::ReadRow(uint8_t* pRow) {
    if (record.bitsPerPixel != 24) {
        FilterRequire(DecodePcxLine(*m_pBytes, pRow, m_nRowBytes, m_nLineBytes), FLT_ERR_READ);
        if (record.bitsPerPixel == 1) {
            // A stored 1 is white but a delivered 1 is black: 0F goes out as F0.
            FinishOneBitRow(pRow, m_nRowBytes, record.width, true);
        }
        return;
    }
    const size_t nWidth = record.width;
    for (size_t nPlane = 0; nPlane < 3; ++nPlane) {
        // Planes lie nWidth apart in m_planes, while the padding of each stored line is read and
        // dropped.
        FilterRequire(DecodePcxLine(*m_pBytes, m_planes.data() + nPlane * nWidth, nWidth, m_nLineBytes),
                      FLT_ERR_READ);
    }
    for (size_t x = 0; x < nWidth; ++x) {
        pRow[3 * x] = m_planes[2 * nWidth + x];
        pRow[3 * x + 1] = m_planes[nWidth + x];
        pRow[3 * x + 2] = m_planes[x];
    }
}

void CPcxReader::NewPage(FilterFileInfo& next) {
    MoveToNextPage(next, [&](FilterFileInfo& described) {
        // Page numbers start at 1 and m_pages at 0.
        FilterRequire(described.page >= 1 && described.page <= m_pages.size(), FLT_ERR_PARAM);
        ParsePage(described, described.page - 1u);
    });
    PrepareRead();
}
