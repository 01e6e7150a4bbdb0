/*
 * Rotates a point in place, working from copies because the new y needs the old x.
 */
#include "common/RotateVector.h"

void RotateVector(CPointD& pt, double a, double b) {
    const double x = pt.x;
    const double y = pt.y;
    pt.x = x * b + y * a;
    pt.y = y * b - x * a;
}
