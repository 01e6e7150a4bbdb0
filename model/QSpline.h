#pragma once
// Turns the quadratic B-spline records of native glyph outlines into points: each segment is
// flattened into a number of steps that follows its length, fewer where it is nearly straight.

#include "common/PointD.h"
#include "platform/GlyphOutline.h"

#include <cstdint>
#include <vector>

CPointD FixedPointToDouble(const CGlyphOutline::PointFx& pt);

// (1 - t)^2 p0 + 2t(1 - t) p1 + t^2 p2.
CPointD EvalQuadraticBezier(const CPointD& p0, const CPointD& p1, const CPointD& p2, double t);

// Appends the segment from p0 to p2 with control point p1 as steps + 1 points, both ends included.
void FlattenQuadSegment(const CPointD& p0, const CPointD& p1, const CPointD& p2, int32_t nTolerance,
                        std::vector<CPointD>& points);

// Appends the flattened curve of a spline record that starts at ptStart, beginning with ptStart;
// nothing when the start and the record hold fewer than three points in all.
void QSplineToPoints(const CPointD& ptStart, const std::vector<CGlyphOutline::PointFx>& record,
                     int32_t nTolerance, std::vector<CPointD>& points);
