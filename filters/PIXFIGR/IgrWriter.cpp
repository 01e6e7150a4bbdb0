/*
 * Writes the row data first and the header last, since the header carries the number of rows that
 * really came. CheckWrite vets the record and reserves 1024 bytes for the header, PrepareWrite
 * sets up one of three codings, and WriteRow follows whichever pointer is set. Finish then puts
 * the header at offset 0.
 */
#include "filters/PIXFIGR/IgrWriter.h"

#include "filters/PIXFIGR/IgrHeader.h"
#include "filters/PIXFIGR/IgrWords.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <algorithm>

void CIgrWriter::CheckWrite(const FilterFileInfo& info) {
    FilterRequire(info.typeCode >= FLT_TYPE_IGR_FIRST && info.typeCode <= FLT_TYPE_IGR_LAST, FLT_ERR_PARAM);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    FilterRequire(info.width <= kWidestBilevelRow, FLT_ERR_UNSUPPORTED);
    m_nDataStart = kIgrWrittenHeaderSize;
}

void CIgrWriter::PrepareWrite() {
    switch (record.typeCode - FLT_TYPE_IGR_FIRST) {
    case 0:
        m_words.resize(IgrWordRowBytes(record.width));
        break;
    case 1:
        m_pGroup4 = std::make_unique<CT6PageWriter>(fd, record.width, m_nRowBytes, true);
        break;
    default:
        m_pRuns = std::make_unique<CIgrRunEncoder>(record.width, record.typeCode == FLT_TYPE_IGR_LAST);
        break;
    }
}

void CIgrWriter::Write(const std::vector<uint8_t>& bytes) {
    FilterRequire(WriteAll(fd, bytes.data(), bytes.size()), FLT_ERR_WRITE);
}

void CIgrWriter::WriteRow(const uint8_t* pRow) {
    if (m_pGroup4) {
        m_pGroup4->WriteRow(pRow);
        // m_nRowsWritten does not yet include the current row, so this is true on the last row of
        // a full page.
        if (m_nRowsWritten + 1 == record.height) {
            m_pGroup4->End();
        }
    } else if (m_pRuns) {
        Write(m_pRuns->EncodeRow(pRow, m_nRowsWritten + 1));
    } else {
        std::copy_n(pRow, m_nRowBytes, m_words.begin());
        // The buffer is reused, and the previous row's swap left pixels in the spare byte. At
        // width 20, 12 34 56 is padded to 12 34 56 00 and stored as 34 12 00 56.
        std::fill(m_words.begin() + static_cast<std::ptrdiff_t>(m_nRowBytes), m_words.end(), 0);
        SwapBytePairs(m_words);
        Write(m_words);
    }
}

void CIgrWriter::Finish() {
    if (m_pGroup4) {
        // Needed for a page that got fewer rows than its height; on a full page End has already
        // been called by WriteRow.
        m_pGroup4->End();
    }
    const auto header = MakeIgrHeader(record, m_nRowsWritten);
    FilterRequire(WriteAllAt(fd, header.data(), header.size(), 0), FLT_ERR_FORMAT);
}
