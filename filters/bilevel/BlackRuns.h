#pragma once
// Packed 1-bit rows (black as 1, leftmost pixel in the most significant bit) as runs of black pixels,
// for the formats that store rows as run lists.

#include <cstdint>
#include <vector>

// Pixels nStart <= x < nEnd, counted from the left.
struct BlackRun {
    uint32_t nStart;
    uint32_t nEnd;
};

// The black runs among the first nWidth pixels, from the left; bits past the width are not looked at.
void FindBlackRuns(const uint8_t* pRow, uint32_t nWidth, std::vector<BlackRun>& runs);
// Sets pixels nStart <= x < nEnd of the row; the caller keeps them within the row.
void SetBlackPixels(uint8_t* pRow, uint32_t nStart, uint32_t nEnd);
