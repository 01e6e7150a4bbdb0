/*
 * Does plain arithmetic on points used as vectors.
 */
#pragma once
// Vector arithmetic on points, for the geometric tests.

#include "welding/WeldSegment.h"

#include <cmath>

inline WeldPoint Minus(WeldPoint a, WeldPoint b) {
    return {a.x - b.x, a.y - b.y};
}
inline double Dot(WeldPoint a, WeldPoint b) {
    return a.x * b.x + a.y * b.y;
}
// Positive when b turns counter-clockwise from a with y up: (1, 0) and (0, 1) give 1.
inline double Cross(WeldPoint a, WeldPoint b) {
    return a.x * b.y - a.y * b.x;
}
inline double Length(WeldPoint v) {
    return std::sqrt(Dot(v, v));
}
inline WeldPoint Direction(const WeldSegment& s) {
    return Minus(s.End(), s.Start());
}
