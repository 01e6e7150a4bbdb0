// The drags of circles, arcs and ellipses. A circle's handles set its radius and an arc's ends its
// angles; a group scales neither. An ellipse scales about its centre and keeps its stored
// parameters in step with its frame, so that the plotter's own ellipse record still fits it.
#include "document/KELMORNDoc.h"
#include "model/ArcObject.h"
#include "model/EllipseObject.h"
#include "view/CenteredFrameKit.h"
#include "view/ConstrainPoint.h"
#include "view/FrameAxes.h"
#include "view/FrameCorners.h"
#include "view/FrameMeasures.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegPerRad = 57.29577951308232;

void FrameCircle(CCircleObject& circle) {
    const CPointD& c = circle.m_ptCenter;
    const double r = circle.m_dRadius;
    circle.m_ptFrame = AxisFrame({c.x - r, c.y - r}, {c.x + r, c.y + r});
}

bool CenteredHandleDrag(FrameCorners& frame, uint32_t nFlags, const CPointD& p2, const CFrameHandle& handle) {
    if (!handle.m_bCorner)
        return CenteredSideDrag(frame, p2.x, p2.y, handle.m_nIndex);
    FrameCorners reordered = ReorderCornersForHandle(frame, handle.m_nIndex);
    if (!CenteredCornerDrag(reordered, p2.x, p2.y, (nFlags & kKeyFlagShift) != 0))
        return false;
    frame = ReorderCornersForHandle(reordered, handle.m_nIndex);
    return true;
}

// The eccentric angle of the point seen from the centre of the ellipse in its frame, so that the
// arc ends under the pointer whatever the axes' ratio and the frame's shear.
bool EccentricAngle(const CEllipseObject& ellipse, const CPointD& pt, double& dAngle) {
    const FrameCorners& c = ellipse.m_ptFrame;
    CFrameAxes axes;
    if (!axes.Set(c[0], c[1]))
        return false;
    const CPointD q3 = axes.ToLocal(c[3]);
    if (std::fabs(q3.y) < kMinFrameEdge)
        return false;
    const CPointD centre = axes.ToLocal(ellipse.m_ptCenter);
    const CPointD p = axes.ToLocal(pt);
    const double lx = p.x - centre.x;
    const double ly = p.y - centre.y;
    const double a = axes.Length() / 2.0;
    const double b = std::fabs(q3.y) / 2.0;
    dAngle = std::atan2(ly / b, (lx - q3.x / q3.y * ly) / a);
    return true;
}

// Centre, axis vector and ratio from the frame; a mirror runs the arc the other way round.
void FitEllipseToFrame(CEllipseObject& ellipse, const FrameCorners& before) {
    const FrameCorners& c = ellipse.m_ptFrame;
    ellipse.m_ptCenter = Midpoint(c[0], c[2]);
    const double dAngle = ellipse.m_dRotation / kDegPerRad;
    double a = 0.0;
    double b = 0.0;
    SplitAlongFrameAxes({c[2].x - ellipse.m_ptCenter.x, c[2].y - ellipse.m_ptCenter.y}, a, b, dAngle);
    ellipse.m_ptAxis = {a * std::cos(dAngle), a * std::sin(dAngle)};
    ellipse.m_dRatio = a != 0.0 ? std::fabs(b / a) : 1.0;
    bool bMirrored = false;
    if (DetectMirror(before, c, bMirrored) && bMirrored) {
        const double dStart = ellipse.m_dStartParam;
        ellipse.m_dStartParam = -ellipse.m_dEndParam;
        ellipse.m_dEndParam = -dStart;
    }
}

} // namespace

int CKELMORNView::DragCircle(CDrawObject& object, uint32_t /*nFlags*/, const CPointD& p1, const CPointD& p2) {
    auto& circle = static_cast<CCircleObject&>(object);
    if (m_bGroupApply) {
        // A group's scale keeps the figure's size and place; its turn takes it round.
        if (!m_groupStep || m_groupStep->GetKind() == CPointStep::map)
            return 0;
        CarryFrame(circle, *m_groupStep);
        circle.m_ptCenter = (*m_groupStep)(circle.m_ptCenter);
        if (auto* pArc = dynamic_cast<CArcObject*>(&circle);
            pArc && m_groupStep->GetKind() == CPointStep::turn) {
            pArc->m_dStartAngle += m_groupStep->Degrees();
            pArc->m_dEndAngle += m_groupStep->Degrees();
        }
    } else if (MarkedFrameHandle(circle)) {
        // The larger of the two distances, so that a corner handle sets what it shows.
        const double dRadius =
            std::max(std::fabs(p2.x - circle.m_ptCenter.x), std::fabs(p2.y - circle.m_ptCenter.y));
        if (dRadius < kMinFrameEdge)
            return 0;
        circle.m_dRadius = dRadius;
    } else {
        circle.m_ptCenter = StepMove(circle, {p2.x - p1.x, p2.y - p1.y})(circle.m_ptCenter);
    }
    FrameCircle(circle);
    return 1;
}

int CKELMORNView::DragArc(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& arc = static_cast<CArcObject&>(object);
    if (!IsPointEditStep(arc) || (arc.m_nStartMark == 0 && arc.m_nEndMark == 0))
        return DragCircle(arc, nFlags, p1, p2);
    const double dAngle = std::atan2(p2.y - arc.m_ptCenter.y, p2.x - arc.m_ptCenter.x) * kDegPerRad;
    if (arc.m_nStartMark != 0)
        arc.m_dStartAngle = dAngle;
    else
        arc.m_dEndAngle = dAngle;
    FrameCircle(arc);
    return 1;
}

int CKELMORNView::DragEllipse(CDrawObject& object, uint32_t nFlags, const CPointD& p1, const CPointD& p2) {
    auto& ellipse = static_cast<CEllipseObject&>(object);
    const FrameCorners before = ellipse.m_ptFrame;
    const std::optional<CFrameHandle> handle = m_bGroupApply ? std::nullopt : MarkedFrameHandle(ellipse);
    if (handle && !ellipse.m_bRotateHandles) {
        if (!CenteredHandleDrag(ellipse.m_ptFrame, nFlags, p2, *handle))
            return 0;
        CenteredFrameFollow(before, ellipse.m_ptFrame, ellipse.m_arcBox, handle->m_nIndex);
    } else if (IsPointEditStep(ellipse) && (ellipse.m_bStartMark || ellipse.m_bEndMark)) {
        double dAngle = 0.0;
        if (!EccentricAngle(ellipse, p2, dAngle))
            return 0;
        (ellipse.m_bStartMark ? ellipse.m_dStartParam : ellipse.m_dEndParam) = dAngle;
    } else {
        // The turn points the grabbed corner of the arc's box at the pointer.
        const std::optional<CPointStep> step =
            handle ? StepFrameHandle(ellipse, nFlags, p2, *handle, true,
                                     ellipse.m_arcBox[static_cast<size_t>(handle->m_nIndex)])
                   : StepFrame(ellipse, nFlags, p1, p2, true);
        if (!step)
            return 0;
        step->CarryAll(ellipse.m_arcBox);
    }
    FitEllipseToFrame(ellipse, before);
    ellipse.CalcArcFrom3Points();
    return 1;
}
