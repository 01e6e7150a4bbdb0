#include "view/FrameMeasures.h"

#include "view/FrameAxes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void SplitAlongFrameAxes(const CPointD& v, double& a, double& b, double dAngle) {
    CPointD local = v;
    RotateVector(local, std::sin(dAngle), std::cos(dAngle));
    a = local.x;
    b = local.y;
}

bool FrameSlantAngle(const FrameCorners& frame, double& dAngle) {
    CFrameAxes axes;
    if (!axes.Set(frame[0], frame[1]))
        return false;
    const CPointD q1 = axes.ToLocal(frame[1]);
    const CPointD q3 = axes.ToLocal(frame[3]);
    const double dLean = std::atan2(q3.x, q3.y);
    // Below the first edge the frame is mirrored: the lean counts from the downward perpendicular.
    dAngle = q3.y < q1.y ? std::numbers::pi - dLean : dLean;
    return true;
}

bool RoundRectRadiusFromHandle(const FrameCorners& frame, const CPointD& handle, double& dRatioX,
                               double& dRatioY) {
    CFrameAxes axes;
    if (!axes.Set(frame[0], frame[1]))
        return false;
    const CPointD q2 = axes.ToLocal(frame[2]);
    const CPointD q3 = axes.ToLocal(frame[3]);
    if (std::fabs(q3.y) < kMinFrameEdge)
        return false;
    const double dSlant = q3.x / q3.y;
    const CPointD p = axes.ToLocal(handle);
    const double w = std::fabs(q2.x - q2.y * dSlant);
    const double h = std::fabs(q2.y);
    const double dx2 = std::fabs(2.0 * (q2.x - p.x - (q2.y - p.y) * dSlant));
    const double dy2 = std::fabs(2.0 * (q2.y - p.y));
    // On corner 2 the rounding would have no size, beyond the middle of a side the arcs overlap.
    if (dx2 > w || dy2 > h || dx2 < kMinFrameEdge || dy2 < kMinFrameEdge)
        return false;
    const double m = std::min(w, h);
    dRatioX = m / dx2;
    dRatioY = m / dy2;
    return true;
}
