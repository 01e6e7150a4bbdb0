/*
 * Gives the tests two measures of an outline, both found by walking the loop lengths across one
 * shared point array.
 */
#pragma once
// The area that an outline's loops enclose, holes subtracted, from its curves flattened finely, and
// the number of its segments.

#include "tracer/CurveMath.h"
#include "tracer/OtlObj.h"

#include <cmath>

// Adds the cross products of successive points. A hole running the other way contributes the
// opposite sign, and the final absolute value drops the overall direction. Loops must end on their
// starting point, as no closing edge is added.
inline double OutlineArea(const COtlObj& outline) {
    const auto& points = outline.GetPoints();
    double nTwiceArea = 0;
    int32_t nStart = 0;
    for (const int32_t nLength : outline.GetLoopLengths()) {
        double px = points[static_cast<size_t>(nStart)].x, py = points[static_cast<size_t>(nStart)].y;
        // Neighbouring segments share an anchor, so a loop of 13 points is read from 0, 3, 6 and
        // 9.
        for (int32_t s = nStart; s + 3 < nStart + nLength; s += 3) {
            const CPathPoint* p = &points[static_cast<size_t>(s)];
            for (int k = 1; k <= 32; ++k) {
                const double t = k / 32.0, u = 1 - t;
                const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
                const double x = b0 * p[0].x + b1 * p[1].x + b2 * p[2].x + b3 * p[3].x;
                const double y = b0 * p[0].y + b1 * p[1].y + b2 * p[2].y + b3 * p[3].y;
                nTwiceArea += px * y - x * py;
                px = x;
                py = y;
            }
        }
        nStart += nLength;
    }
    return std::abs(nTwiceArea) / 2;
}

inline int OutlineSegments(const COtlObj& outline) {
    int n = 0;
    for (const int32_t nLength : outline.GetLoopLengths())
        n += (nLength - 1) / 3;
    return n;
}
