/*
 * Takes the dimensions from the size header, then decodes rows in file order, since where a row
 * ends is known only once its runs have been read.
 */
#include "filters/PIXFRLC/RlcReader.h"

#include "filters/PIXFRLC/RlcHeader.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <unistd.h>

void CRlcReader::ParseHeader(FilterFileInfo& info) {
    uint8_t header[kRlcHeaderSize];
    FilterRequire(ReadExactly(fd, header, sizeof header), FLT_ERR_READ);
    info.height = static_cast<uint32_t>(header[0] << 8 | header[1]);
    info.width = static_cast<uint32_t>(header[2] << 8 | header[3]);
    FilterRequire(info.width != 0 && info.height != 0, FLT_ERR_FORMAT);
    info.typeCode = FLT_TYPE_RLC;
    info.pageCount = 1;
    m_nDataStart = kRlcHeaderSize;
}

void CRlcReader::PrepareRead() {
    // The decoder reads on from wherever fd stands, so the seek past the four header bytes has to
    // come first.
    FilterRequire(lseek(fd, static_cast<off_t>(m_nDataStart), SEEK_SET) >= 0, FLT_ERR_READ);
    m_pRows = std::make_unique<CRlcRowDecoder>(fd, record.width);
}

void CRlcReader::ReadRow(uint8_t* pRow) {
    m_pRows->DecodeRow(pRow);
}
