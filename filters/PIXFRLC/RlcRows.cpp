/*
 * Translates between packed one-bit rows, leftmost pixel first, and run lists that count from the
 * right end. Decoding pulls words through one reader kept across rows; encoding only fills the
 * caller's vectors and leaves the writing to the caller.
 */
#include "filters/PIXFRLC/RlcRows.h"

#include "filters/FilterFileInfo.h"
#include "filters/frame/FilterError.h"

#include <cstring>

namespace {

constexpr size_t kReadBufferSize = 65536;

void PutBigEndian(std::vector<uint8_t>& bytes, uint32_t nValue) {
    bytes.insert(bytes.end(), {static_cast<uint8_t>(nValue >> 8), static_cast<uint8_t>(nValue)});
}

} // namespace

CRlcRowDecoder::CRlcRowDecoder(int fd, uint32_t nWidth)
    : m_words(fd, kReadBufferSize, true), m_nWidth(nWidth) {}

uint16_t CRlcRowDecoder::Next() {
    uint16_t nWord = 0;
    FilterRequire(m_words.Take(nWord), FLT_ERR_READ);
    return nWord;
}

void CRlcRowDecoder::DecodeRow(uint8_t* pRow) {
    // The file lists black runs only, so the row starts white and a count of 0 leaves it white.
    std::memset(pRow, 0, (m_nWidth + 7) / 8);
    const uint16_t nRuns = Next();
    for (uint16_t i = 0; i < nRuns; ++i) {
        const uint16_t nStart = Next();
        const uint16_t nEnd = Next();
        // A run that is empty or reaches past the left end would set bits outside the row.
        FilterRequire(nStart < nEnd && nEnd <= m_nWidth, FLT_ERR_CORRUPT);
        // Mirrors the run into columns from the left: in width 10, start 7 and end 10 blacken
        // columns 0 to 2, giving E0 00.
        SetBlackPixels(pRow, m_nWidth - nEnd, m_nWidth - nStart);
    }
}

void EncodeRlcRow(const uint8_t* pRow, uint32_t nWidth, std::vector<BlackRun>& runs,
                  std::vector<uint8_t>& bytes) {
    FindBlackRuns(pRow, nWidth, runs);
    bytes.clear();
    PutBigEndian(bytes, static_cast<uint32_t>(runs.size()));
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        PutBigEndian(bytes, nWidth - run->nEnd);
        PutBigEndian(bytes, nWidth - run->nStart);
    }
}
