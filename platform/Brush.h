#pragma once

#include <cstdint>

// The brush that fills figures, as a value. The default is the white brush a fresh context holds.
// The hatch draws crossing diagonal lines in the brush's colour, a few pixels apart, and leaves the
// pixels between them as they were.
struct CBrush {
    enum class Style { solid, null, diagCross };

    Style m_style = Style::solid;
    uint32_t m_crColor = 0xFFFFFF; // 0x00BBGGRR

    bool operator==(const CBrush&) const = default;

    static CBrush Solid(uint32_t crColor) { return {Style::solid, crColor}; }
    static CBrush Null() { return {Style::null, 0}; }
    static CBrush DiagCross(uint32_t crColor) { return {Style::diagCross, crColor}; }
};
