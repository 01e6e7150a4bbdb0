#pragma once

#include <cstdint>
#include <string>

// The font a device context writes interface texts with (messages on printed sheets, labels), as
// opposed to the drawing objects' texts, which are outlines. The face name is UTF-8.
struct CDcFont {
    int32_t m_nHeight = 0;     // logical units: positive the cell height, negative the em height,
                               // 0 the surface's default size
    int32_t m_nEscapement = 0; // tenths of a degree, counter-clockwise on the screen
    int32_t m_nWeight = 400;   // 400 regular, 700 bold
    std::string m_strFaceName; // empty: the surface's default face

    bool operator==(const CDcFont&) const = default;
};
