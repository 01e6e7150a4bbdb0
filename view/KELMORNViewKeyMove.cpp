// The arrow keys: with the selection shown they nudge it, by a millimetre, ten with Shift, or with
// Shift onto the next grid line while snapping is on, and commit once when every one of them and
// Shift is up; without a selection they scroll.
#include "document/DrawObjectCopy.h"
#include "document/KELMORNDoc.h"
#include "model/DrawObject.h"
#include "model/RectObject.h"
#include "view/KELMORNView.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

namespace {

bool IsArrow(int nKey) {
    return nKey == Qt::Key_Left || nKey == Qt::Key_Right || nKey == Qt::Key_Up || nKey == Qt::Key_Down;
}

} // namespace

bool CKELMORNView::OnArrowKey(int nKey, bool bShift) {
    if (!IsArrow(nKey))
        return false;
    if (!m_bSelectionActive || m_bDragging) {
        const bool bHorizontal = nKey == Qt::Key_Left || nKey == Qt::Key_Right;
        const bool bBack = nKey == Qt::Key_Left || nKey == Qt::Key_Up;
        const ScrollCode code = bShift ? (bBack ? ScrollCode::pageUp : ScrollCode::pageDown)
                                       : (bBack ? ScrollCode::lineUp : ScrollCode::lineDown);
        OnScroll(bHorizontal, code);
        return true;
    }
    const CGridSetting& grid = m_doc.m_jobSettings.m_grid;
    const bool bGridStep =
        bShift && grid.m_bSnapToGrid && std::isfinite(grid.m_dSpacing) && grid.m_dSpacing > 0.0;
    const double dStep = bGridStep ? std::trunc(grid.m_dSpacing * 0.5 + 1.0) : bShift ? 10.0 : 1.0;
    if (!m_bKeyMove) {
        m_bKeyMove = true;
        m_ptDragStart = m_ptDragLast;
        for (const auto& pObject : m_doc.m_selection.m_objects) {
            pObject->SelectAllNodes(0);
            pObject->m_nCornerMark = {};
        }
        // Several move as a whole by their frame, whose move the last key applies to them.
        if (CDrawObject* pFrame = m_doc.m_selection.m_pFrame.get();
            pFrame && m_doc.m_selection.m_objects.size() > 1) {
            pFrame->m_nCornerMark = {};
            pFrame->m_nEdgeMark = {};
            m_pDragCopy = CloneDrawObject(*pFrame);
            m_bGroupDrag = m_pDragCopy != nullptr;
        }
        // The moving selection lives in the overlay until the keys are up.
        ClearFeedback();
    }
    m_bGridStep = bGridStep;
    const auto nStep = static_cast<int32_t>(dStep * 1000);
    CDevicePoint ptTo = m_ptDragLast;
    switch (nKey) {
    case Qt::Key_Left:
        ptTo.x -= nStep;
        break;
    case Qt::Key_Right:
        ptTo.x += nStep;
        break;
    case Qt::Key_Up:
        ptTo.y -= nStep;
        break;
    default:
        ptTo.y += nStep;
        break;
    }
    const CDevicePoint ptSnapped = DragSelectionStep(0, m_ptDragLast, ptTo, false);
    m_ptDragLast = bGridStep ? ptSnapped : ptTo;
    return true;
}

void CKELMORNView::keyReleaseEvent(QKeyEvent* pEvent) {
    // X11 repeats a held key as release and press pairs: only a real release counts.
    if (!pEvent->isAutoRepeat()) {
        m_keysDown.erase(pEvent->key());
        if (pEvent->key() == Qt::Key_Shift)
            m_bConstrained = false;
    }
    const bool bMoveKeyDown =
        m_keysDown.count(Qt::Key_Shift) != 0 || std::any_of(m_keysDown.begin(), m_keysDown.end(), IsArrow);
    if (m_bKeyMove && !bMoveKeyDown)
        EndKeyMove();
    CZoomScrollArea::keyReleaseEvent(pEvent);
}

void CKELMORNView::focusOutEvent(QFocusEvent* pEvent) {
    // The releases go elsewhere now.
    m_keysDown.clear();
    if (m_bKeyMove)
        EndKeyMove();
    CZoomScrollArea::focusOutEvent(pEvent);
}

void CKELMORNView::EndKeyMove() {
    // The steps moved the objects already, or the frame of several: the commit takes them as
    // they are.
    if (m_bGroupDrag)
        FinishGroupDrag(0, m_ptDragLast);
    m_pDragCopy.reset();
    m_bKeyMove = false;
    m_bGridStep = false;
    m_doc.m_selection.m_bEditsPending = true;
    if (!m_doc.CommitSelectionEdits(false)) {
        m_doc.m_nToolMode = tmSelect;
        EndMouseOperation();
    }
    m_doc.SetModifiedFlag(true);
    ClearFeedback();
}
