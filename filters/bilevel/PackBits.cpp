/*
 * Codes a row in one pass that looks for repeated bytes. Bytes from nLiteralStart up to i are
 * waiting uncoded, and are written as literals before a replicate run or at the row's end.
 */
#include "filters/bilevel/PackBits.h"

#include <algorithm>

namespace {

// Writes nothing for zero bytes; 300 bytes become pieces of 128, 128 and 44.
void Literal(const uint8_t* pBytes, size_t nBytes, std::vector<uint8_t>& coded) {
    while (nBytes > 0) {
        const size_t nPiece = std::min<size_t>(nBytes, 128);
        coded.push_back(static_cast<uint8_t>(nPiece - 1));
        coded.insert(coded.end(), pBytes, pBytes + nPiece);
        pBytes += nPiece;
        nBytes -= nPiece;
    }
}

} // namespace

void EncodePackBitsRow(const uint8_t* pRow, size_t nRowBytes, std::vector<uint8_t>& coded) {
    coded.clear();
    if (nRowBytes < 3) {
        Literal(pRow, nRowBytes, coded);
        return;
    }
    size_t nLiteralStart = 0;
    size_t i = 0;
    while (i < nRowBytes) {
        size_t nRun = 1;
        while (i + nRun < nRowBytes && pRow[i + nRun] == pRow[i]) {
            ++nRun;
        }
        const bool bLiteralPending = i > nLiteralStart;
        // A pair amid literals stays literal, as a run of its own would save nothing.
        if (i + 2 >= nRowBytes || nRun < 2 || (nRun == 2 && bLiteralPending)) {
            ++i;
            continue;
        }
        Literal(pRow + nLiteralStart, i - nLiteralStart, coded);
        size_t nLeft = nRun;
        // 130 equal bytes give a run of 128 and one of 2; with 129, the last byte is left over.
        for (; nLeft >= 128; nLeft -= 128) {
            coded.insert(coded.end(), {static_cast<uint8_t>(-127), pRow[i]});
        }
        if (nLeft >= 2) {
            coded.insert(coded.end(), {static_cast<uint8_t>(1 - static_cast<int>(nLeft)), pRow[i]});
            nLeft = 0;
        }
        i += nRun;
        nLiteralStart = i - nLeft; // a lone remainder opens the next literal run
    }
    Literal(pRow + nLiteralStart, nRowBytes - nLiteralStart, coded);
}
