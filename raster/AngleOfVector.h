#pragma once
// The angle of a direction in degrees, brought into -45 .. +45 by whole quarter turns; a vector
// (dx, dy) with dy growing downward gives the angle whose tangent is -dy / dx.

double AngleOfVector(double dx, double dy);
