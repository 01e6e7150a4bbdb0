#pragma once
// "Page 1", "Page 2", ... in the middle of each tile of a preview that has more than one.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <span>

class CDeviceContext;

inline constexpr uint32_t kTileNumberColor = 0xC0C0C0;

// Tiles that do not meet the visible area get no number. The context's state is kept.
void DrawTileNumbers(CDeviceContext& dc, std::span<const CDeviceRect> tiles, const CDeviceRect& rcVisible);
