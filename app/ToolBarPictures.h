#pragma once
// The tool bars' pictures, drawn by the program: a 23 x 23 button image for each command and the
// Zevo bar's 99 x 23 picture on the see-through grey.

#include <QIcon>
#include <QImage>
#include <cstdint>

inline constexpr int kToolButtonSize = 23;
inline constexpr uint32_t kPlotterPictureGrey = 0xC0C0C0;

QIcon ToolButtonIcon(uint32_t nID);
QImage PlotterBarPicture();
