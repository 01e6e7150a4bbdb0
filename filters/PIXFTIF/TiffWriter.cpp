/*
 * Writes pages front to back while leaving room for each directory, which is filled in once the
 * page's row and byte counts are known. CheckWrite settles the coding and the data start,
 * PrepareWrite sets up the encoder, WriteRow appends coded rows, and FinishPage stores the
 * directory in the gap before them. NewPage finishes one page and starts another at its end;
 * Finish closes the last page and, for a multipage file, corrects the chain. m_written records the
 * finished pages and decides where the next directory goes.
 */
#include "filters/PIXFTIF/TiffWriter.h"

#include "filters/PIXFTIF/TiffPage.h"
#include "filters/bilevel/PackBits.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/jpeg/JfifHeader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

constexpr uint32_t kHeaderSize = 8;

} // namespace

// The checks of a page's record, at open and for each new page; the byte order is the caller's.
TiffCoding CTiffWriter::CheckPage(const FilterFileInfo& info) {
    const TiffCoding coding = TiffCodingOf(info.typeCode);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    const bool bJpeg = coding.nCompression == kTiffJpeg;
    FilterRequire(!bJpeg || (info.width <= kJpegSizeLimit && info.height <= kJpegSizeLimit),
                  FLT_ERR_JPEG_SIZE);
    FilterRequire(info.dpi >= 0, FLT_ERR_PARAM); // a rational of its sign-extended bits would be absurd
    FilterRequire(info.bitsPerPixel == 1 || info.bitsPerPixel == 8 || info.bitsPerPixel == 24,
                  FLT_ERR_UNSUPPORTED);
    // The reader refuses CCITT pages of more than one bit, so none is written.
    FilterRequire(!IsCcitt(coding.nCompression) || info.bitsPerPixel == 1, FLT_ERR_UNSUPPORTED);
    if (bJpeg) {
        FilterRequire(info.bitsPerPixel != 1, FLT_ERR_PARAM);
        const int32_t nQuality = info.jpegQuality;
        FilterRequire(nQuality >= 1 && nQuality <= 100, FLT_ERR_PARAM);
    }
    return coding;
}

// The page's kind and data start, behind its directory.
void CTiffWriter::UsePage(const FilterFileInfo& info, const TiffCoding& coding) {
    m_coding = coding;
    m_kind = TiffKindOf(info, coding);
    // The first directory is at 8, so an uncompressed grey page of 346 directory bytes has its
    // data at 354. m_nDirectoryAt must be set before this.
    m_nDataStart = m_nDirectoryAt + TiffDirectorySize(m_kind, coding);
}

void CTiffWriter::CheckWrite(const FilterFileInfo& info) {
    UsePage(info, CheckPage(info));
    // Fixed when the file is opened; the codings of later pages do not change it.
    m_bMultipageFile = m_coding.bMultipage;
}

void CTiffWriter::PrepareWrite() {
    m_pCcitt = IsCcitt(m_coding.nCompression)
                   ? std::make_unique<CCcittEncoder>(CodingOf(m_coding.nCompression), record.width)
                   : nullptr;
    // A page that follows a JPEG page must not keep its encoder, since WriteRow and EndCoding
    // choose their path by this pointer.
    m_pJpeg = nullptr;
    if (m_coding.nCompression == kTiffJpeg) {
        // The record is packed: its fields go by value.
        const uint32_t nWidth = record.width;
        const uint16_t nBits = record.bitsPerPixel;
        const int nQuality = record.jpegQuality;
        m_pJpeg = std::make_unique<CJpegEncoder>(fd, nWidth, nBits, record.palette,
                                                 m_kind == TiffPageKind::colour, nQuality);
    }
    m_bCodingEnded = false;
    m_nBytesWritten = 0;
    m_nRowsWritten = 0;
}

// Appends bytes at the descriptor's position and counts them only once they are written. The
// caller picks the error code: the rows use one, the end code another.
void CTiffWriter::WriteCoded(const std::vector<uint8_t>& bytes, int32_t nCode) {
    // Offsets are 32 bits: the page must end within them.
    FilterRequire(m_nDataStart + m_nBytesWritten + bytes.size() <= std::numeric_limits<uint32_t>::max(),
                  nCode);
    FilterRequire(WriteAll(fd, bytes.data(), bytes.size()), nCode);
    m_nBytesWritten += bytes.size();
}

void CTiffWriter::WriteRow(const uint8_t* pRow) {
    if (m_pJpeg) {
        m_pJpeg->TakeRow(pRow); // the encoder reads palettes and blue-green-red itself
        return;
    }
    const uint8_t* pStored = pRow;
    if (m_kind == TiffPageKind::grey) {
        m_row.resize(m_nRowBytes);
        for (uint64_t x = 0; x < m_nRowBytes; ++x) {
            // TiffKindOf calls a page without JPEG grey only if entry i is the level i, so this
            // lookup leaves the values as they are.
            m_row[x] = record.palette[pRow[x]].red;
        }
        pStored = m_row.data();
    } else if (m_kind == TiffPageKind::colour) {
        // The caller's row is const, so red and blue are swapped in a copy.
        m_row.assign(pRow, pRow + m_nRowBytes);
        for (uint64_t i = 0; i + 2 < m_nRowBytes; i += 3) {
            std::swap(m_row[i], m_row[i + 2]);
        }
        pStored = m_row.data();
    }
    if (m_coding.nCompression == kTiffNone) {
        m_coded.assign(pStored, pStored + m_nRowBytes);
        WriteCoded(m_coded, FLT_ERR_WRITE);
    } else if (m_coding.nCompression == kTiffPackBits) {
        EncodePackBitsRow(pStored, m_nRowBytes, m_coded);
        WriteCoded(m_coded, FLT_ERR_WRITE);
    } else {
        m_coded.clear();
        m_pCcitt->EncodeRow(pStored, m_coded);
        try {
            WriteCoded(m_coded, FLT_ERR_WRITE);
        } catch (const CFilterError&) {
            // The encoder has already taken the row in, although it did not reach the file, so it
            // is told to take it back.
            m_pCcitt->UndoRow();
            throw;
        }
        // m_nRowsWritten does not include the current row yet. A T.6 page that gets fewer rows
        // than its height is ended by FinishPage instead.
        if (m_coding.nCompression == kTiffT6 && m_nRowsWritten + 1 == record.height) {
            EndCoding();
        }
    }
}

// The page's end code and last bits, once.
void CTiffWriter::EndCoding() {
    if (m_bCodingEnded) {
        return;
    }
    if (m_pJpeg) {
        m_pJpeg->Flush();
        // The JPEG encoder writes to the descriptor itself, past WriteCoded, so the size is taken
        // from the file position.
        const off_t nEnd = lseek(fd, 0, SEEK_CUR);
        FilterRequire(nEnd >= 0, FLT_ERR_FORMAT);
        m_nBytesWritten = static_cast<uint64_t>(nEnd) - m_nDataStart;
        m_bCodingEnded = true;
        return;
    }
    if (m_pCcitt == nullptr) {
        return;
    }
    m_coded.clear();
    m_pCcitt->Finish(m_coded);
    WriteCoded(m_coded, FLT_ERR_SEEK);
    m_bCodingEnded = true;
}

// Writes the page's directory. A page without rows is left out, and the next one takes its place,
// unless the file would have no page at all.
void CTiffWriter::FinishPage(bool bLast) {
    // Example: an empty page before the last is skipped, and so is an empty last page behind a
    // written one; a file with no rows at all still gets one directory.
    if (m_nRowsWritten == 0 && (!bLast || !m_written.empty())) {
        return;
    }
    EndCoding();
    uint64_t nEnd = m_nDataStart + m_nBytesWritten;
    // The next directory starts at this page's end, and TIFF wants it on an even offset: an end at
    // 1001 becomes 1002. The padding byte is not counted in the strip's size.
    if (m_bMultipageFile && nEnd % 2 != 0) {
        const uint8_t zero = 0;
        FilterRequire(WriteAllAt(fd, &zero, 1, nEnd), FLT_ERR_FORMAT);
        ++nEnd;
    }
    FilterRequire(nEnd <= std::numeric_limits<uint32_t>::max(), FLT_ERR_FORMAT);
    TiffPageFacts facts;
    facts.kind = m_kind;
    facts.coding = m_coding;
    facts.nPageIndex = static_cast<uint16_t>(m_written.size());
    facts.nRows = m_nRowsWritten;
    facts.nBytes = static_cast<uint32_t>(m_nBytesWritten);
    facts.nDataAt = static_cast<uint32_t>(m_nDataStart);
    if (m_pJpeg) {
        // Built only now because it needs the number of rows really written, which may be below
        // the record's height.
        facts.interchange = BuildJfifHeader(record, m_nRowsWritten, m_kind == TiffPageKind::colour,
                                            m_pJpeg->Luminance(), m_pJpeg->Chrominance());
    }
    // Assumes that another page follows at nEnd; CompleteChain clears the field in the last
    // directory.
    const auto nNext = static_cast<uint32_t>(m_bMultipageFile ? nEnd : 0);
    const TiffDirectoryBytes directory = BuildTiffDirectory(record, facts, m_nDirectoryAt, nNext);
    // The file header goes out with the first directory, which it names at offset 8.
    if (m_written.empty()) {
        uint8_t header[kHeaderSize] = {};
        const bool bBig = m_coding.bBigEndian;
        header[0] = header[1] = bBig ? 'M' : 'I';
        StoreTiff16(header + 2, 42, bBig);
        StoreTiff32(header + 4, kHeaderSize, bBig);
        FilterRequire(WriteAllAt(fd, header, sizeof header, 0), FLT_ERR_FORMAT);
    }
    FilterRequire(WriteAllAt(fd, directory.bytes.data(), directory.bytes.size(), m_nDirectoryAt),
                  FLT_ERR_FORMAT);
    // Recorded only after the directory is written, so m_written holds complete pages only.
    m_written.push_back(
        WrittenPage{directory.nNextFieldAt, directory.pageTotalAt, static_cast<uint32_t>(nEnd)});
}

void CTiffWriter::NewPage(FilterFileInfo& next) {
    try {
        FilterRequire(next.size >= FLT_INFO_MIN_SIZE && next.flags == record.flags, FLT_ERR_PARAM);
        // A single-page file names no next directory.
        FilterRequire(m_bMultipageFile, FLT_ERR_PARAM);
        FilterFileInfo described{};
        // The caller's record may be shorter or longer than the one known here. Fields it does not
        // reach stay zero, which CheckPage would refuse as a JPEG quality, hence the default
        // below.
        std::memcpy(&described, &next, std::min<uint32_t>(next.size, FLT_INFO_SIZE));
        if (next.size <= FLT_INFO_MIN_SIZE) {
            described.jpegQuality = FLT_DEFAULT_JPEG_QUALITY;
        }
        // The file header states one byte order for all pages.
        FilterRequire(TiffCodingOf(described.typeCode).bBigEndian == m_coding.bBigEndian, FLT_ERR_PARAM);
        // Refused before the current page is finished, so that it stays open for more rows.
        const TiffCoding coding = CheckPage(described);
        FinishPage(false);
        // If the current page was left out, this is the offset it had itself, so the new page
        // reuses its place.
        m_nDirectoryAt = m_written.empty() ? kHeaderSize : m_written.back().nEnd;
        UsePage(described, coding);
        described.page = static_cast<uint16_t>(m_written.size() + 1);
        next.page = described.page;
        // The record is replaced only after FinishPage, which still needs the old one for the
        // directory and the JPEG header.
        std::memcpy(&record, &described, FLT_INFO_SIZE);
        m_nRowBytes = PackedRowBytes(record.bitsPerPixel, record.width);
        PrepareWrite();
        // Skips the space reserved for the new directory, so that the rows start behind it.
        FilterRequire(lseek(fd, static_cast<off_t>(m_nDataStart), SEEK_SET) >= 0, FLT_ERR_FORMAT);
    } catch (const CFilterError& error) {
        next.error = error.GetCode();
        throw;
    }
}

// Every PageNumber gets the page total, and the last directory ends the chain and the file.
void CTiffWriter::CompleteChain() {
    const auto nTotal = static_cast<uint16_t>(m_written.size());
    for (const WrittenPage& page : m_written) {
        if (page.pageTotalAt) {
            uint8_t total[2];
            StoreTiff16(total, nTotal, m_coding.bBigEndian);
            FilterRequire(WriteAllAt(fd, total, sizeof total, *page.pageTotalAt), FLT_ERR_SEEK);
        }
    }
    // There is a last page, because FinishPage(true) writes one even for a file without rows.
    const WrittenPage& last = m_written.back();
    const uint8_t zero[4] = {};
    FilterRequire(WriteAllAt(fd, zero, sizeof zero, last.nNextFieldAt), FLT_ERR_SEEK);
    // Cuts off anything that lies behind the last finished page.
    FilterRequire(ftruncate(fd, static_cast<off_t>(last.nEnd)) == 0, FLT_ERR_SEEK);
}

void CTiffWriter::Finish() {
    FinishPage(true);
    // A single-page file already has 0 as its next directory and carries no PageNumber, so nothing
    // is left to correct.
    if (m_bMultipageFile) {
        CompleteChain();
    }
}
