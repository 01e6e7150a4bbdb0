#pragma once

#include "common/PointD.h"

// Turns the point about the origin: (x, y) becomes (x*b + y*a, y*b - x*a). With a = sin(phi) and
// b = cos(phi) that is a turn by -phi; pass a = -sin(phi) to turn by +phi.
void RotateVector(CPointD& pt, double a, double b);
