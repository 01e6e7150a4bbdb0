#pragma once

#include "common/PointD.h"
#include "common/RectD.h"
#include "model/CurveAngles.h"
#include "model/DegreeBoxSamples.h"

#include <array>

// The ellipse inscribed in a parallelogram frame: corners c0, c1 and c3 span it, c0 -> c1 being the
// first diameter and c0 -> c3 the conjugate one, around a centre given apart from the frame. Angles
// run from the first edge's direction towards its left normal, in degrees.
class CEllipseFrame {
public:
    // False, leaving the frame unusable, when the first edge or the second (c0 -> c3) has no
    // length, or for values that are not numbers. A frame whose c3 lies on the first edge's line
    // is flat: its ellipse is a segment, traced to and fro.
    bool Set(const CPointD& c0, const CPointD& c1, const CPointD& c3, const CPointD& ptCenter);

    // The point of the ellipse at angle t.
    CPointD PointAt(double t) const { return ToDrawing(LocalAt(t)); }
    // The same point in the frame's own axes: x along the first edge, y across it.
    CPointD LocalAt(double t) const;
    CPointD ToDrawing(const CPointD& ptLocal) const;

    // Sideways offset of the second diameter per unit of its height: 0 for an unsheared frame,
    // infinite for a flat one.
    double Shear() const { return m_dShear; }
    // The longer of the two half-diameters, which sets the step of a walk around the ellipse.
    double LongerHalfAxis() const;

    // The corners of the arc's bounding box in the frame's own directions, sampled at whole degrees
    // from the start plus the exact end; in the order (min, min), (max, min), (max, max), (min, max)
    // of the frame's axes, turned back into the drawing.
    std::array<CPointD, 4> ArcBox(const CAngleRange& range) const;
    // The bounding box of the arc in the drawing, of the same samples.
    CRectD Bounds(const CAngleRange& range) const;

private:
    // The coordinates of LocalAt and of PointAt as waves of the angle.
    CCoordinateWave LocalX() const;
    CCoordinateWave LocalY() const;
    CCoordinateWave DrawingX() const;
    CCoordinateWave DrawingY() const;

    CPointD m_ptCenter;
    CPointD m_u;       // unit vector of the first edge
    double m_dA = 0.0; // half the first diameter
    double m_dB = 0.0; // half the height of the second diameter
    double m_dShear = 0.0;
    double m_dShearB = 0.0; // the shear times m_dB, which stays finite for a flat frame
};

// Reorders the four points so that point i is the one nearest to frame corner i; the first of
// equal distances wins, and one point may serve two corners.
void OrderPointsByCorners(const std::array<CPointD, 4>& corners, std::array<CPointD, 4>& points);
