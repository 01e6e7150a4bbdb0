#pragma once

#include <cstdint>
#include <vector>

// The pen that outlines figures, as a value. A width of 0 or 1 is a one-pixel line whatever the
// world transform. Wider pens are solid, with round ends and joins, whatever their style, unless
// the pen is geometric: then its style, ends, joins and miter limit hold. Dashes and the gaps
// between them take the background colour in the opaque background mode.
struct CPen {
    enum class Style {
        solid,
        dash,
        dot,
        dashDot,
        dashDotDot,
        null,
        alternate, // every other pixel
        user       // m_dashes
    };
    enum class Cap { round, square, flat };
    enum class Join { round, bevel, miter };

    Style m_style = Style::solid;
    int32_t m_nWidth = 0;   // device units
    uint32_t m_crColor = 0; // 0x00BBGGRR
    bool m_bGeometric = false;
    Cap m_cap = Cap::round;
    Join m_join = Join::round;
    // The user style: lengths of the first dash, the gap after it, the next dash and so on, in
    // device units.
    std::vector<int32_t> m_dashes = {};
    // The longest miter, as a multiple of the width, before a miter join is beveled.
    float m_fMiterLimit = 10.0f;

    bool operator==(const CPen&) const = default;

    static CPen Solid(int32_t nWidth, uint32_t crColor) { return {Style::solid, nWidth, crColor}; }
    static CPen Null() { return {Style::null, 0, 0}; }
};
