#pragma once
// The sample points by which a path of the cut-order optimiser widens its chain's box: every point
// of a line run, the square of a circle, points along an arc and an ellipse, and the curve points of
// a spline's control polygon.

#include "output/StepBox.h"
#include "output/StepPoint.h"

#include <cstdint>
#include <span>

enum PathKind : uint8_t {
    pkClosing = 0, // the empty record that ordering opens to finish the last path
    pkLineRun = 1,
    pkCircle = 2,
    pkArc = 3,
    pkSpline = 5,
    pkEllipse = 6,
};

// The ellipse record's points: the start point, then these, then the end point.
namespace EllipsePoint {
constexpr size_t kStart = 0;
constexpr size_t kCentre = 1;
constexpr size_t kAxes = 2;   // (a, b)
constexpr size_t kAngles = 3; // (start, end), polar, thousandths of a degree
constexpr size_t kTilt = 4;   // (rotation, 0)
constexpr size_t kEnd = 5;
constexpr size_t kCount = 6;
} // namespace EllipsePoint

// Thousandths of a degree to radians and back.
constexpr double kMilliDegreeToRadian = 1.7453292e-05;
constexpr double kRadianToMilliDegree = 57295.78121995553;

void GrowBoxBySamples(CStepBox& box, uint8_t nKind, std::span<const CStepPoint> points);
