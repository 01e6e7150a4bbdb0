#pragma once
// The page's grid drawn on a device context in pixels, anchored at the page's lower-left corner.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <vector>

class CDeviceContext;
class CGridSetting;

// Below this many pixels from one grid position to the next the grid would be a grey wash.
inline constexpr double kMinGridStepPixels = 2.0;
// Dots are black whatever colour the lines take.
inline constexpr uint32_t kGridDotColor = 0x000000;

// The positions origin - floor(k × step) and origin + floor(k × step), k = 0, 1, ..., that lie in
// [nLow, nHigh), ascending; none for a step below one pixel. Each comes from its own index, so
// rounding does not accumulate.
std::vector<int32_t> GridPositions(int32_t nOrigin, double dStep, int32_t nLow, int32_t nHigh);

// The grid of the page over the covered rectangle, both in the context's pixels, at dScale pixels per
// millimetre: lines in crLine or dots, as the record says; nothing when the grid is hidden, of an unknown
// type or finer than kMinGridStepPixels. The context's pen is kept.
void DrawGrid(CDeviceContext* pDC, const CGridSetting& grid, const CDeviceRect& rcPage,
              const CDeviceRect& rcCover, uint32_t crLine, double dScale);
