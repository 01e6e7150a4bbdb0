#pragma once
// Codes packed 1-bit rows (black as 1) as CCITT modified Huffman (each row padded to a byte), T.4
// one-dimensional (an EOL before each row, optionally placed to end on a byte boundary) or T.6 (against
// the row above). The page ends with six EOLs (T.4) or the end-of-facsimile block (T.6).

#include "filters/bilevel/CcittDecoder.h"

#include <cstdint>
#include <vector>

class CCcittEncoder {
public:
    CCcittEncoder(CcittCoding coding, uint32_t nWidth, bool bFillBits = false);

    // Appends the whole bytes coded so far; a partial last byte waits for the next row or the end.
    void EncodeRow(const uint8_t* pRow, std::vector<uint8_t>& bytes);
    // Takes back the last row, when its bytes could not be written: the bits and the row above are as
    // before it.
    void UndoRow();
    // The page's end code and the last byte, padded with zero bits.
    void Finish(std::vector<uint8_t>& bytes);

private:
    void Put(uint32_t nCode, unsigned nLength, std::vector<uint8_t>& bytes);
    void PutRun(uint32_t nRun, bool bBlack, std::vector<uint8_t>& bytes);
    void PutEndOfLine(std::vector<uint8_t>& bytes);
    void EncodeTwoDimensional(std::vector<uint8_t>& bytes);

    CcittCoding m_coding;
    uint32_t m_nWidth;
    bool m_bFillBits;
    uint32_t m_nBits = 0; // right-aligned, fewer than 8
    unsigned m_nCount = 0;
    std::vector<uint32_t> m_current;
    std::vector<uint32_t> m_reference;
    // The state before the last row.
    uint32_t m_nSavedBits = 0;
    unsigned m_nSavedCount = 0;
    std::vector<uint32_t> m_savedReference;
};
