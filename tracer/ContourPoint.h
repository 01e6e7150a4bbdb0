#pragma once

#include <cstdint>

// One pixel of a traced boundary; (-1, -1) ends a loop.
struct CContourPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const CContourPoint&) const = default;
    bool IsTerminator() const { return x == -1 && y == -1; }
    static constexpr CContourPoint Terminator() { return {-1, -1}; }
};
