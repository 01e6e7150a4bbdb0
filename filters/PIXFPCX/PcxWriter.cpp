/*
 * Writes coded lines first and fills in the parts at fixed places afterwards. CheckWrite sets
 * where the header and data go, WriteRow appends the lines, and FinishPage stores the header and
 * palette once the number of rows and coded bytes is known. NewPage finishes the current page
 * before it takes over the next record, and Finish does the same for the last page.
 */
#include "filters/PIXFPCX/PcxWriter.h"

#include "filters/PIXFPCX/PcxLayout.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/LittleEndian.h"

#include <cstring>
#include <unistd.h>

void CPcxWriter::CheckWrite(const FilterFileInfo& info) {
    FilterRequire(info.typeCode == FLT_TYPE_PCX || info.typeCode == FLT_TYPE_DCX, FLT_ERR_PARAM);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    FilterRequire(info.bitsPerPixel == 1 || info.bitsPerPixel == 8 || info.bitsPerPixel == 24, FLT_ERR_PARAM);
    FilterRequire(info.width <= kPcxSizeLimit && info.height <= kPcxSizeLimit, FLT_ERR_PCX_SIZE);
    // PCX puts the header at 0 and data at 128, DCX at 4100 and 4228. NewPage also passes here
    // while m_nPage is still 1, but then moves m_nHeaderAt to m_nPageEnd.
    if (m_nPage == 1) {
        const bool bDcx = info.typeCode == FLT_TYPE_DCX;
        m_nHeaderAt = bDcx ? kDcxDirectorySize : 0;
        m_nDataStart = m_nHeaderAt + kPcxHeaderSize;
    }
}

void CPcxWriter::WriteLine(const uint8_t* pLine, size_t nBytes) {
    EncodePcxLine(pLine, nBytes, m_coded);
    FilterRequire(WriteAll(fd, m_coded.data(), m_coded.size()), FLT_ERR_WRITE);
    // FinishPage derives the palette's place and the page's end from this sum, so coded bytes must
    // be counted here.
    m_nBytesWritten += m_coded.size();
}

void CPcxWriter::WriteRow(const uint8_t* pRow) {
    const size_t nWidth = record.width;
    if (record.bitsPerPixel == 1) {
        m_line.assign(pRow, pRow + m_nRowBytes);
        for (uint8_t& byte : m_line) {
            byte = static_cast<uint8_t>(~byte); // a stored 1 is white
        }
        WriteLine(m_line.data(), m_line.size());
    } else if (record.bitsPerPixel == 8) {
        WriteLine(pRow, m_nRowBytes);
    } else {
        m_line.resize(nWidth);
        for (size_t nPlane = 0; nPlane < 3; ++nPlane) { // red, green, blue
            for (size_t x = 0; x < nWidth; ++x) {
                m_line[x] = pRow[3 * x + 2 - nPlane];
            }
            WriteLine(m_line.data(), nWidth);
        }
    }
}

// The page's header and palette, and for DCX its directory entry; the page end follows the palette.
void CPcxWriter::FinishPage() {
    const bool b24 = record.bitsPerPixel == 24;
    uint8_t header[kPcxHeaderSize] = {};
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = static_cast<uint8_t>(b24 ? 8 : record.bitsPerPixel);
    StoreU16(header + 8, static_cast<uint16_t>(record.width - 1));
    // The corners are inclusive and start at 0, so 7 rows store 6. The height is that of the rows
    // written, not of the record.
    StoreU16(header + 10, static_cast<uint16_t>(m_nRowsWritten - 1));
    StoreU16(header + 12, static_cast<uint16_t>(record.dpi));
    StoreU16(header + 14, static_cast<uint16_t>(record.dpi));
    std::memset(header + 19, 255, 3); // the 16-colour map: black, then white
    header[65] = b24 ? 3 : 1;
    StoreU16(header + 66, static_cast<uint16_t>(b24 ? record.width : m_nRowBytes));
    StoreU16(header + 68, 1);
    FilterRequire(WriteAllAt(fd, header, sizeof header, m_nHeaderAt), FLT_ERR_FORMAT);
    uint64_t nEnd = m_nHeaderAt + kPcxHeaderSize + m_nBytesWritten;
    if (record.bitsPerPixel == 8) {
        uint8_t palette[kPcxPaletteSize];
        palette[0] = kPcxPaletteMark;
        for (int i = 0; i < 256; ++i) {
            palette[3 * i + 1] = record.palette[i].red;
            palette[3 * i + 2] = record.palette[i].green;
            palette[3 * i + 3] = record.palette[i].blue;
        }
        FilterRequire(WriteAllAt(fd, palette, sizeof palette, nEnd), FLT_ERR_FORMAT);
        nEnd += kPcxPaletteSize;
    }
    if (!IsDcx()) {
        return;
    }
    m_nPageEnd = nEnd;
    if (m_nPage == 1) {
        // The zeros left in the unused entries end the list for ReadDirectory.
        std::vector<uint8_t> directory(kDcxDirectorySize, 0);
        StoreU32(directory.data(), kDcxMark);
        StoreU32(directory.data() + 4, kDcxDirectorySize);
        FilterRequire(WriteAllAt(fd, directory.data(), directory.size(), 0), FLT_ERR_FORMAT);
    } else {
        uint8_t entry[4];
        StoreU32(entry, static_cast<uint32_t>(m_nHeaderAt));
        // The mark fills the first four bytes, so page 2 has its entry at byte 8.
        FilterRequire(WriteAllAt(fd, entry, sizeof entry, 4 * uint64_t{m_nPage}), FLT_ERR_FORMAT);
    }
}

void CPcxWriter::NewPage(FilterFileInfo& next) {
    try {
        FilterRequire(next.size >= FLT_INFO_MIN_SIZE && next.flags == record.flags, FLT_ERR_PARAM);
        // A PCX file holds one page, and a DCX directory 1024.
        FilterRequire(IsDcx() && m_nPage < kDcxMaxPages, FLT_ERR_PARAM);
        FilterFileInfo described{};
        std::memcpy(&described, &next, FLT_INFO_MIN_SIZE);
        described.typeCode = FLT_TYPE_DCX;
        // The old record must still be in place here, as FinishPage takes the depth, width and
        // palette from it. If CheckWrite then refuses the next page, m_nPage and the counters are
        // unchanged, and Finish rewrites the same header and palette.
        FinishPage();
        CheckWrite(described);
        ++m_nPage;
        described.page = static_cast<uint16_t>(m_nPage);
        next.page = described.page;
        m_nHeaderAt = m_nPageEnd;
        // Leaves a gap of 128 bytes for the header that FinishPage writes later.
        FilterRequire(lseek(fd, static_cast<off_t>(m_nHeaderAt + kPcxHeaderSize), SEEK_SET) >= 0,
                      FLT_ERR_FORMAT);
        std::memcpy(&record, &described, FLT_INFO_MIN_SIZE);
        m_nRowBytes = PackedRowBytes(record.bitsPerPixel, record.width);
        m_nBytesWritten = 0;
        m_nRowsWritten = 0;
    } catch (const CFilterError& error) {
        next.error = error.GetCode();
        throw;
    }
}

void CPcxWriter::Finish() {
    FinishPage();
    if (IsDcx()) {
        // Cuts off whatever the file holds past the last page.
        FilterRequire(ftruncate(fd, static_cast<off_t>(m_nPageEnd)) == 0, FLT_ERR_SEEK);
    }
}
