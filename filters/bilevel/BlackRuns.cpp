#include "filters/bilevel/BlackRuns.h"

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
