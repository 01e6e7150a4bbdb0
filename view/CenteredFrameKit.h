#pragma once
// The corner and side drags about a frame's centre, for the figures that scale about their middle:
// the opposite handle moves the other way. A refused step leaves its output as it was.

#include "view/FrameKit.h"

// Corner 2 pulled to (x, y) (callers reorder first), corner 0 going the other way.
bool CenteredCornerDrag(FrameCorners& corners, double x, double y, bool bKeepAspect);
// Side nSide pulled through (x, y), the opposite side mirrored about the middle line.
bool CenteredSideDrag(FrameCorners& corners, double x, double y, int nSide);
// A second frame carried along the centred drag from oldFrame to newFrame by handle nHandle;
// false, leaving it, when the old frame has no height.
bool CenteredFrameFollow(const FrameCorners& oldFrame, const FrameCorners& newFrame, FrameCorners& second,
                         int nHandle);
