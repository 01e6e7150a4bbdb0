#pragma once

#include <cstdint>
#include <string>

// The font a device context writes texts with: interface texts (messages on printed sheets,
// labels) and the texts of played pictures, as opposed to the drawing objects' texts, which are
// outlines. The face name is UTF-8.
struct CDcFont {
    // The low bits of m_nPitchAndFamily: the pitch.
    static constexpr uint8_t pitchDefault = 0, pitchFixed = 1, pitchVariable = 2, pitchMask = 3;
    // Its high bits: the kind of face that stands in when the named one is missing.
    static constexpr uint8_t familyDontCare = 0x00, familyRoman = 0x10, familySwiss = 0x20,
                             familyModern = 0x30, familyScript = 0x40, familyDecorative = 0x50,
                             familyMask = 0xF0;
    static constexpr uint8_t kDefaultCharSet = 1;

    int32_t m_nHeight = 0;     // logical units: positive the cell height, negative the em height,
                               // 0 the surface's default size
    int32_t m_nEscapement = 0; // tenths of a degree, counter-clockwise on the screen
    int32_t m_nWeight = 400;   // 400 regular, 700 bold
    std::string m_strFaceName; // empty: the surface's default face
    int32_t m_nWidth = 0;      // logical units: the average character width the face is stretched or
                               // squeezed to; 0 its own
    int32_t m_nCharTurn = 0;   // tenths of a degree each character turns beyond the escapement,
                               // counter-clockwise; 0 upright on the baseline
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
    uint8_t m_nCharSet = kDefaultCharSet; // the Windows character set of single-byte texts
    uint8_t m_nPitchAndFamily = 0;        // default pitch, no family

    bool operator==(const CDcFont&) const = default;
};
