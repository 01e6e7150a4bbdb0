#pragma once
// The pieces that colour swatches and fill previews paint with.

#include "platform/DeviceContext.h"

#include <QColor>
#include <cstdint>

// The rectangle's pixels in one colour.
void FillDeviceRect(CDeviceContext& dc, const CDeviceRect& rect, uint32_t crColor);

// "No fill": white with a red line of the pen width from the lower left to the upper right corner.
void PaintNoneMark(CDeviceContext& dc, const CDeviceRect& rect, int32_t nPenWidth);

uint32_t ColorRefOf(const QColor& color);
QColor QColorOf(uint32_t crColor);
