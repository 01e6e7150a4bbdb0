#pragma once
// The colour chooser the dialogs open on a colour and the caller's sixteen custom colours.

#include <QWidget>
#include <array>
#include <cstdint>

using CCustomColors = std::array<uint32_t, 16>; // 0x00BBGGRR

inline constexpr CCustomColors kWhiteCustomColors = [] {
    CCustomColors colors{};
    colors.fill(0xFFFFFF);
    return colors;
}();

// True after OK, with the chosen colour and the custom colours as the user left them.
bool ChooseColor(QWidget* pParent, uint32_t& crColor, CCustomColors& customColors);
