#pragma once
// Rows as alternating 16-bit white and black runs, starting white; a row that ends black is closed by
// a white run of 0. With line headers each row is preceded by a mark, its word count and its number.

#include "filters/bilevel/BlackRuns.h"
#include "filters/bilevel/WordReader.h"

#include <cstdint>
#include <vector>

class CIgrRunDecoder {
public:
    CIgrRunDecoder(int fd, uint32_t nWidth, bool bLineHeaders);
    // Decodes the row numbered nRow (from 1) into the cleared row; raises 101 when the data ends and
    // 106 for a malformed row.
    void DecodeRow(uint8_t* pRow, uint32_t nRow);

private:
    uint16_t Next();
    uint32_t DecodeRuns(uint8_t* pRow);

    CWordReader m_words;
    uint32_t m_nWidth;
    bool m_bLineHeaders;
};

class CIgrRunEncoder {
public:
    CIgrRunEncoder(uint32_t nWidth, bool bLineHeaders) : m_nWidth(nWidth), m_bLineHeaders(bLineHeaders) {}
    // The file bytes of the row numbered nRow (from 1); raises 107 when a run or the row's word count
    // does not fit 16 bits.
    const std::vector<uint8_t>& EncodeRow(const uint8_t* pRow, uint32_t nRow);

private:
    void Put(uint64_t nWord);

    uint32_t m_nWidth;
    bool m_bLineHeaders;
    std::vector<BlackRun> m_runs;
    std::vector<uint8_t> m_bytes;
};
