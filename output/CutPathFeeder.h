#pragma once
// Feeds the outlines of the page's drawing objects to the cut-order optimiser, in device steps
// counted from the page's lower left (a negative page minimum becomes 0).

#include "common/PointD.h"

#include <cstddef>
#include <cstdint>

class CDrawObject;
class CDrawPage;
class CPlotPathOptimizer;

// The paths the page's objects can feed: one per line, polyline, arc, circle, ellipse, spline,
// rectangle and rounded rectangle, one per glyph contour of an outline text. A text that is not
// an outline loses its output flag here; an outline text whose contours were never made gets them.
size_t CountCutPaths(CDrawPage& page);
// The tags that feeding the object takes: one, and one more for each further contour of a text.
size_t CountCutTags(const CDrawObject& object);

// The point in device steps (not yet truncated).
CPointD OffsetToPagePositive(const CDrawPage& page, const CPointD& pt, double dScale);

// Feeds object nObject of the page with the key, filling the optimiser's tag nTag and, for each
// further text contour, the next one (nTag is left at the last tag taken). False when a tag lies
// outside the optimiser's table: the object was then not fed completely.
bool FeedObjectPaths(const CDrawPage& page, size_t nObject, size_t& nTag, uint8_t nKey,
                     CPlotPathOptimizer& optimizer, double dScale);
