// Putting the selection where a position record says, as a turn, a resize and a move through the
// same steps a handle drag takes; the mirror commands are resizes to a negative extent.
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "model/RotatePointAbout.h"
#include "view/KELMORNView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

CPointD FrameCentre(const CDrawObject& object) {
    return {(object.m_ptFrame[0].x + object.m_ptFrame[2].x) / 2,
            (object.m_ptFrame[0].y + object.m_ptFrame[2].y) / 2};
}

// The frame corner that stands nearest the point.
int NearestCorner(const CDrawObject& object, const CPointD& pt) {
    int nBest = 0;
    double dBest = std::numeric_limits<double>::max();
    for (int i = 0; i < 4; ++i) {
        const CPointD& corner = object.m_ptFrame[static_cast<size_t>(i)];
        const double d = std::hypot(corner.x - pt.x, corner.y - pt.y);
        if (d < dBest) {
            dBest = d;
            nBest = i;
        }
    }
    return nBest;
}

void ClearFrameMarks(CDrawObject& object) {
    object.m_nCornerMark = {};
    object.m_nEdgeMark = {};
}

} // namespace

void CKELMORNView::TransformTarget(CDrawObject& target, bool bFrame, const CPointD& p1, const CPointD& p2) {
    if (!bFrame) {
        TransformSelection(0, p1, p2, false);
        target.RecalcBounds();
        return;
    }
    // The frame as it was tells the second phase how the objects follow its change.
    m_pDragCopy = CloneDrawObject(target);
    m_bGroupDrag = true;
    TransformSelection(0, p1, p2, false);
    m_bGroupDrag = false;
    m_bGroupApply = true;
    TransformSelection(0, p1, p2, false);
    m_bGroupApply = false;
    m_pDragCopy.reset();
    target.RecalcBounds();
}

bool CKELMORNView::ApplyPosition(const CSelectionPosition& oldPos, const CSelectionPosition& newPos) {
    auto& objects = m_doc.m_selection.m_objects;
    CDrawObject* pTarget = oldPos.m_bFrame ? m_doc.m_selection.m_pFrame.get()
                                           : (objects.size() == 1 ? objects.front().get() : nullptr);
    if (!pTarget)
        return false;
    const bool bFrame = oldPos.m_bFrame;
    CDrawObject& target = *pTarget;
    m_bTransforming = true;
    const bool bRotateHandles = target.m_bRotateHandles;

    // A turn is a pull of a corner round the centre in the rotation mode of the handles.
    const auto turn = [&](double dAngle) {
        const CPointD centre = FrameCentre(target);
        ClearFrameMarks(target);
        target.m_bRotateHandles = true;
        target.m_nCornerMark[0] = 1;
        TransformTarget(target, bFrame, target.m_ptFrame[0],
                        RotatePointAbout(dAngle, centre, target.m_ptFrame[0]));
    };
    if (oldPos.m_dAngle != 0.0) {
        turn(-oldPos.m_dAngle);
        if (bFrame)
            m_doc.UpdateSelectionFrame();
    }
    // The corner opposite the reference corner (lowest x and y) is pulled to the new extents.
    const CPointD reference{oldPos.m_dLeft, oldPos.m_dTop};
    const int nReference = NearestCorner(target, reference);
    const int nPulled = (nReference + 2) % 4;
    ClearFrameMarks(target);
    target.m_bRotateHandles = false;
    target.m_nCornerMark[static_cast<size_t>(nPulled)] = 1;
    const CPointD pulledFrom = target.m_ptFrame[static_cast<size_t>(nPulled)];
    const CPointD referenceAt = target.m_ptFrame[static_cast<size_t>(nReference)];
    TransformTarget(target, bFrame, pulledFrom,
                    {referenceAt.x + newPos.m_dWidth, referenceAt.y + newPos.m_dHeight});
    if (newPos.m_dAngle != 0.0)
        turn(newPos.m_dAngle);
    // The body moves the reference corner onto the new left and top.
    ClearFrameMarks(target);
    target.m_bRotateHandles = false;
    const CPointD moveFrom = target.m_ptFrame[static_cast<size_t>(nReference)];
    TransformTarget(
        target, bFrame, moveFrom,
        {moveFrom.x + newPos.m_dLeft - referenceAt.x, moveFrom.y + newPos.m_dTop - referenceAt.y});

    ClearFrameMarks(target);
    target.m_bRotateHandles = bRotateHandles;
    m_bTransforming = false;
    m_doc.m_selection.m_bEditsPending = true;
    return true;
}

void CKELMORNView::MirrorSelection(bool bHorizontal) {
    CSelectionPosition position;
    if (CollectSelection(&position, false) == 0)
        return;
    CSelectionPosition mirrored = position;
    if (bHorizontal) {
        mirrored.m_dLeft += mirrored.m_dWidth;
        mirrored.m_dWidth = -mirrored.m_dWidth;
    } else {
        mirrored.m_dTop += mirrored.m_dHeight;
        mirrored.m_dHeight = -mirrored.m_dHeight;
    }
    ApplyPosition(position, mirrored);
    if (!m_doc.CommitSelectionEdits(false)) {
        m_doc.m_nToolMode = tmSelect;
        EndMouseOperation();
    }
    m_doc.SetModifiedFlag(true);
    InvalidatePage();
}
