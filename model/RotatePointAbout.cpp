/*
 * Works in polar form about the centre: taking away 360 - dAngle degrees turns by dAngle, and the
 * centre maps to itself.
 */
#include "model/RotatePointAbout.h"

#include <cmath>
#include <numbers>

CPointD RotatePointAbout(double dAngle, const CPointD& ptCentre, const CPointD& pt) {
    const double dx = pt.x - ptCentre.x;
    const double dy = pt.y - ptCentre.y;
    const double phi = std::atan2(dy, dx) - (360.0 - dAngle) * std::numbers::pi / 180.0;
    const double rho = std::sqrt(dx * dx + dy * dy);
    return {ptCentre.x + rho * std::cos(phi), ptCentre.y + rho * std::sin(phi)};
}
