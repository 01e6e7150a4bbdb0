/*
 * Delivers a page's rows one at a time, opening its strips as the rows run out. ParseHeader fills
 * the record and m_page, PrepareRead resets the strip state through UsePage, and ReadRow then
 * decodes from the open strip and converts the row to the order its callers get. The strips are
 * read through the shared file descriptor, so an uncompressed strip relies on the descriptor
 * staying where the last row left it. NewPage repeats the parsing and the reset for the following
 * page.
 */
#include "filters/PIXFTIF/TiffReader.h"

#include "filters/PIXFTIF/TiffPageFinder.h"
#include "filters/bilevel/FillOrder.h"
#include "filters/bilevel/PackBits.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/OneBitRows.h"
#include "filters/jpeg/JpegMarkerParser.h"

#include <cstring>
#include <unistd.h>

namespace {

constexpr size_t kCodedBufferSize = 65536;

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
    // PrepareRead passes m_page itself, so this can be a self-assignment.
    m_page = page;
    m_nStrip = 0;
    m_nRowsLeft = 0;
    // Without a decoder, the next JPEG strip counts as the page's first and builds one from the
    // new frame.
    m_pJpeg.reset();
    m_pCcitt = IsCcitt(page.nCompression)
                   ? std::make_unique<CCcittDecoder>(CodingOf(page.nCompression), record.width)
                   : nullptr;
}

void CTiffReader::OpenNextStrip() {
    const uint32_t nOffset = TiffStripOffset(*m_file, m_page, m_nStrip);
    ++m_nStrip;
    m_nRowsLeft = m_page.nRowsPerStrip;
    if (m_page.nCompression == kTiffJpeg) {
        OpenJpegStrip(nOffset);
        return;
    }
    FilterRequire(lseek(fd, nOffset, SEEK_SET) >= 0, FLT_ERR_READ);
    if (m_page.nCompression != kTiffNone) {
        // Each strip gets a new reader, because the old one may have buffered bytes from beyond
        // its own strip.
        m_pCoded = std::make_unique<CByteReader>(fd, kCodedBufferSize);
        m_pStripBytes = std::make_unique<CFileCodedBytes>(*m_pCoded, m_page.bReversedBits);
    }
    if (m_pCcitt) {
        m_pCcitt->Start(*m_pStripBytes);
    }
}

// The first strip is decoded from right after the stream's scan header; a later one holds entropy
// data that starts afresh, perhaps behind a scan header of its own.
void CTiffReader::OpenJpegStrip(uint32_t nOffset) {
    if (!m_pJpeg) {
        m_pJpeg = std::make_unique<CJpegDecoder>(fd, m_page.jpegFrame);
        return;
    }
    m_pJpeg->StartStrip(JpegScanDataStart(fd, nOffset, m_page.jpegFrame, false));
}

void CTiffReader::ReadRow(uint8_t* pRow) {
    if (m_nRowsLeft == 0) {
        OpenNextStrip();
    }
    if (m_pJpeg) {
        m_pJpeg->ReadRow(pRow); // already blue, green, red
        --m_nRowsLeft;
        return;
    }
    if (m_pCcitt) {
        m_pCcitt->DecodeRow(pRow);
    } else if (m_page.nCompression == kTiffPackBits) {
        const int32_t nCode = DecodePackBitsRow(*m_pStripBytes, pRow, m_nRowBytes);
        FilterRequire(nCode == FLT_OK, nCode);
    } else {
        FilterRequire(ReadExactly(fd, pRow, m_nRowBytes), FLT_ERR_READ);
        // Coded strips get their bit order from m_pStripBytes, so just raw bytes are reversed
        // here.
        if (m_page.bReversedBits) {
            for (uint64_t i = 0; i < m_nRowBytes; ++i) {
                pRow[i] = ReversedBits()[pRow[i]];
            }
        }
    }
    if (record.bitsPerPixel == 24) {
        // The file holds red, green, blue. For two pixels, bytes 0 and 2 and bytes 3 and 5 trade
        // places; the bound leaves out an incomplete triple at the end.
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
    // The directory is parsed into a local page, so m_page and the open strip stay as they were if
    // this throws.
    MoveToNextPage(next, [&](FilterFileInfo& described) { page = ParsePage(*m_file, described); });
    UsePage(page);
}
