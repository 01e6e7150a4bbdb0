#pragma once
// What a device context tells of the font in force, and the steps between the characters of a
// text written with advances. Logical units.

#include <cstdint>

struct CDcTextMetrics {
    int32_t nAscent = 0;  // from the cell's top to the baseline
    int32_t nDescent = 0; // from the baseline to the cell's bottom
    int32_t nHeight = 0;  // the cell: ascent + descent

    bool operator==(const CDcTextMetrics&) const = default;
};

// From one character's reference point to the next one's, in the text's own frame: along the
// baseline and up from it, before the escapement turns them.
struct CTextAdvance {
    int32_t nAlong = 0;
    int32_t nUp = 0;

    bool operator==(const CTextAdvance&) const = default;
};
