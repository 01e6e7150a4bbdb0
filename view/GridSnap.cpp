/*
 * Rounds each coordinate by pushing it half a step away from zero, then cutting off the remainder.
 */
#include "view/GridSnap.h"

#include <cmath>

namespace {

double SnapCoordinate(double c, double s) {
    const double cHalf = c >= 0.0 ? c + s / 2.0 : c - s / 2.0;
    // fmod keeps the sign of cHalf: -7 at spacing 5 gives -9.5 + 4.5 = -5.
    return cHalf - std::fmod(cHalf, s);
}

} // namespace

bool SnapPointToGrid(CPointD& pt, double dSpacing) {
    if (!std::isfinite(dSpacing) || dSpacing <= 0.0)
        return false;
    pt = {SnapCoordinate(pt.x, dSpacing), SnapCoordinate(pt.y, dSpacing)};
    return true;
}
