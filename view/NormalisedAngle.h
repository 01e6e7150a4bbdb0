#pragma once
// An angle in degrees brought into [0, 360) by whole turns.

#include <cmath>

inline double NormalisedAngle(double dDegrees) {
    const double d = std::fmod(dDegrees, 360.0);
    return d < 0.0 ? d + 360.0 : d;
}
