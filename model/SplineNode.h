#pragma once

#include "common/PointD.h"

#include <cstdint>

// A control point or fit point of a spline, with the two marks of the node selection: the first
// marks an anchor, the second the curve segment after it.
struct CSplineNode {
    double x = 0.0;
    double y = 0.0;
    int32_t nFirstMark = 0;
    int32_t nSecondMark = 0;

    // A point moves the node; its marks stay.
    CSplineNode& operator=(const CPointD& pt) {
        x = pt.x;
        y = pt.y;
        return *this;
    }
    CPointD Point() const { return {x, y}; }
};
