#pragma once

#include "common/PointD.h"

// Slants the point by dAngle degrees away from the reference line y = y0: x grows by
// |y - y0| tan(angle). A quarter turn lays the point on the reference line.
CPointD ObliquePoint(const CPointD& pt, double dAngle, double y0);
