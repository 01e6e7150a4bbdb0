/*
 * Shears a point along x by its distance from y0.
 */
#include "model/ObliquePoint.h"

#include <cmath>
#include <numbers>

CPointD ObliquePoint(const CPointD& pt, double dAngle, double y0) {
    if (dAngle == 0.0) {
        return pt;
    }
    // The tangent has no finite value at these angles.
    if (dAngle == 90.0 || dAngle == 270.0 || dAngle == -90.0 || dAngle == -270.0) {
        return {pt.x, y0};
    }
    return {pt.x + std::fabs(pt.y - y0) * std::tan(dAngle * std::numbers::pi / 180.0), pt.y};
}
