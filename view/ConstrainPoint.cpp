/*
 * Keeps the coordinate with the larger distance from the anchor and replaces the other.
 */
#include "view/ConstrainPoint.h"

#include <cmath>

namespace {

// Zero counts as positive: under rule 45, an offset of (0, -10) becomes (10, -10).
bool SignsDiffer(double a, double b) {
    return (a >= 0.0) != (b >= 0.0);
}

} // namespace

CPointD ConstrainPoint(uint32_t nFlags, const CPointD& anchor, const CPointD& pt, int nRule) {
    if ((nFlags & kKeyFlagShift) == 0)
        return pt;
    const double dx = pt.x - anchor.x;
    const double dy = pt.y - anchor.y;
    const bool bDiagonalAllowed = nRule != 90;
    CPointD result;
    // With rule 0, an offset of (6, 10) exceeds half of 10 and becomes (10, 10); (4, 10) becomes
    // (0, 10).
    if (std::fabs(dx) <= std::fabs(dy)) {
        result = {anchor.x, pt.y};
        if (bDiagonalAllowed && (std::fabs(dx) > std::fabs(dy) / 2.0 || nRule == 45))
            result.x = SignsDiffer(dx, dy) ? anchor.x - dy : anchor.x + dy;
    } else {
        result = {pt.x, anchor.y};
        if (bDiagonalAllowed && (std::fabs(dy) > std::fabs(dx) / 2.0 || nRule == 45))
            result.y = SignsDiffer(dx, dy) ? anchor.y - dx : anchor.y + dx;
    }
    return result;
}
