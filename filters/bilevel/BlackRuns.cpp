#include "filters/bilevel/BlackRuns.h"

#include <cstring>

namespace {

bool IsBlack(const uint8_t* pRow, uint32_t x) {
    return (pRow[x / 8] & (0x80 >> (x % 8))) != 0;
}

// The first pixel at or after x, below nWidth, that is not of the colour; whole bytes of the colour
// are passed over at once.
uint32_t EndOfColour(const uint8_t* pRow, uint32_t x, uint32_t nWidth, bool bBlack) {
    const uint8_t nSame = bBlack ? 0xFF : 0x00;
    while (x < nWidth) {
        if (x % 8 == 0 && x + 8 <= nWidth && pRow[x / 8] == nSame) {
            x += 8;
        } else if (IsBlack(pRow, x) == bBlack) {
            ++x;
        } else {
            break;
        }
    }
    return x;
}

} // namespace

void FindBlackRuns(const uint8_t* pRow, uint32_t nWidth, std::vector<BlackRun>& runs) {
    runs.clear();
    uint32_t x = EndOfColour(pRow, 0, nWidth, false);
    while (x < nWidth) {
        const uint32_t nEnd = EndOfColour(pRow, x, nWidth, true);
        runs.push_back(BlackRun{x, nEnd});
        x = EndOfColour(pRow, nEnd, nWidth, false);
    }
}

void SetBlackPixels(uint8_t* pRow, uint32_t nStart, uint32_t nEnd) {
    if (nStart >= nEnd) {
        return;
    }
    const uint32_t nFirstByte = nStart / 8;
    const uint32_t nLastByte = (nEnd - 1) / 8;
    const auto nHead = static_cast<uint8_t>(0xFF >> (nStart % 8));
    const auto nTail = static_cast<uint8_t>(0xFF << (7 - (nEnd - 1) % 8));
    if (nFirstByte == nLastByte) {
        pRow[nFirstByte] |= nHead & nTail;
        return;
    }
    pRow[nFirstByte] |= nHead;
    std::memset(pRow + nFirstByte + 1, 0xFF, nLastByte - nFirstByte - 1);
    pRow[nLastByte] |= nTail;
}
