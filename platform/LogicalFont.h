#pragma once

#include <cstdint>
#include <string>

// The description of a font as the drawing objects ask for it, with the Windows size rules:
// a positive height is the cell height (ascent + descent), a negative one the em height; a
// non-zero width is the average character width that the font is stretched or squeezed to.
struct CLogicalFont {
    int32_t m_nHeight = 0;
    int32_t m_nWidth = 0;
    int32_t m_nWeight = 400; // 400 regular, 700 bold
    bool m_bItalic = false;
    int32_t m_nCharSet = 0;
    std::string m_strFaceName; // bytes in the code page of the character set
};
