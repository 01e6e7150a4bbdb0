#pragma once
// The page as the views show it: its outline and a drop shadow right of and below it, both in
// one colour, on the window's background.

#include "platform/DeviceRect.h"

#include <cstdint>

class CDeviceContext;

inline constexpr int kPageShadowPixels = 3;
inline constexpr uint32_t kPageFrameColor = 0x606060;

void DrawPageFrame(CDeviceContext& dc, const CDeviceRect& rcPage, uint32_t crColor, int nShadow);
