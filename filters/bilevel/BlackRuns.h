#pragma once
// Packed 1-bit rows (black as 1, leftmost pixel in the most significant bit) as runs of black pixels,
// for the formats that store rows as run lists.

#include <cstdint>
#include <cstring>
#include <vector>

// Pixels nStart <= x < nEnd, counted from the left.
struct BlackRun {
    uint32_t nStart;
    uint32_t nEnd;
};

// The black runs among the first nWidth pixels, from the left; bits past the width are not looked at.
void FindBlackRuns(const uint8_t* pRow, uint32_t nWidth, std::vector<BlackRun>& runs);
// Sets pixels nStart <= x < nEnd of the row; the caller keeps them within the row. Inline: the run
// decoders call it for every run.
inline void SetBlackPixels(uint8_t* pRow, uint32_t nStart, uint32_t nEnd) {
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
