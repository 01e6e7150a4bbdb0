#pragma once
// The cursors of the editing view by resource id, and the choice among them for a handle that an
// object's hit test marked: resize cursors point the way the handle moves on screen, whatever the
// frame's turn.

#include "common/PointD.h"

#include <cstdint>

class CDrawObject;
class CEllipseObject;
class CLineObject;
class CPolylineObject;
class CSplineObject;

enum CursorId : uint32_t {
    curSelect = 3000,
    curCrosshair = 3001,
    curMove = 3002,
    curRotate = 3003,
    curPointMove = 3004,
    curSizeHorizontal = 3005,
    curSizeVertical = 3006,
    curReshape = 3007,
    curSizeRising = 3008,  // lower left to upper right
    curSizeFalling = 3009, // upper left to lower right
    curPan = 3010,
    curEditPoint = 3011,
    curNodeMove = 3014,
    curNodeReshape = 3015,
};

// What a press at the hover cursor starts.
enum DragKind : int { dkNone = 0, dkMove = 1, dkReshape = 2, dkRotate = 3 };

// The class of a direction in degrees, taken modulo half turns: 0 horizontal, 1 rising, 2
// vertical, 3 falling.
int DirectionClass(double dAngle);
// The resize cursor of handle i (a corner handle, or the side from corner i to corner i + 1) of
// a frame turned by dAngle degrees with corners 0 and 2 at p0 and p2.
uint32_t ResizeCursorForHandle(int i, bool bCorner, double dAngle, const CPointD& p0, const CPointD& p2);

uint32_t FrameHandleCursor(const CDrawObject& object, bool bRotating);
uint32_t LineHandleCursor(const CLineObject& line, bool bRotating);
uint32_t PolylineHandleCursor(const CPolylineObject& polyline, bool bRotating);
uint32_t SplineHandleCursor(const CSplineObject& spline, bool bRotating);
uint32_t EllipseHandleCursor(const CEllipseObject& ellipse, bool bRotating);
// The cursor of a handle of the single selected object, by its kind.
uint32_t ObjectHandleCursor(const CDrawObject& object);
DragKind DragKindOfCursor(uint32_t nCursor);
