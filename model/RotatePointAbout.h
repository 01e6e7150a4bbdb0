#pragma once

#include "common/PointD.h"

// The point turned by dAngle degrees counter-clockwise (y upwards) about the centre.
CPointD RotatePointAbout(double dAngle, const CPointD& ptCentre, const CPointD& pt);
