#pragma once
// The small painting steps of a thumbnail cell: solid rectangles, the raised frame and a label cut
// to its width with an ellipsis.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <string>
#include <string_view>

class CDeviceContext;

// Fills the rectangle whatever the brush in force.
void FillSolidRect(CDeviceContext& dc, const CDeviceRect& rect, uint32_t crColor);

// The one-pixel frame along the rectangle's edges: top and left in one colour, right and bottom in
// the other.
void Draw3dRect(CDeviceContext& dc, const CDeviceRect& rect, uint32_t crTopLeft, uint32_t crBottomRight);

// The text as it fits nWidth pixels in the font in force: whole, or its longest start that leaves
// room for "..." followed by the dots.
std::string FitWithEndEllipsis(const CDeviceContext& dc, std::string_view text, int32_t nWidth);

// The text in the font and colours in force, one line at the top of the band, centred across it and
// cut with an ellipsis when it is wider.
void DrawBandLabel(CDeviceContext& dc, const CDeviceRect& rcBand, std::string_view text);
