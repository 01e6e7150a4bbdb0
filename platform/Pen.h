#pragma once

#include <cstdint>

// The pen that outlines figures, as a value. A width of 0 or 1 is a one-pixel line whatever the
// world transform; wider pens are solid, with round ends and joins, whatever their style.
struct CPen {
    enum class Style { solid, dash, dot, dashDot, dashDotDot, null };

    Style m_style = Style::solid;
    int32_t m_nWidth = 0;   // device units
    uint32_t m_crColor = 0; // 0x00BBGGRR

    bool operator==(const CPen&) const = default;

    static CPen Solid(int32_t nWidth, uint32_t crColor) { return {Style::solid, nWidth, crColor}; }
    static CPen Null() { return {Style::null, 0, 0}; }
};
