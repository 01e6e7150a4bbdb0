#pragma once

#include <cstdint>

// The brush that fills figures, as a value. The default is the white brush a fresh context holds.
struct CBrush {
    enum class Style { solid, null };

    Style m_style = Style::solid;
    uint32_t m_crColor = 0xFFFFFF; // 0x00BBGGRR

    bool operator==(const CBrush&) const = default;

    static CBrush Solid(uint32_t crColor) { return {Style::solid, crColor}; }
    static CBrush Null() { return {Style::null, 0}; }
};
