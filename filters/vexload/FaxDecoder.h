#pragma once
// The row rules of the CCITT codings in TIFF strips: modified Huffman, T.4 one- and
// two-dimensional, and T.6. Black runs set bits (leftmost pixel 0x80); the reference row of the
// two-dimensional codings carries over from strip to strip.

#include <cstddef>
#include <cstdint>
#include <vector>

class CFaxDecoder {
public:
    enum class Coding { modifiedHuffman, t4OneDimensional, t4TwoDimensional, t6 };
    // The decoder's results, as the TIFF decoder's own codes.
    enum Result { ok = 0, eolInModifiedHuffman = 4, badData = 5 };

    CFaxDecoder(Coding coding, uint32_t nWidth) : m_coding(coding), m_nWidth(nWidth) {}

    // Decodes the strip's rows into packed rows of nRowBytes each.
    int DecodeStrip(const std::vector<uint8_t>& data, std::vector<uint8_t>& rows, size_t nRowBytes);

private:
    int Bit();
    // The run lengths and codes of the tables, or one of these.
    static constexpr int kEnd = -3;
    static constexpr int kInvalid = -4;
    int ReadCode(bool bBlack);
    int ReadRun(bool bBlack);
    bool AtEndOfLine();
    int ReadMode();
    int DecodeOneDimensional(uint8_t* pRow, bool bSkipLeadingEol);
    int DecodeTwoDimensional(uint8_t* pRow);
    void Paint(uint8_t* pRow, uint32_t nFrom, uint32_t nTo) const;

    Coding m_coding;
    uint32_t m_nWidth;
    const std::vector<uint8_t>* m_pData = nullptr;
    size_t m_nBit = 0;
    bool m_bFirstRow = true;
    // The changing elements of the row above and of the row being decoded.
    std::vector<uint32_t> m_reference, m_current;
};
