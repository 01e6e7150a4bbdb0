#pragma once
// The size of one of the four rectangular brushes, in image pixels.

#include <array>
#include <cstdint>

namespace mark {

struct CBrushSize {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    bool operator==(const CBrushSize&) const = default;
};

using CBrushSizes = std::array<CBrushSize, 4>;

} // namespace mark
