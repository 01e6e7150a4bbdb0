#pragma once
// One-pixel lines written straight into an RGB32 image in the inverting raster ops. The raster
// engine hands the pixels of a cosmetic line in these modes to its thread pool in spans, which
// makes the thousands of segments of a text's outlines, drawn twice at every pointer move, slow.

#include "platform/DeviceContext.h"

#include <QImage>
#include <QPoint>
#include <cstdint>

// A line longer than this many pixels across or down is left to the painter's clipping.
inline constexpr int64_t kMaxInvertedLineSteps = 1 << 16;

// Whether the image takes inverted lines: Format_RGB32, its pixels its own (written in place).
bool TakesInvertedLines(const QImage& image);

// The line from one point to the other in the raster op and the pen's colour (0x00BBGGRR), its end
// pixel left out as a device context leaves it out; pixels off the image are
// passed over. False, with nothing drawn, for a line too long to walk pixel by pixel.
bool DrawInvertedLine(QImage& image, QPoint from, QPoint to, CDeviceContext::RasterOp rop, uint32_t crPen);
