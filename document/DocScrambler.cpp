#include "document/DocScrambler.h"

#include <array>

namespace {

using Row = std::array<uint8_t, CDocScrambler::kAreaSize>;

// Fixed for good: cards written earlier must stay readable, and the plotter that reads the cards
// holds the same table. Every row places its last byte on position 0, the byte that chooses the row.
constexpr std::array<Row, 16> kScrambleTable{{
    {1, 8, 4, 7, 2, 5, 13, 3, 14, 11, 9, 12, 15, 6, 10, 0},
    {1, 5, 12, 11, 13, 4, 7, 15, 6, 2, 10, 9, 14, 8, 3, 0},
    {3, 9, 12, 5, 7, 14, 1, 13, 11, 8, 4, 2, 10, 6, 15, 0},
    {1, 11, 15, 14, 12, 5, 3, 10, 13, 2, 9, 6, 8, 7, 4, 0},
    {11, 4, 12, 7, 5, 15, 6, 14, 10, 2, 9, 3, 1, 13, 8, 0},
    {14, 6, 9, 12, 3, 2, 11, 10, 13, 15, 5, 8, 1, 4, 7, 0},
    {5, 10, 15, 14, 6, 8, 12, 3, 1, 13, 2, 7, 11, 4, 9, 0},
    {12, 15, 14, 7, 1, 13, 2, 5, 6, 8, 10, 11, 4, 3, 9, 0},
    {9, 1, 6, 3, 5, 4, 12, 13, 14, 7, 11, 15, 8, 2, 10, 0},
    {15, 9, 7, 12, 11, 8, 2, 5, 1, 3, 14, 10, 4, 6, 13, 0},
    {11, 10, 15, 13, 12, 6, 1, 4, 3, 8, 7, 5, 2, 9, 14, 0},
    {6, 7, 1, 12, 5, 11, 14, 4, 13, 9, 3, 8, 15, 2, 10, 0},
    {5, 7, 6, 14, 9, 15, 3, 8, 11, 12, 13, 10, 4, 1, 2, 0},
    {1, 13, 15, 10, 2, 8, 5, 12, 6, 4, 3, 11, 7, 14, 9, 0},
    {2, 7, 14, 9, 12, 11, 15, 6, 13, 8, 4, 10, 1, 5, 3, 0},
    {9, 2, 1, 7, 15, 6, 8, 12, 10, 5, 14, 3, 11, 13, 4, 0},
}};

constexpr size_t kRowChooser = CDocScrambler::kAreaSize - 1; // the source byte that lands on position 0

const Row& RowOf(uint8_t nFirst) {
    return kScrambleTable[nFirst & 0x0F];
}

} // namespace

bool CDocScrambler::Scatter(std::span<uint8_t, kAreaSize> area, const uint8_t* pSource, int n) {
    if (n > static_cast<int>(kAreaSize))
        return false;
    if (n < 1)
        return true;
    // A full area overwrites position 0 with its last byte, so that byte chooses the row; otherwise
    // the row the area's first byte chooses stays readable after the scatter.
    const Row& row = RowOf(static_cast<size_t>(n) > kRowChooser ? pSource[kRowChooser] : area[0]);
    for (size_t i = 0; i < static_cast<size_t>(n); ++i)
        area[row[i]] = pSource[i];
    return true;
}

bool CDocScrambler::Gather(std::span<const uint8_t, kAreaSize> area, uint8_t* pDestination, int n) {
    if (n > static_cast<int>(kAreaSize))
        return false;
    const Row& row = RowOf(area[0]);
    for (int i = 0; i < n; ++i)
        pDestination[i] = area[row[static_cast<size_t>(i)]];
    return true;
}
