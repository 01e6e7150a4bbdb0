// The Rectangle and Rounded Rect. tools: one corner from the first press, the opposite one
// following the pointer until the second press.
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "model/RoundRectObject.h"
#include "view/ConstrainPoint.h"
#include "view/FrameCorners.h"
#include "view/KELMORNView.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Builds both shapes from two opposite corners. Begin puts all corners on the pressed point and
// hands the object over as the pending one, Move reshapes it, and End reshapes it a last time and
// finishes it. Frame corner 0 carries the first press from step to step, so it must survive each
// reshaping. Move and End cast the pending object unchecked and may run only after a successful
// Begin of the same shape.
constexpr double kMinFigure = 0.5; // mm
constexpr double kQuarterTurn = std::numbers::pi / 2.0;

// Too small to finish: under half a millimetre across, or without width or height.
bool IsTooSmall(const CPointD& c0, const CPointD& c2) {
    // Offsets of 0.3 by 0.3 measure about 0.42 and are refused, while 0.4 by 0.4 measures about
    // 0.57 and passes. A figure 10 long but of no height is refused by the equality tests.
    return std::hypot(c2.x - c0.x, c2.y - c0.y) < kMinFigure || c2.x == c0.x || c2.y == c0.y;
}

template <class TObject> void SetCorners(TObject& object, const CPointD& c0, const CPointD& c2) {
    object.m_ptFrame = AxisFrame(c0, c2);
    object.m_ptCorner = object.m_ptFrame;
}

// The outline's direction follows the drag: towards the lower right or upper left it runs the
// other way round. The corner arcs are then laid out again in the object's own order.
void ShapeRoundRect(CRoundRectObject& object, const CPointD& c0, const CPointD& ptPointer,
                    const CPointD& c2) {
    SetCorners(object, c0, c2);
    // From (10, 10) a pointer at (15, 4) gives 5 * -6 = -30 and sets the flag; (15, 14) gives 20
    // and clears it. A product of zero has no direction, so the flag keeps its last value.
    const double dProduct = (ptPointer.x - c0.x) * (ptPointer.y - c0.y);
    if (dProduct != 0.0)
        object.m_bMirrored = dProduct < 0.0;
    object.RecalcFrame();
    object.SetUpCornerArcs();
    object.RecalcBounds();
}

} // namespace

CPointD CKELMORNView::RectangleCorner(const CDrawObject& object, uint32_t nFlags, CDevicePoint ptDoc) const {
    return ConstrainPoint(nFlags, object.m_ptFrame[0], ToolPoint(ptDoc), 45);
}

int CKELMORNView::BeginRectangle(CDevicePoint ptDoc) {
    if (!CanBeginObject(true))
        return 0;
    auto pRect = std::make_unique<CRectObject>();
    const CPointD pt = ToolPoint(ptDoc);
    SetCorners(*pRect, pt, pt);
    BeginObject(std::move(pRect));
    return 1;
}

int CKELMORNView::MoveRectangle(uint32_t nFlags, CDevicePoint ptDoc) {
    auto& rect = static_cast<CRectObject&>(*PendingObject());
    // The first call wipes the outline at its old place and the second draws the new one, so the
    // object must not change before the first.
    XorDrawSelection(false);
    SetCorners(rect, rect.m_ptFrame[0], RectangleCorner(rect, nFlags, ptDoc));
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndRectangle(uint32_t nFlags, CDevicePoint ptDoc) {
    auto& rect = static_cast<CRectObject&>(*PendingObject());
    const CPointD c0 = rect.m_ptFrame[0];
    const CPointD c2 = RectangleCorner(rect, nFlags, ptDoc);
    // Both corners are worked out before anything is changed, so a refusal leaves the pending
    // object as the last move shaped it.
    if (IsTooSmall(c0, c2))
        return 0;
    SetCorners(rect, c0, c2);
    return FinishObject(rect, true);
}

int CKELMORNView::CancelRectangle() {
    return DiscardPendingObject();
}

int CKELMORNView::BeginRoundRect(CDevicePoint ptDoc) {
    if (!CanBeginObject(true))
        return 0;
    auto pRoundRect = std::make_unique<CRoundRectObject>();
    const CPointD pt = ToolPoint(ptDoc);
    SetCorners(*pRoundRect, pt, pt);
    pRoundRect->m_bMirrored = false;
    for (size_t i = 0; i < pRoundRect->m_arcs.size(); ++i) {
        CCornerArcObject& arc = pRoundRect->m_arcs[i];
        arc.m_ptCenter = pt;
        arc.m_ptFrame = {pt, pt, pt, pt};
        arc.m_ptAxis = {0.0, 0.0};
        arc.m_dRatio = 1.0;
        // The arcs take successive quarter turns: arc 0 runs from 0 to pi/2, arc 1 from pi/2 to
        // pi. All start without size on the pressed point until ShapeRoundRect lays them out.
        arc.m_dStartParam = static_cast<double>(i) * kQuarterTurn;
        arc.m_dEndParam = arc.m_dStartParam + kQuarterTurn;
        arc.m_ptStart = arc.m_ptEnd = pt;
    }
    BeginObject(std::move(pRoundRect));
    return 1;
}

int CKELMORNView::MoveRoundRect(uint32_t nFlags, CDevicePoint ptDoc) {
    auto& roundRect = static_cast<CRoundRectObject&>(*PendingObject());
    XorDrawSelection(false);
    ShapeRoundRect(roundRect, roundRect.m_ptFrame[0], ToolPoint(ptDoc),
                   RectangleCorner(roundRect, nFlags, ptDoc));
    XorDrawSelection(false);
    return 1;
}

int CKELMORNView::EndRoundRect(uint32_t nFlags, CDevicePoint ptDoc) {
    auto& roundRect = static_cast<CRoundRectObject&>(*PendingObject());
    const CPointD c0 = roundRect.m_ptFrame[0];
    const CPointD c2 = RectangleCorner(roundRect, nFlags, ptDoc);
    if (IsTooSmall(c0, c2))
        return 0;
    // The unconstrained pointer decides the direction, the constrained corner the size.
    ShapeRoundRect(roundRect, c0, ToolPoint(ptDoc), c2);
    return FinishObject(roundRect, true);
}
