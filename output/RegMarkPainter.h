#pragma once
// The registration marks as they are printed and shown: the rectangle the marks span, and the marks
// themselves with their white-out, the orientation dot and the feed strip "Feed this side first.".
// Printing, the output preview and the editing view draw them alike, each with its own switches.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <optional>

class CDeviceContext;
class CRegMarkSettings;

// Where and how the marks are drawn. Rectangles are in pixels of the media's frame (y down).
struct RegMarkPaint {
    double dPixelsPerMm = 0;     // the marks' own sizes do not follow the output scale
    double dPixelsPerMicron = 0; // at the output scale
    int32_t nOffsetX = 0;        // where the media's frame lies on the surface
    int32_t nOffsetY = 0;
    CDeviceRect rcMedia;
    CDeviceRect rcMarks; // as GetRegMarkRect gives it
    CDeviceRect rcTile;  // the part of the media this surface shows: marks off it are left out
    bool bLandscape = false;
    int nRotation = 0; // marks are drawn only at 0 and 180
    bool bMirror = false;
    bool bDrawLines = false;
    bool bWhiteOut = false;
    bool bHatch = false;
    bool bIndicators = false; // the orientation dot and the strip's text and arrows
    bool bFeedStrip = false;  // the main frame's "InSide Message Print" option
};

// The rectangle with mark 1 at its bottom-left corner, mark 2 bottom-right, mark 3 top-left and
// mark 4 top-right, placed by the marks' origin from the base's left and bottom edges. Distances
// scale with dScale (pixels per micrometre), the origin with the origin scale when there is one.
// The base itself when the marks are not in use.
CDeviceRect GetRegMarkRect(const CDeviceRect& base, double dScale, const CRegMarkSettings& marks,
                           std::optional<double> originScale);

// Marks 1 and 2 always, 3 with three or four marks, 4 with four; nothing when the marks are not
// in use or the rotation is a quarter turn. The caller's drawing state is kept.
void DrawRegMarks(CDeviceContext& dc, const CRegMarkSettings& marks, const RegMarkPaint& paint);
