#pragma once

#include "platform/SharedPattern.h"

#include <cstdint>

// The brush that fills figures, as a value. The default is the white brush a fresh context holds.
// A hatch draws lines in the brush's colour, eight device pixels apart from the brush origin; in the
// transparent background mode it leaves the pixels between them as they were, in the opaque mode it
// fills them with the background colour. A pattern brush tiles its pattern from the brush origin.
struct CBrush {
    // The hatches keep the order of their style numbers in a picture, from horizontal to diagCross.
    enum class Style {
        solid,
        null,
        horizontal, // ----
        vertical,   // ||||
        fDiagonal,  // \\\\ down to the right
        bDiagonal,  // //// up to the right
        cross,      // ++++
        diagCross,  // xxxx
        pattern,    // the pattern in its own colours
        twoTone     // the pattern in the text and background colours
    };

    Style m_style = Style::solid;
    uint32_t m_crColor = 0xFFFFFF; // 0x00BBGGRR; solid and hatched brushes
    CSharedPattern m_pattern = {}; // pattern brushes

    bool operator==(const CBrush&) const = default;

    bool IsHatched() const { return m_style >= Style::horizontal && m_style <= Style::diagCross; }
    bool IsPattern() const { return m_style == Style::pattern || m_style == Style::twoTone; }

    static CBrush Solid(uint32_t crColor) { return {Style::solid, crColor, {}}; }
    static CBrush Null() { return {Style::null, 0, {}}; }
    static CBrush DiagCross(uint32_t crColor) { return {Style::diagCross, crColor, {}}; }
    // A hatch by its number in a picture (0 horizontal ... 5 diagonal cross); nothing for others.
    static std::optional<CBrush> Hatch(uint32_t nHatch, uint32_t crColor) {
        if (nHatch > 5)
            return std::nullopt;
        return CBrush{Style(int(Style::horizontal) + int(nHatch)), crColor, {}};
    }
    static CBrush Pattern(CBrushPattern pattern) {
        return {Style::pattern, 0, CSharedPattern(std::move(pattern))};
    }
    static CBrush TwoTone(CBrushPattern pattern) {
        return {Style::twoTone, 0, CSharedPattern(std::move(pattern))};
    }
};
