// The Circle, Arc and Ellipse tools: the first press fixes the centre; the circle and the ellipse
// finish with the second press, the arc fixes its start angle there and finishes with the third.
#include "document/KELMORNDoc.h"
#include "model/EllipseObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Builds one ellipse object step by step from pointer positions. BeginEllipse hands a figure of no
// size to BeginObject, the move methods reshape that pending object, and EndEllipse either refuses
// the point with 0 or passes the figure to FinishObject. The selection's m_nEditCounter tells the
// arc's stages apart: below 1 the pointer sets the radius, from 1 on it sets the end angle.
// FixArcStart steps the counter up and CancelEllipse steps it down again.
constexpr double kMinFigure = 0.5; // mm
constexpr double kFullTurn = 2.0 * std::numbers::pi;

// The cast is unchecked, so callers may use it only while the pending object is an ellipse.
CEllipseObject& AsEllipse(CDrawObject* pObject) {
    return static_cast<CEllipseObject&>(*pObject);
}

// The frame of both diameters along the axes, the first along x.
void FrameEllipse(CEllipseObject& ellipse) {
    const CPointD& c = ellipse.m_ptCenter;
    // Only the x part of the axis is read, so the axis must lie along x. With centre (10, 10),
    // axis 4 and ratio 0.5, a is 4 and b is 2, and the corners run from (6, 8) round to (6, 12).
    const double a = ellipse.m_ptAxis.x;
    const double b = ellipse.m_dRatio * a;
    ellipse.m_ptFrame = {CPointD{c.x - a, c.y - b}, CPointD{c.x + a, c.y - b}, CPointD{c.x + a, c.y + b},
                         CPointD{c.x - a, c.y + b}};
    ellipse.RecalcBounds();
}

void SetClosed(CEllipseObject& ellipse, bool bClosed) {
    // Only bit 0 says closed; the other bits of m_nClosed are kept.
    ellipse.m_nClosed = bClosed ? ellipse.m_nClosed | 1 : ellipse.m_nClosed & ~1;
}

double AngleFromCentre(const CEllipseObject& ellipse, const CPointD& pt) {
    return std::atan2(pt.y - ellipse.m_ptCenter.y, pt.x - ellipse.m_ptCenter.x);
}

} // namespace

int CKELMORNView::BeginEllipse(CDevicePoint ptDoc) {
    if (!CanBeginObject(true))
        return 0;
    auto pEllipse = std::make_unique<CEllipseObject>();
    const CPointD pt = ToolPoint(ptDoc);
    pEllipse->m_ptCenter = pt;
    pEllipse->m_ptFrame = {pt, pt, pt, pt};
    pEllipse->m_ptAxis = {0.0, 0.0};
    pEllipse->m_dRatio = 1.0;
    pEllipse->m_dStartParam = 0.0;
    pEllipse->m_dEndParam = kFullTurn;
    BeginObject(std::move(pEllipse));
    return 1;
}

int CKELMORNView::MoveCircle(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc) {
    CEllipseObject& ellipse = AsEllipse(PendingObject());
    // The drawing inverts, so this call erases the old figure and the one at the end shows the
    // new. Every change of shape has to lie between the two, or remains of the old outline stay
    // visible.
    XorDrawSelection(false);
    const CPointD pt = ToolPoint(ptDoc);
    if (m_doc.m_selection.m_nEditCounter >= 1) {
        // Once the start angle is fixed the radius is frozen and only the end angle follows the
        // pointer.
        ellipse.m_dEndParam = AngleFromCentre(ellipse, ConstrainPoint(nFlags, ellipse.m_ptCenter, pt, 0));
    } else {
        ellipse.m_dRatio = 1.0;
        // The radius is the distance from the centre: a pointer 3 across and 4 up gives 5.
        ellipse.m_ptAxis = {std::hypot(pt.x - ellipse.m_ptCenter.x, pt.y - ellipse.m_ptCenter.y), 0.0};
    }
    if (bClosed)
        SetClosed(ellipse, true);
    FrameEllipse(ellipse);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::MoveEllipse(bool bClosed, uint32_t nFlags, CDevicePoint ptDoc) {
    CEllipseObject& ellipse = AsEllipse(PendingObject());
    XorDrawSelection(false);
    const CPointD q = ConstrainPoint(nFlags, ellipse.m_ptCenter, ToolPoint(ptDoc), 45);
    const double dx = q.x - ellipse.m_ptCenter.x;
    const double dy = q.y - ellipse.m_ptCenter.y;
    // A pointer 4 to the left and 3 up gives ratio 0.75 and axis 4, hence a half height of 3.
    // Straight above the centre dx is 0, and the fixed ratio avoids the division.
    ellipse.m_dRatio = dx != 0.0 ? std::fabs(dy / dx) : 1.0;
    // Dragged to the left the figure is the same as to the right: the frame keeps its direction.
    ellipse.m_ptAxis = {std::fabs(dx), 0.0};
    SetClosed(ellipse, bClosed);
    FrameEllipse(ellipse);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::FixArcStart(uint32_t nFlags, CDevicePoint ptDoc) {
    CEllipseObject& ellipse = AsEllipse(PendingObject());
    // The radius comes from the last move. Below kMinFigure the press is refused and the arc stays
    // in its radius stage.
    if (std::hypot(ellipse.m_ptAxis.x, ellipse.m_ptAxis.y) < kMinFigure)
        return 0;
    XorDrawSelection(false);
    const double dAngle =
        AngleFromCentre(ellipse, ConstrainPoint(nFlags, ellipse.m_ptCenter, ToolPoint(ptDoc), 0));
    // Start and end coincide, so the arc opens with no sweep and the next MoveCircle moves its end
    // alone.
    ellipse.m_dStartParam = ellipse.m_dEndParam = dAngle;
    ++m_doc.m_selection.m_nEditCounter;
    FrameEllipse(ellipse);
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndEllipse(bool bClosed, bool bCircle, uint32_t nFlags, CDevicePoint ptDoc) {
    CEllipseObject& ellipse = AsEllipse(PendingObject());
    const CPointD q = ConstrainPoint(nFlags, ellipse.m_ptCenter, ToolPoint(ptDoc), 45);
    const double dx = q.x - ellipse.m_ptCenter.x;
    const double dy = q.y - ellipse.m_ptCenter.y;
    if (!bClosed) {
        const double dAngle = std::atan2(dy, dx);
        // An end exactly on the start would leave an arc without sweep; 0 is returned before
        // anything changes, so the object stays pending.
        if (dAngle == ellipse.m_dStartParam)
            return 0;
        ellipse.m_dEndParam = dAngle;
    } else {
        // A circle takes its radius from the distance, so a pointer 3 to the right and level with
        // the centre will do. An ellipse needs an extent in both directions, or one diameter would
        // be 0.
        if (std::hypot(dx, dy) < kMinFigure || (!bCircle && (dx == 0.0 || dy == 0.0)))
            return 0;
        SetClosed(ellipse, true);
    }
    FrameEllipse(ellipse);
    return FinishObject(ellipse, bClosed);
}

int CKELMORNView::CancelEllipse(bool bAbandon) {
    CEllipseObject& ellipse = AsEllipse(PendingObject());
    if (m_doc.m_selection.m_nEditCounter < 1 || bAbandon)
        return DiscardPendingObject();
    // Back to the radius stage.
    XorDrawSelection(false);
    --m_doc.m_selection.m_nEditCounter;
    // The full turn makes the whole circle show again; the axis is left alone, so the radius stays
    // until the next move.
    ellipse.m_dStartParam = 0.0;
    ellipse.m_dEndParam = kFullTurn;
    FrameEllipse(ellipse);
    XorDrawSelection(false);
    return 1;
}
