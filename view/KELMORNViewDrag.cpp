// Dragging the selection: each step of the pointer is converted, snapped and handed to every
// selected object, or while several are dragged together to the frame round them alone, whose
// change the release applies to all of them in one pass. Each step is incremental and drawn as
// inverting feedback; the release commits one undo step, Escape or a lost release restores the
// drag copy.
#include "common/SettingsContext.h"
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Equal to a tenth of a micrometre.
bool SameStepPoint(const CPointD& a, const CPointD& b) {
    return std::trunc(a.x * 10000) == std::trunc(b.x * 10000) &&
           std::trunc(a.y * 10000) == std::trunc(b.y * 10000);
}

} // namespace

CDevicePoint CKELMORNView::MmToDocUnits(const CPointD& pt) const {
    return {static_cast<int32_t>(std::trunc((pt.x - std::min(m_doc.m_page.m_ptExtMin.x, 0.0)) * 1000)),
            static_cast<int32_t>(std::trunc((m_doc.m_page.m_ptExtMax.y - pt.y) * 1000))};
}

CDevicePoint CKELMORNView::DragSelectionStep(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo,
                                             bool bCommit) {
    const double dMinX = m_doc.m_page.m_ptExtMin.x;
    const double dMaxY = m_doc.m_page.m_ptExtMax.y;
    CPointD p1 = DocUnitsToModel(ptFrom, dMinX, dMaxY);
    const CPointD p1Free = p1;
    SnapToGrid(&p1);
    CPointD p2 = DocUnitsToModel(ptTo, dMinX, dMaxY);
    SnapToGrid(&p2);
    // The first step of a snapped drag carries the grabbed point onto the grid point under the
    // pointer; later steps move by whole grid steps.
    m_bFirstDragStep = ptFrom == m_ptDragStart;
    if (m_bFirstDragStep && SamePoint(p1, p2))
        p1 = p1Free;
    TransformSelection(nFlags, p1, p2, bCommit);
    return MmToDocUnits(p2);
}

void CKELMORNView::TransformSelection(uint32_t nFlags, const CPointD& p1, const CPointD& p2, bool bCommit) {
    // The members stay where they are while their frame is dragged; they are drawn along with it
    // so that the whole selection lives in the overlay.
    XorDrawSelection(false);
    if (m_bGroupDrag) {
        TransformObject(*m_doc.m_selection.m_pFrame, nFlags, p1, p2);
    } else {
        if (m_bGroupApply) {
            // One change of the frame for every member.
            m_groupStep = GroupApplyStep({p2.x - p1.x, p2.y - p1.y});
            const CDrawObject* pFrame = m_doc.m_selection.m_pFrame.get();
            m_dGroupFrameAngle = pFrame ? pFrame->m_dRotation : 0.0;
        }
        for (const auto& pObject : m_doc.m_selection.m_objects)
            TransformObject(*pObject, nFlags, p1, p2);
        m_groupStep.reset();
    }
    // The release adds the commit, whether or not its own step changed anything.
    if (bCommit)
        m_doc.m_selection.m_bEditsPending = true;
    XorDrawSelection(false);
}

int CKELMORNView::TransformObject(CDrawObject& object, uint32_t nFlags, const CPointD& p1,
                                  const CPointD& p2) {
    using KindDrag = int (CKELMORNView::*)(CDrawObject&, uint32_t, const CPointD&, const CPointD&);
    // By type code.
    static constexpr std::array<KindDrag, 11> kDrags{
        &CKELMORNView::DragLine,      &CKELMORNView::DragPolyline,  &CKELMORNView::DragArc,
        &CKELMORNView::DragCircle,    &CKELMORNView::DragEllipse,   &CKELMORNView::DragSpline,
        &CKELMORNView::DragText,      &CKELMORNView::DragRectangle, &CKELMORNView::DragImage,
        &CKELMORNView::DragRoundRect, &CKELMORNView::DragMetafile,
    };
    const int32_t nType = object.GetType();
    if (SameStepPoint(p1, p2) || nType < 0 || nType >= static_cast<int32_t>(kDrags.size()))
        return 0;
    if ((this->*kDrags[static_cast<size_t>(nType)])(object, nFlags, p1, p2) == 0)
        return 0;
    // The selection frame is no object of the design. For the others the layer's assignment sets
    // the bounds, which for curves is the costly part of a move.
    if (&object == m_doc.m_selection.m_pFrame.get()) {
        object.RecalcBounds();
        return 1;
    }
    m_doc.AssignLayer(object);
    m_doc.RegisterObjectColor(object, GetSettingsContext().m_nPlotterModel);
    return 1;
}

CDrawObject* CKELMORNView::DraggedObject() const {
    const auto& objects = m_doc.m_selection.m_objects;
    if (m_bGroupDrag)
        return m_doc.m_selection.m_pFrame.get();
    return objects.empty() ? nullptr : objects.front().get();
}

bool CKELMORNView::BeginDrag(CDevicePoint ptDoc) {
    const size_t nObjects = m_doc.m_selection.m_objects.size();
    if (nObjects == 0 || (nObjects > 1 && !m_doc.m_selection.m_pFrame))
        return false;
    // One move at a time: a nudge under way is committed first.
    if (m_bKeyMove)
        EndKeyMove();
    m_bGroupDrag = nObjects > 1;
    m_pDragCopy = CloneDrawObject(*DraggedObject());
    if (!m_pDragCopy) {
        m_bGroupDrag = false;
        return false;
    }
    if (m_bGroupDrag) {
        // The members follow the frame's handles, not their own.
        for (const auto& pObject : m_doc.m_selection.m_objects) {
            pObject->SelectAllNodes(0);
            pObject->m_nCornerMark = {};
            pObject->m_nEdgeMark = {};
        }
    }
    m_bDragging = true;
    m_bConstrained = false;
    m_ptDragStart = m_ptDragLast = ptDoc;
    // The dragged selection lives in the overlay alone until the drag ends.
    ClearFeedback();
    return true;
}

void CKELMORNView::EndDrag(bool bRestore) {
    if (bRestore && m_pDragCopy)
        CopyDrawObject(DraggedObject(), m_pDragCopy.get(), {0.0, 0.0});
    m_bDragging = false;
    m_bGroupDrag = false;
    m_bConstrained = false;
    m_pDragCopy.reset();
    ClearFeedback();
}

void CKELMORNView::RestartConstrainedDrag() {
    m_bConstrained = true;
    if (m_pDragCopy)
        CopyDrawObject(DraggedObject(), m_pDragCopy.get(), {0.0, 0.0});
    m_ptDragLast = m_ptDragStart;
    ClearFeedback();
}

void CKELMORNView::FinishGroupDrag(uint32_t nFlags, CDevicePoint ptEnd) {
    // With snapping the frame's corner 0 made the grid steps of a move; the members repeat them.
    const CDrawObject& frame = *m_doc.m_selection.m_pFrame;
    if (!MarkedFrameHandle(frame) && m_doc.m_jobSettings.m_grid.m_bSnapToGrid)
        ApplyGroupDrag(nFlags, MmToDocUnits(m_pDragCopy->m_ptFrame[0]), MmToDocUnits(frame.m_ptFrame[0]));
    else
        ApplyGroupDrag(nFlags, m_ptDragStart, ptEnd);
}

void CKELMORNView::ApplyGroupDrag(uint32_t nFlags, CDevicePoint ptFrom, CDevicePoint ptTo) {
    m_bGroupDrag = false;
    m_bGroupApply = true;
    DragSelectionStep(nFlags, ptFrom, ptTo, true);
    m_bGroupApply = false;
}

uint32_t CKELMORNView::DragKeyFlags(uint32_t nFlags) const {
    const CDrawObject* pDragged = DraggedObject();
    // A corner drag keeps the proportions unless Shift is held.
    if (pDragged && std::any_of(pDragged->m_nCornerMark.begin(), pDragged->m_nCornerMark.end(),
                                [](int32_t nMark) { return nMark != 0; }))
        nFlags ^= kKeyFlagShift;
    return nFlags;
}
