#pragma once

#include <array>
#include <filesystem>

// A face as the font lookup chose it, with the synthesis that the lookup asks for when the
// family lacks the requested weight or slant.
struct CFontFile {
    std::filesystem::path m_path;
    int m_nFaceIndex = 0;
    bool m_bEmbolden = false;
    // Applied to font units before scaling: x' = xx x + xy y, y' = yx x + yy y.
    std::array<double, 4> m_transform{1.0, 0.0, 0.0, 1.0}; // xx, xy, yx, yy
};
