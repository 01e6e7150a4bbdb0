#pragma once
// The page as the views show it: a white sheet with a black outline and a drop shadow below and
// to the right of it.

#include "platform/DeviceRect.h"

class CDeviceContext;

inline constexpr int kPageShadowPixels = 3;
inline constexpr uint32_t kPageShadowColor = 0x808080;

void DrawPageFrame(CDeviceContext& dc, const CDeviceRect& rcPage);
