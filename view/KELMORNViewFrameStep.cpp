// The part of a drag step that every kind shares: the frame follows the group's frame in its apply
// pass, or the marked handle (scaled by the corner or side, or turned about its centre in rotation
// mode), or the step moves it with corner 0 on the grid. The step that comes back carries the
// kind's own points the same way.
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"
#include "view/NormalisedAngle.h"

#include <cmath>

namespace {

constexpr double kDegPerRad = 57.29577951308232;

} // namespace

std::optional<CPointStep> CKELMORNView::StepFrame(CDrawObject& object, uint32_t nFlags, const CPointD& p1,
                                                  const CPointD& p2, bool bTurns) {
    if (m_bGroupApply) {
        if (m_groupStep)
            CarryFrame(object, *m_groupStep);
        return m_groupStep;
    }
    if (const std::optional<CFrameHandle> handle = MarkedFrameHandle(object))
        return StepFrameHandle(object, nFlags, p2, *handle, bTurns,
                               object.m_ptFrame[static_cast<size_t>(handle->m_nIndex)]);
    return StepMove(object, {p2.x - p1.x, p2.y - p1.y});
}

std::optional<CPointStep> CKELMORNView::StepFrameHandle(CDrawObject& object, uint32_t nFlags,
                                                        const CPointD& p2, const CFrameHandle& handle,
                                                        bool bTurns, const CPointD& ptHandle) {
    const FrameCorners before = object.m_ptFrame;
    const int i = handle.m_nIndex;
    if (bTurns && object.m_bRotateHandles) {
        // The grabbed handle turns to point at the pointer.
        const CPointD centre = Midpoint(before[0], before[2]);
        const double dTurn = (std::atan2(p2.y - centre.y, p2.x - centre.x) -
                              std::atan2(ptHandle.y - centre.y, ptHandle.x - centre.x)) *
                             kDegPerRad;
        const CPointStep step = CPointStep::Turn(dTurn, centre);
        CarryFrame(object, step);
        return step;
    }
    FrameCorners frame = before;
    if (!handle.m_bCorner) {
        if (!SideDrag(frame, p2.x, p2.y, i))
            return std::nullopt;
    } else {
        FrameCorners reordered = ReorderCornersForHandle(frame, i);
        if (!CornerDrag(reordered, p2.x, p2.y, (nFlags & kKeyFlagShift) != 0))
            return std::nullopt;
        frame = ReorderCornersForHandle(reordered, i);
    }
    std::optional<CPointStep> step = CPointStep::Map(before, frame, i);
    if (step)
        object.m_ptFrame = frame;
    return step;
}

CPointStep CKELMORNView::StepMove(CDrawObject& object, const CPointD& delta) const {
    // Corner 0 lands on the grid.
    const CPointD& c0 = object.m_ptFrame[0];
    CPointD q{c0.x + delta.x, c0.y + delta.y};
    const CPointStep step =
        SnapToGrid(&q) ? CPointStep::Move({q.x - c0.x, q.y - c0.y}) : CPointStep::Move(delta);
    step.CarryAll(object.m_ptFrame);
    return step;
}

void CKELMORNView::CarryFrame(CDrawObject& object, const CPointStep& step) const {
    const FrameCorners before = object.m_ptFrame;
    step.CarryAll(object.m_ptFrame);
    if (step.GetKind() == CPointStep::turn) {
        object.m_dRotation = NormalisedAngle(object.m_dRotation + step.Degrees());
    } else if (step.GetKind() == CPointStep::map) {
        object.UpdateRotationFromFrame();
        bool bMirrored = false;
        if (DetectMirror(before, object.m_ptFrame, bMirrored) && bMirrored)
            object.m_dRotation = NormalisedAngle(object.m_dRotation + 2.0 * m_dGroupFrameAngle);
    }
}

std::optional<CPointStep> CKELMORNView::GroupApplyStep(const CPointD& delta) const {
    const CDrawObject* pFrame = m_doc.m_selection.m_pFrame.get();
    const std::optional<CFrameHandle> handle = pFrame ? MarkedFrameHandle(*pFrame) : std::nullopt;
    if (!handle || !m_pDragCopy)
        return CPointStep::Move(delta);
    if (pFrame->m_bRotateHandles)
        return CPointStep::Turn(pFrame->m_dRotation - m_pDragCopy->m_dRotation,
                                Midpoint(pFrame->m_ptFrame[0], pFrame->m_ptFrame[2]));
    return CPointStep::Map(m_pDragCopy->m_ptFrame, pFrame->m_ptFrame, handle->m_nIndex);
}
