/*
 * Turns the marks a hit test left on an object into a cursor id, and a cursor id into the kind of
 * drag. ObjectHandleCursor picks the rule for the object's type; most rules look for a marked
 * frame handle first and fall back to a point cursor. Resize cursors come from an angle reduced to
 * one of four directions. Nothing here changes the object, so the marks must be set beforehand.
 */
#include "view/HandleCursors.h"

#include "model/EllipseObject.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "view/FrameHandleMark.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180.0;

uint32_t HandleCursor(const CDrawObject& object, const CFrameHandle& handle, bool bRotating) {
    // Rotation wins over direction: every frame handle then shows the same cursor.
    if (bRotating)
        return curRotate;
    return ResizeCursorForHandle(handle.m_nIndex, handle.m_bCorner, object.m_dRotation, object.m_ptFrame[0],
                                 object.m_ptFrame[2]);
}

// The frame's handles first; without one, a marked point or arc end, else the plain point cursor.
uint32_t HandleOrPointCursor(const CDrawObject& object, bool bRotating, bool bPointMarked) {
    if (const std::optional<CFrameHandle> handle = MarkedFrameHandle(object))
        return HandleCursor(object, *handle, bRotating);
    return bPointMarked ? curNodeMove : curPointMove;
}

} // namespace

int DirectionClass(double dAngle) {
    if (!std::isfinite(dAngle))
        return 0;
    // Whole half turns bring the angle into 0 to 180: -30 becomes 150 (falling), 200 becomes 20
    // (horizontal).
    if (dAngle < 0.0)
        dAngle += 180.0 * std::ceil(-dAngle / 180.0);
    else if (dAngle > 180.0)
        dAngle -= 180.0 * std::ceil(dAngle / 180.0 - 1.0);
    if (dAngle >= 112.5 && dAngle < 157.5)
        return 3;
    if (dAngle >= 67.5 && dAngle < 112.5)
        return 2;
    if (dAngle >= 22.5 && dAngle < 67.5)
        return 1;
    // Takes both ends of the range, below 22.5 and from 157.5 up, since 0 and 180 are the same
    // direction.
    return 0;
}

// Unturned, with p0 (0, 0) and p2 (10, 5), corner 0 gets 45 + 90 + 90 = 225, which reduces to 45,
// rising; corner 1 gets 135, falling.
uint32_t ResizeCursorForHandle(int i, bool bCorner, double dAngle, const CPointD& p0, const CPointD& p2) {
    double a = dAngle;
    if (bCorner) {
        a += 45.0;
        const double dx = p2.x - p0.x;
        const double dy = p2.y - p0.y;
        if (dx != 0.0) {
            // The diagonal in the frame's own axes: rising there, the handle moves the other way.
            const double theta = std::atan2(dy, dx) - dAngle * kRadPerDeg;
            const double r = std::hypot(dx, dy);
            if ((r * std::sin(theta)) * (r * std::cos(theta)) >= 0.0)
                a += 90.0;
        }
    }
    // Corners 0 and 2 lie on the other diagonal from 1 and 3, and sides 0 and 2 run across sides 1
    // and 3, so both cases differ by a quarter turn.
    if (i == 0 || i == 2)
        a += 90.0;
    static constexpr uint32_t kByClass[] = {curSizeHorizontal, curSizeRising, curSizeVertical,
                                            curSizeFalling};
    // The table's order must match the classes DirectionClass returns.
    return kByClass[DirectionClass(a)];
}

uint32_t FrameHandleCursor(const CDrawObject& object, bool bRotating) {
    const std::optional<CFrameHandle> handle = MarkedFrameHandle(object);
    return handle ? HandleCursor(object, *handle, bRotating) : curPointMove;
}

// A line has no frame handle to ask for; either marked end is enough to turn it.
uint32_t LineHandleCursor(const CLineObject& line, bool bRotating) {
    return bRotating && (line.m_nStartMark != 0 || line.m_nEndMark != 0) ? curRotate : curPointMove;
}

uint32_t PolylineHandleCursor(const CPolylineObject& polyline, bool bRotating) {
    // One marked vertex is enough, whichever it is.
    const bool bPointHit = std::any_of(polyline.m_vertices.begin(), polyline.m_vertices.end(),
                                       [](const CPolyVertex& v) { return v.nNodeMark != 0; });
    return HandleOrPointCursor(polyline, bRotating, bPointHit);
}

uint32_t SplineHandleCursor(const CSplineObject& spline, bool bRotating) {
    const bool bPointHit = std::any_of(spline.m_fitPoints.begin(), spline.m_fitPoints.end(),
                                       [](const CSplineNode& node) { return node.nFirstMark != 0; });
    return HandleOrPointCursor(spline, bRotating, bPointHit);
}

uint32_t EllipseHandleCursor(const CEllipseObject& ellipse, bool bRotating) {
    return HandleOrPointCursor(ellipse, bRotating, ellipse.m_bStartMark || ellipse.m_bEndMark);
}

// The casts rely on GetType agreeing with the object's real class.
uint32_t ObjectHandleCursor(const CDrawObject& object) {
    const bool bRotating = object.m_bRotateHandles;
    switch (object.GetType()) {
    case otLine:
        // Passing false means a line reached this way gets the point cursor even in rotation mode.
        return LineHandleCursor(static_cast<const CLineObject&>(object), false);
    case otPolyline:
        return PolylineHandleCursor(static_cast<const CPolylineObject&>(object), bRotating);
    case otEllipse:
        return EllipseHandleCursor(static_cast<const CEllipseObject&>(object), bRotating);
    case otSpline:
        return SplineHandleCursor(static_cast<const CSplineObject&>(object), bRotating);
    // Arcs, circles, images and metafiles never show the rotate cursor.
    case otArc:
    case otCircle:
    case otImage:
    case otMetafile:
        return FrameHandleCursor(object, false);
    case otText:
    case otRect:
    case otRoundRect:
        return FrameHandleCursor(object, bRotating);
    default:
        return curMove;
    }
}

// Resize, point and node cursors all start a reshape; any other id, even an unknown one, means a
// move, so dkNone is never returned.
DragKind DragKindOfCursor(uint32_t nCursor) {
    switch (nCursor) {
    case curRotate:
        return dkRotate;
    case curPointMove:
    case curSizeHorizontal:
    case curSizeVertical:
    case curReshape:
    case curSizeRising:
    case curSizeFalling:
    case curNodeMove:
    case curNodeReshape:
        return dkReshape;
    default:
        return dkMove;
    }
}
