/*
 * Expands Huffman code counts and symbol lists into lookup tables. ForEachCode assigns the
 * canonical codes in order, and both builders take their entries from its callback: the decode
 * table is arranged by code, the encode table by symbol.
 */
#include "filters/jpeg/JpegHuffman.h"

namespace {

// The canonical codes of T.81 Annex C, one per symbol in order; false when the counts overflow.
template <class Visit> bool ForEachCode(const std::array<uint8_t, 16>& counts, Visit&& visit) {
    // Codes of one length are consecutive, and the next length starts at double the next code: two
    // codes of length 2 are 00 and 01, so length 3 starts at 100.
    uint32_t nCode = 0;
    unsigned nSymbol = 0;
    for (unsigned nLength = 1; nLength <= 16; ++nLength) {
        for (unsigned i = 0; i < counts[nLength - 1]; ++i) {
            if (nCode >= (1u << nLength) || nSymbol >= 256) {
                return false;
            }
            visit(nSymbol++, nCode++, nLength);
        }
        nCode <<= 1;
    }
    return true;
}

} // namespace

bool BuildDecodeTable(const std::array<uint8_t, 16>& counts, const uint8_t* pSymbols,
                      JpegDecodeTable& table) {
    table = JpegDecodeTable{};
    table.maxCode.fill(-1);
    std::array<int32_t, 17> firstCode{};
    std::array<int32_t, 17> firstIndex{};
    std::array<bool, 17> seen{};
    const bool bSound = ForEachCode(counts, [&](unsigned nSymbol, uint32_t nCode, unsigned nLength) {
        table.symbols[nSymbol] = pSymbols[nSymbol];
        if (!seen[nLength]) {
            seen[nLength] = true;
            firstCode[nLength] = static_cast<int32_t>(nCode);
            firstIndex[nLength] = static_cast<int32_t>(nSymbol);
        }
        table.maxCode[nLength] = static_cast<int32_t>(nCode);
        if (nLength <= 8) {
            const unsigned nShift = 8 - nLength;
            // Every 8-bit value that begins with the code gets an entry: 101 fills the 32 from
            // 0xA0 to 0xBF.
            for (uint32_t nFill = 0; nFill < (1u << nShift); ++nFill) {
                table.lookLength[(nCode << nShift) | nFill] = static_cast<uint8_t>(nLength);
                table.lookSymbol[(nCode << nShift) | nFill] = pSymbols[nSymbol];
            }
        }
    });
    if (!bSound) {
        return false;
    }
    for (unsigned nLength = 1; nLength <= 16; ++nLength) {
        // Lets a code become its symbol index by one addition: if length 3 starts with code 4 at
        // index 2, the offset is -2 and code 5 gives index 3.
        table.valueOffset[nLength] = firstIndex[nLength] - firstCode[nLength];
    }
    table.maxCode[17] = 0x7FFFFFFF;
    table.bDefined = true;
    return true;
}

JpegEncodeTable BuildEncodeTable(const JpegHuffmanSpec& spec) {
    JpegEncodeTable table;
    ForEachCode(spec.counts, [&](unsigned nSymbol, uint32_t nCode, unsigned nLength) {
        table.code[spec.pSymbols[nSymbol]] = static_cast<uint16_t>(nCode);
        table.length[spec.pSymbols[nSymbol]] = static_cast<uint8_t>(nLength);
    });
    return table;
}
