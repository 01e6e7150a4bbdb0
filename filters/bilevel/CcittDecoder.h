#pragma once
// Decodes CCITT rows into packed 1-bit rows with black as 1: modified Huffman (each row on a byte
// boundary), T.4 one-dimensional (rows after an EOL; six EOLs end the page) and T.6 (two-dimensional
// against the row above; EOFB ends the page). Rows after the end of the page are white.

#include "filters/bilevel/CodedBytes.h"

#include <cstdint>
#include <vector>

enum class CcittCoding { modifiedHuffman, t4, t6 };

// What the decoder assumes past the end of its data: TIFF strips may stop right after their last
// code, so two zero bytes are made up once; other files must carry every bit they are read for.
enum class CcittDataEnd { twoZeroBytes, exact };

class CCcittDecoder {
public:
    CCcittDecoder(CcittCoding coding, uint32_t nWidth);

    // A new strip or page: a white reference row, no bits held, the end of the data forgotten.
    void Start(ICodedBytes& source, CcittDataEnd end = CcittDataEnd::twoZeroBytes);
    // Raises 106 for codes that are not in the tables or runs that do not add up to the width, 101 when
    // the data ends inside a row (after two zero bytes made up once, when the data end allows it).
    void DecodeRow(uint8_t* pRow);

private:
    uint32_t Peek(unsigned nBits);
    void Refill(unsigned nBits);
    void Skip(unsigned nBits) { m_nCount -= nBits; }
    uint32_t DecodeRun(bool bBlack);
    bool AtEndOfLine();
    void DecodeOneDimensional();
    void DecodeTwoDimensional();
    void StoreRow(uint8_t* pRow) const;

    CcittCoding m_coding;
    uint32_t m_nWidth;
    ICodedBytes* m_pSource = nullptr;
    uint64_t m_nBits = 0; // right-aligned
    unsigned m_nCount = 0;
    bool m_bPadded = false; // also set from the start when no bytes may be made up
    bool m_bEnded = false;
    std::vector<uint32_t> m_current;   // changing elements of the row being decoded
    std::vector<uint32_t> m_reference; // of the row above, then two sentinels at the width
};
