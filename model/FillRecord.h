#pragma once
// The fill of closed objects as new objects take it, the tool bars show it and the Fill Settings
// sheet edits it; the fields and their order are those of a drawing object's fill attributes.

#include <cstdint>

struct CFillRecord {
    int32_t m_nFillType = 0;      // 0 transparent, 1 solid, 2 gradient
    uint32_t m_crFill = 0xFFFFFF; // colour of a solid fill
    int32_t m_nFillOption = 0;    // gradient kind, kept as it is by the dialogs
    uint32_t m_crStart = 0;       // first gradient colour
    uint32_t m_crEnd = 0xFFFFFF;  // second gradient colour
    int32_t m_nHorizontal = 50;   // gradient centre across, percent
    int32_t m_nVertical = 50;     // gradient centre up and down, percent
    double m_dRotation = 0.0;     // gradient angle, degrees

    friend bool operator==(const CFillRecord&, const CFillRecord&) = default;
};
