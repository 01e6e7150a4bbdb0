#pragma once
// The printer's pages over the preview's sheet: the printable area of every page that the drawing
// needs, outlined where it lies inside the clip.

#include "output/PrinterCaps.h"
#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"

#include <cstdint>

class CDeviceContext;

// The drawing is dWidth x dHeight millimetres, drawn at dScale pixels per millimetre from ptOrigin
// (its top-left corner). Only rotations 0 and 180 have pages; a printer whose printable size or
// resolution is 0 has none.
void DrawPrinterPages(CDeviceContext& dc, double dWidth, double dHeight, double dScale, CDevicePoint ptOrigin,
                      const CDeviceRect& rcClip, const PrinterCaps& caps, uint32_t crColor, int nRotation,
                      bool bMirror);
