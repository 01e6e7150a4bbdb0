#pragma once
// Measures taken in a frame's own axes (origin corner 0, x along the first edge): a vector split
// along the axes, the lean of the second edge, and the corner rounding that a radius handle asks
// for.

#include "view/FrameKit.h"

// a along the first axis, b along the second, for a frame turned by dAngle radians.
void SplitAlongFrameAxes(const CPointD& v, double& a, double& b, double dAngle);
// The lean of edge c0 -> c3 from the perpendicular of the first edge, in radians; false for a
// first edge shorter than 0.005.
bool FrameSlantAngle(const FrameCorners& frame, double& dAngle);
// The rounding divisors that put the first corner arc's centre on the handle point; false, with
// nothing stored, for a handle beyond the middle of a side, on corner 2 or in a frame without
// edges.
bool RoundRectRadiusFromHandle(const FrameCorners& frame, const CPointD& handle, double& dRatioX,
                               double& dRatioY);
