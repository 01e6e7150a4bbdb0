/*
 * Delivers rows over one of three paths chosen by the type code: stored words, Group 4 or run
 * lengths. ParseHeader has to come first, as it finds where the data starts; PrepareRead then
 * seeks there and sets up the decoder or buffer, and ReadRow tells the path from the pointer that
 * is set.
 */
#include "filters/PIXFIGR/IgrReader.h"

#include "filters/PIXFIGR/IgrHeader.h"
#include "filters/PIXFIGR/IgrWords.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/FilterIo.h"
#include "filters/frame/OneBitRows.h"

#include <cstring>
#include <unistd.h>

void CIgrReader::ParseHeader(FilterFileInfo& info) {
    uint8_t block[kIgrBlockSize];
    FilterRequire(ReadExactly(fd, block, sizeof block), FLT_ERR_READ);
    ParseIgrHeader(block, info);
    m_nDataStart = kIgrBlockSize;
    if (HasSecondIgrBlock(block)) {
        // The second block's content is not used, but it must be there in full.
        uint8_t second[kIgrBlockSize];
        FilterRequire(ReadExactly(fd, second, sizeof second), FLT_ERR_READ);
        m_nDataStart += kIgrBlockSize;
    }
}

void CIgrReader::PrepareRead() {
    FilterRequire(lseek(fd, static_cast<off_t>(m_nDataStart), SEEK_SET) >= 0, FLT_ERR_READ);
    switch (record.typeCode - FLT_TYPE_IGR_FIRST) {
    case 0:
        m_words.resize(IgrWordRowBytes(record.width));
        break;
    case 1:
        m_pGroup4 = std::make_unique<CT6PageReader>(fd, record.width, true);
        break;
    default:
        m_pRuns = std::make_unique<CIgrRunDecoder>(fd, record.width, record.typeCode == FLT_TYPE_IGR_LAST);
        break;
    }
}

void CIgrReader::ReadRow(uint8_t* pRow) {
    if (m_pGroup4) {
        m_pGroup4->ReadRow(pRow);
    } else if (m_pRuns) {
        m_pRuns->DecodeRow(pRow, m_nRowsRead + 1);
    } else {
        FilterRequire(ReadExactly(fd, m_words.data(), m_words.size()), FLT_ERR_READ);
        // The swap must precede the copy: at width 20 the stored bytes 34 12 00 56 become 12 34 56
        // 00, and the row takes the first three.
        SwapBytePairs(m_words);
        std::memcpy(pRow, m_words.data(), m_nRowBytes);
        FinishOneBitRow(pRow, m_nRowBytes, record.width, false);
    }
}
