#pragma once
// The preview's sheet: its rectangles, its paper and the outlines of its tiles as page objects.

#include "common/RectD.h"
#include "platform/DeviceRect.h"

#include <cstdint>
#include <span>

class CDeviceContext;
class CDrawPage;

// (0, 0, cx, cy), normalised.
CDeviceRect MakeSizeRect(int32_t cx, int32_t cy);
// (0, 0, ceil(width x scale), ceil(height x scale)); a quarter turn exchanges width and height.
CDeviceRect GetScaledPageRect(double dWidth, double dHeight, double dScale, int nRotation);
// The rectangle (0, 0, width, height) cut to the clip, moved by (ox, oy) and filled with the colour.
void PaintPaper(CDeviceContext& dc, int32_t ox, int32_t oy, int32_t nWidth, int32_t nHeight,
                const CDeviceRect& rcClip, uint32_t crColor);
// A closed outline of the colour index on the page for each rectangle (millimetres); false for none.
bool AddRectObjects(CDrawPage& page, std::span<const CRectD> rectangles, int32_t nColorIndex);
