#pragma once
// The Zevo bar's 99 x 23 picture on the see-through grey, drawn by the program, and the size of the
// bars' controls that stand in place of buttons.

#include <QImage>
#include <cstdint>

inline constexpr int kToolButtonSize = 23;
inline constexpr uint32_t kPlotterPictureGrey = 0xC0C0C0;

QImage PlotterBarPicture();
