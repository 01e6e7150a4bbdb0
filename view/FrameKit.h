#pragma once
// The frame geometry that every drag of a handle shares: a corner or a side pulled to a point,
// points carried from an old frame into a new one, the corner order that puts the grabbed handle
// at corner 2, and whether a change mirrored the frame. Corners are in millimetres; side i runs
// from corner i to corner i + 1. A refused step leaves its output as it was.

#include "common/PointD.h"

#include <array>

using FrameCorners = std::array<CPointD, 4>;

// Corner 2 pulled to (x, y), corner 0 fixed (callers reorder first); with bKeepAspect the point
// is pulled onto the frame's diagonal, on the side of corner 0 where the pointer is.
bool CornerDrag(FrameCorners& corners, double x, double y, bool bKeepAspect);
// Side nSide (0..3) pulled through (x, y); the opposite side stays.
bool SideDrag(FrameCorners& corners, double x, double y, int nSide);
// The point keeps its place relative to the frame: from the old frame to the new one, both with
// the same fixed corner 0. Refused for a frame without height.
bool MapPointBetweenFrames(const FrameCorners& oldFrame, const FrameCorners& newFrame, CPointD& pt);
// Puts corner i (or a corner of the grabbed side) at index 2 and the opposite one at 0; the same
// call puts them back.
FrameCorners ReorderCornersForHandle(const FrameCorners& corners, int i);
// False for a frame without edges; otherwise bMirrored tells whether the new frame's height
// above its first edge has the other sign.
bool DetectMirror(const FrameCorners& oldFrame, const FrameCorners& newFrame, bool& bMirrored);
