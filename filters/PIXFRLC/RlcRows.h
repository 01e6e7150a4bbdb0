#pragma once
// Rows of the CAD overlay run-length files: a big-endian run count, then (start, end) pairs of black
// runs whose positions count from the right end of the row (position 0 is the rightmost pixel).

#include "filters/bilevel/BlackRuns.h"
#include "filters/bilevel/WordReader.h"

#include <cstdint>
#include <vector>

class CRlcRowDecoder {
public:
    CRlcRowDecoder(int fd, uint32_t nWidth);
    // Decodes the next row; raises 101 when the data ends and 106 for a run outside the row or empty.
    void DecodeRow(uint8_t* pRow);

private:
    uint16_t Next();

    CWordReader m_words;
    uint32_t m_nWidth;
};

// The file bytes of a row of nWidth pixels, the runs from the right end leftwards.
void EncodeRlcRow(const uint8_t* pRow, uint32_t nWidth, std::vector<BlackRun>& runs,
                  std::vector<uint8_t>& bytes);
