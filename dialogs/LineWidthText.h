#pragma once
// Line widths (tenths of a millimetre) as the dialogs and the Line bar show and read them.

#include <optional>
#include <string>
#include <vector>

inline constexpr int kMinLineWidth = 1;
inline constexpr int kMaxLineWidth = 500;

// One decimal in millimetres (nUnit 0), two in inches (1), with the user's decimal separator.
std::string FormatLineWidth(int nTenths, int nUnit);
// The width of a micrometre preset, formatted the same way.
std::string FormatPresetWidth(int nMicrometres, int nUnit);

// The width of a typed text, or nothing when it is no number or lies outside 1 to 500.
std::optional<int> ParseLineWidth(const std::string& strText, int nUnit);

struct CWidthChoice {
    std::string m_strText;
    int m_nMicrometres;
};

struct CWidthChoices {
    std::vector<CWidthChoice> m_items;
    int m_nSelected = -1;
};

// The width list of the unit with the current width selected: a preset of the same text, or the
// width's own entry in its place by size.
CWidthChoices BuildWidthChoices(int nTenths, int nUnit);
