#include "filters/PIXFTIF/TiffReader.h"

#include "filters/PIXFTIF/TiffPageFinder.h"
#include "filters/bilevel/FillOrder.h"
#include "filters/bilevel/PackBits.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/OneBitRows.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kCodedBufferSize = 65536;


// The JPEG coding of pages is not part of this plug-in yet.
void RequireDecodable(const TiffPage& page) {
    FilterRequire(page.nCompression != kTiffJpeg, FLT_ERR_UNSUPPORTED);
}

// Reads the page's directory into the record; the record's defaults are already in place.
TiffPage ParsePage(const CTiffFile& file, FilterFileInfo& info) {
    const TiffPageLocation location = FindTiffPage(file, info.page);
    return ParseTiffPage(file, location.nDirectory, location.nPageCount, info);
}

} // namespace

void CTiffReader::ParseHeader(FilterFileInfo& info) {
    m_file.emplace(fd);
    m_page = ParsePage(*m_file, info);
}

void CTiffReader::PrepareRead() {
    UsePage(m_page);
}

// Makes the page the one that reads deliver, from its first strip.
void CTiffReader::UsePage(const TiffPage& page) {
    RequireDecodable(page);
    m_page = page;
    m_nStrip = 0;
    m_nRowsLeft = 0;
    m_pCcitt = IsCcitt(page.nCompression)
                   ? std::make_unique<CCcittDecoder>(CodingOf(page.nCompression), record.width)
                   : nullptr;
}

void CTiffReader::OpenNextStrip() {
    const TiffEntry& offsets = m_page.stripOffsets;
    FilterRequire(m_page.bHasStrips && m_nStrip < offsets.nCount, FLT_ERR_FORMAT);
    FilterRequire(offsets.nType == tiffShort || offsets.nType == tiffLong, FLT_ERR_FORMAT);
    uint32_t nOffset = 0;
    const bool bRead = offsets.nType == tiffShort
                           ? [&] {
                                 uint16_t nShort = 0;
                                 const bool bOk = m_file->U16(offsets.nValueAt + 2 * uint64_t{m_nStrip}, nShort);
                                 nOffset = nShort;
                                 return bOk;
                             }()
                           : m_file->U32(offsets.nValueAt + 4 * uint64_t{m_nStrip}, nOffset);
    FilterRequire(bRead, FLT_ERR_READ);
    FilterRequire(lseek(fd, nOffset, SEEK_SET) >= 0, FLT_ERR_READ);
    ++m_nStrip;
    m_nRowsLeft = m_page.nRowsPerStrip;
    if (m_page.nCompression != kTiffNone) {
        m_pCoded = std::make_unique<CByteReader>(fd, kCodedBufferSize);
        m_pStripBytes = std::make_unique<CFileCodedBytes>(*m_pCoded, m_page.bReversedBits);
    }
    if (m_pCcitt) {
        m_pCcitt->Start(*m_pStripBytes);
    }
}

void CTiffReader::ReadRow(uint8_t* pRow) {
    if (m_nRowsLeft == 0) {
        OpenNextStrip();
    }
    if (m_pCcitt) {
        m_pCcitt->DecodeRow(pRow);
    } else if (m_page.nCompression == kTiffPackBits) {
        const int32_t nCode = DecodePackBitsRow(*m_pStripBytes, pRow, m_nRowBytes);
        FilterRequire(nCode == FLT_OK, nCode);
    } else {
        FilterRequire(ReadExactly(fd, pRow, m_nRowBytes), FLT_ERR_READ);
        if (m_page.bReversedBits) {
            for (uint64_t i = 0; i < m_nRowBytes; ++i) {
                pRow[i] = ReversedBits()[pRow[i]];
            }
        }
    }
    if (record.bitsPerPixel == 24) {
        for (uint64_t i = 0; i + 2 < m_nRowBytes; i += 3) {
            std::swap(pRow[i], pRow[i + 2]);
        }
    } else if (record.bitsPerPixel == 1) {
        FinishOneBitRow(pRow, m_nRowBytes, record.width, m_page.bInvert);
    }
    --m_nRowsLeft;
}

void CTiffReader::NewPage(FilterFileInfo& next) {
    TiffPage page;
    MoveToNextPage(next, [&](FilterFileInfo& described) {
        page = ParsePage(*m_file, described);
        RequireDecodable(page);
    });
    UsePage(page);
}
