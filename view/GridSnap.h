#pragma once
// The grid rule of the pointer: each coordinate to the nearest multiple of the spacing, halves
// away from zero.

#include "common/PointD.h"

// False, leaving the point as it is, when the spacing is no positive finite number (it comes from
// the document's file).
bool SnapPointToGrid(CPointD& pt, double dSpacing);
