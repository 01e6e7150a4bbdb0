#pragma once

// Angle ranges and sampling steps of the circular and elliptical curves, in degrees.

// The range of a curve that runs counter-clockwise from its start angle to its end angle.
struct CAngleRange {
    double dStart = 0.0;
    double dEnd = 0.0;

    double Sweep() const { return dEnd - dStart; }
};

// Raises each angle by whole turns while it is negative, then the end by one turn when it lies
// before the start. Whole turns of the start are then taken off both ends and a sweep of more than
// one turn is cut to one turn, so that a walk along the range in steps always ends. False when an
// angle is not a finite number.
bool NormaliseAngleRange(double dStart, double dEnd, CAngleRange& range);

// A sweep below 0.005 degree stands for a full turn from the start.
void WidenEmptySweep(CAngleRange& range);

// Calls f at the start and at every whole degree after it within the range, then at the end itself:
// the walk of the bounding boxes.
template <class F> void ForEachDegreeAndEnd(const CAngleRange& range, F f) {
    for (double t = range.dStart; t <= range.dEnd; t += 1.0)
        f(t);
    f(range.dEnd);
}

// The step of an on-screen walk around a curve of the given radius: 2.25 / sqrt(scale * radius /
// 1000) degrees, at most 2, at least 0.01, and 1 for a radius of 0 or a step that comes out 0.
double ScreenStepAngle(double dScale, double dRadius);

// The step of the outline points of a curve of the given radius: 2.25 / sqrt(radius / 1000)
// degrees held between 1 and 2.
double OutlineStepAngle(double dRadius);
