/*
 * Parses the header into m_frame, which PrepareRead then hands to the decoder that ReadRow draws
 * on.
 */
#include "filters/PIXFJPG/JpegReader.h"

#include "filters/jpeg/JpegMarkerParser.h"

void CJpegReader::ParseHeader(FilterFileInfo& info) {
    ParseJpegHeader(fd, m_frame, info);
}

void CJpegReader::PrepareRead() {
    m_pDecoder = std::make_unique<CJpegDecoder>(fd, m_frame);
}

void CJpegReader::ReadRow(uint8_t* pRow) {
    m_pDecoder->ReadRow(pRow);
}
