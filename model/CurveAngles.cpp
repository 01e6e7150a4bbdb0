#include "model/CurveAngles.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullTurn = 360.0;
constexpr double kFinestScreenStep = 0.01;

double RaiseWhileNegative(double a) {
    if (a < 0.0)
        a += kFullTurn * std::ceil(-a / kFullTurn);
    if (a < 0.0) // what rounding can leave
        a += kFullTurn;
    return a;
}

} // namespace

bool NormaliseAngleRange(double dStart, double dEnd, CAngleRange& range) {
    if (!std::isfinite(dStart) || !std::isfinite(dEnd))
        return false;
    double a1 = RaiseWhileNegative(dStart);
    double a2 = RaiseWhileNegative(dEnd);
    if (a2 < a1)
        a2 += kFullTurn;
    const double dStartInTurn = std::fmod(a1, kFullTurn);
    range = {dStartInTurn, dStartInTurn + std::min(a2 - a1, kFullTurn)};
    return true;
}

void WidenEmptySweep(CAngleRange& range) {
    if (range.Sweep() < 0.005)
        range.dEnd = range.dStart + kFullTurn;
}

double ScreenStepAngle(double dScale, double dRadius) {
    if (dRadius == 0.0)
        return 1.0;
    const double s = 2.25 / std::sqrt(dScale * dRadius * 0.001);
    if (!(s <= 2.0)) // a negative product gives NaN, which takes the coarse step as well
        return 2.0;
    if (s == 0.0)
        return 1.0;
    // Radii far beyond any sheet would otherwise walk for minutes.
    return std::max(s, kFinestScreenStep);
}

double OutlineStepAngle(double dRadius) {
    const double s = 2.25 / std::sqrt(dRadius * 0.001);
    if (!(s <= 2.0))
        return 2.0;
    return s < 1.0 ? 1.0 : s;
}
