/*
 * Turns packed one-bit rows into 16-bit run words and back. The decoder pulls words from the file
 * one at a time and checks each row as it goes, so rows must be decoded in file order. The encoder
 * collects a row's words in a buffer that it reuses, so the returned bytes hold only until the
 * next EncodeRow.
 */
#include "filters/PIXFIGR/IgrRunCoder.h"

#include "filters/FilterFileInfo.h"
#include "filters/frame/FilterError.h"
#include "filters/frame/LittleEndian.h"

#include <cstring>

namespace {

constexpr size_t kReadBufferSize = 65536;
constexpr uint16_t kLineMark = 0x5900;
constexpr size_t kLineHeaderWords = 4;

} // namespace

CIgrRunDecoder::CIgrRunDecoder(int fd, uint32_t nWidth, bool bLineHeaders)
    : m_words(fd, kReadBufferSize, false), m_nWidth(nWidth), m_bLineHeaders(bLineHeaders) {}

uint16_t CIgrRunDecoder::Next() {
    uint16_t nWord = 0;
    FilterRequire(m_words.Take(nWord), FLT_ERR_READ);
    return nWord;
}

// Sets the row's black runs; gives how many run words it took.
uint32_t CIgrRunDecoder::DecodeRuns(uint8_t* pRow) {
    uint32_t nWords = 0;
    uint64_t nSum = 0;
    for (;;) {
        nSum += Next();
        ++nWords;
        // A white run may reach past the width, since it sets no bits; it simply ends the row.
        if (nSum >= m_nWidth) {
            return nWords;
        }
        const uint16_t nBlack = Next();
        ++nWords;
        // A black run past the width would set bits outside the row.
        FilterRequire(nBlack != 0 && nSum + nBlack <= m_nWidth, FLT_ERR_CORRUPT);
        SetBlackPixels(pRow, static_cast<uint32_t>(nSum), static_cast<uint32_t>(nSum + nBlack));
        nSum += nBlack;
        if (nSum == m_nWidth) {
            // The closing word must be consumed here, or it would be taken for the start of the
            // next row.
            FilterRequire(Next() == 0, FLT_ERR_CORRUPT);
            return nWords + 1;
        }
    }
}

void CIgrRunDecoder::DecodeRow(uint8_t* pRow, uint32_t nRow) {
    // DecodeRuns only sets black bits, so white pixels and pad bits depend on this clearing.
    std::memset(pRow, 0, (m_nWidth + 7) / 8);
    if (!m_bLineHeaders) {
        DecodeRuns(pRow);
        return;
    }
    FilterRequire(Next() == kLineMark, FLT_ERR_CORRUPT);
    const uint16_t nCount = Next();
    // The low word gets a statement of its own because the operands of | have no fixed order of
    // evaluation.
    const uint16_t nLow = Next();
    const uint32_t nNumber = nLow | uint32_t{Next()} << 16;
    FilterRequire(nNumber == nRow, FLT_ERR_CORRUPT);
    // The count includes the two words of the row number: an all-black row of width 10 has the
    // runs 0, 10, 0 and a count of 5.
    FilterRequire(nCount == DecodeRuns(pRow) + 2, FLT_ERR_CORRUPT);
}

void CIgrRunEncoder::Put(uint64_t nWord) {
    // The 64-bit parameter lets an oversized run arrive whole; cut to 16 bits, 70000 would pass as
    // 4464.
    FilterRequire(nWord <= UINT16_MAX, FLT_ERR_IGR_RUN_LIST);
    m_bytes.insert(m_bytes.end(), {static_cast<uint8_t>(nWord), static_cast<uint8_t>(nWord >> 8)});
}

const std::vector<uint8_t>& CIgrRunEncoder::EncodeRow(const uint8_t* pRow, uint32_t nRow) {
    FindBlackRuns(pRow, m_nWidth, m_runs);
    m_bytes.clear();
    if (m_bLineHeaders) {
        // Room for the line header, which is filled in last because the word count is known only
        // then.
        m_bytes.resize(2 * kLineHeaderWords);
    }
    uint32_t x = 0;
    for (const BlackRun& run : m_runs) {
        Put(run.nStart - x);
        Put(run.nEnd - run.nStart);
        x = run.nEnd;
    }
    if (x < m_nWidth || m_runs.empty()) {
        Put(m_nWidth - x); // the last white run, or the whole row
    } else {
        Put(0); // a row that ends black is closed by an empty white run
    }
    if (m_bLineHeaders) {
        const uint64_t nCount = (m_bytes.size() - 2 * kLineHeaderWords) / 2 + 2;
        FilterRequire(nCount <= UINT16_MAX, FLT_ERR_IGR_RUN_LIST);
        StoreU16(m_bytes.data(), kLineMark);
        StoreU16(m_bytes.data() + 2, static_cast<uint16_t>(nCount));
        StoreU32(m_bytes.data() + 4, nRow);
    }
    return m_bytes;
}
