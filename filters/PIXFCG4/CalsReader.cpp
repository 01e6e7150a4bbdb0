/*
 * Checks and parses the header, then seeks to the T.6 data behind it and hands out its rows one by
 * one; ParseHeader must come first because it sets the offset that PrepareRead seeks to.
 */
#include "filters/PIXFCG4/CalsReader.h"

#include "filters/PIXFCG4/CalsHeader.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"

#include <unistd.h>

void CCalsReader::ParseHeader(FilterFileInfo& info) {
    CalsHeaderBytes header;
    FilterRequire(ReadExactly(fd, header.data(), header.size()), FLT_ERR_READ);
    ParseCalsHeader(header, info);
    m_nDataStart = kCalsHeaderSize;
}

void CCalsReader::PrepareRead() {
    FilterRequire(lseek(fd, static_cast<off_t>(m_nDataStart), SEEK_SET) >= 0, FLT_ERR_READ);
    m_pPage = std::make_unique<CT6PageReader>(fd, record.width, false);
}

void CCalsReader::ReadRow(uint8_t* pRow) {
    m_pPage->ReadRow(pRow);
}
