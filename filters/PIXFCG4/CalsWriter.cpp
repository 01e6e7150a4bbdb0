/*
 * Codes rows as they arrive and writes the header last, when the row count is final.
 */
#include "filters/PIXFCG4/CalsWriter.h"

#include "filters/PIXFCG4/CalsHeader.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

void CCalsWriter::CheckWrite(const FilterFileInfo& info) {
    FilterRequire(info.typeCode == FLT_TYPE_CALS_G4 && info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    FilterRequire(info.width <= kWidestBilevelRow, FLT_ERR_UNSUPPORTED);
    m_nDataStart = kCalsHeaderSize;
}

void CCalsWriter::PrepareWrite() {
    m_pPage = std::make_unique<CT6PageWriter>(fd, record.width, m_nRowBytes, false);
}

void CCalsWriter::WriteRow(const uint8_t* pRow) {
    m_pPage->WriteRow(pRow);
    // m_nRowsWritten does not count this row yet. The end block follows the last expected row
    // here; a page that ends early gets it from Finish.
    if (m_nRowsWritten + 1 == record.height) {
        m_pPage->End();
    }
}

void CCalsWriter::Finish() {
    m_pPage->End();
    // Takes the rows written, not the height announced.
    const CalsHeaderBytes header = MakeCalsHeader(record, m_nRowsWritten);
    FilterRequire(WriteAllAt(fd, header.data(), header.size(), 0), FLT_ERR_FORMAT);
}
