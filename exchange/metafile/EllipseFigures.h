#pragma once
// Chords, pies and rounded rectangles as the polygons that outline them, since the device context
// draws and fills polygons but has no such figures.

#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"

#include <vector>

// The arc of the ellipse in the box, counter-clockwise as shown from where the ray from the centre
// through ptStart meets it to where the ray through ptEnd does (equal rays: the whole ellipse),
// both ends included.
std::vector<CDevicePoint> ArcPoints(const CDeviceRect& box, CDevicePoint ptStart, CDevicePoint ptEnd);
// The outline of the box with its corners cut by quarters of an ellipse of the corner size (at most
// the box's size).
std::vector<CDevicePoint> RoundRectPoints(const CDeviceRect& box, CDeviceSize corner);
// The arc of the circle about the centre from the start angle through the sweep (degrees,
// counter-clockwise as shown when positive; a sweep past a full turn draws the full turn), both ends
// included.
std::vector<CDevicePoint> AngleArcPoints(CDevicePoint centre, double dRadius, double dStartDegrees,
                                         double dSweepDegrees);
