/*
 * Writes rows as they arrive and the header last, because its row count comes from the rows really
 * written, not from the declared height.
 */
#include "filters/PIXFRLC/RlcWriter.h"

#include "filters/PIXFRLC/RlcHeader.h"
#include "filters/PIXFRLC/RlcRows.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

void CRlcWriter::CheckWrite(const FilterFileInfo& info) {
    FilterRequire(info.typeCode == FLT_TYPE_RLC && info.width != 0 && info.height != 0, FLT_ERR_PARAM);
    // Both numbers must fit the header's 16-bit fields; 65536 would be stored as 0.
    FilterRequire(info.width <= kRlcLargestSize && info.height <= kRlcLargestSize, FLT_ERR_RLC_SIZE);
    // Rows start behind the four bytes that Finish fills at offset 0.
    m_nDataStart = kRlcHeaderSize;
}

void CRlcWriter::WriteRow(const uint8_t* pRow) {
    EncodeRlcRow(pRow, record.width, m_runs, m_bytes);
    FilterRequire(WriteAll(fd, m_bytes.data(), m_bytes.size()), FLT_ERR_WRITE);
}

void CRlcWriter::Finish() {
    const auto header = MakeRlcHeader(m_nRowsWritten, record.width);
    FilterRequire(WriteAllAt(fd, header.data(), header.size(), 0), FLT_ERR_FORMAT);
}
