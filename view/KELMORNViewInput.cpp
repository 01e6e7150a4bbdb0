// The mouse and key input of the editing view as far as the drawing tools take it: presses, moves,
// double clicks, Escape and Enter.
#include "common/UserAbort.h"
#include "document/KELMORNDoc.h"
#include "model/RectObject.h"
#include "view/ConstrainPoint.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"
#include "view/ViewHost.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Routes mouse and key events to the hand, the selection band, a drag of the selection or the
// current drawing tool, going by GetToolState() and the flags m_bBandTracking and m_bDragging. A
// left press begins or continues one of these, moves feed it, and the release closes a band or a
// drag. A creation instead runs over many presses until its tool reports an end through
// DispatchToolEvent. Pointer positions arrive in client pixels, are kept in m_ptLastMouse and go
// through ClientToDoc before a tool or hit test gets them.
constexpr int32_t kClickTolerancePixels = 10;
constexpr int32_t kReleaseTolerancePixels = 5;

// Qt leaves the button that caused a release out of buttons(), so a left release with Shift held
// gives kKeyFlagShift alone, while the press before it also gave kKeyFlagLeftButton.
uint32_t KeyFlags(const QMouseEvent& event) {
    uint32_t nFlags = 0;
    if (event.buttons() & Qt::LeftButton)
        nFlags |= kKeyFlagLeftButton;
    if (event.modifiers() & Qt::ShiftModifier)
        nFlags |= kKeyFlagShift;
    if (event.modifiers() & Qt::ControlModifier)
        nFlags |= kKeyFlagControl;
    return nFlags;
}

CDevicePoint ClientPoint(const QMouseEvent& event) {
    const QPoint pt = event.position().toPoint();
    return {pt.x(), pt.y()};
}

// Whatever is neither selecting nor point editing counts as drawing, so a newly added mode is a
// drawing mode unless it is excluded here.
bool IsDrawingMode(int32_t nMode) {
    return nMode != tmSelect && nMode != tmEditPoint;
}

// mousePressEvent also uses this list to choose the mode after a drag, so a mode added here
// changes both what Enter does and where a drag leads.
bool TakesEnter(int32_t nMode) {
    return nMode == tmPolyline || nMode == tmPolygon || nMode == tmSpline || nMode == tmClosedSpline;
}

} // namespace

// While this holds, a press on the selection does not drag it and a press beside it does not end
// it, so BeginCreation still finds the selection in place.
bool CKELMORNView::PressStartsClipOutline() const {
    return m_bClipImage && !m_bClipOutline && IsDrawingMode(m_doc.m_nToolMode);
}

void CKELMORNView::mousePressEvent(QMouseEvent* pEvent) {
    CZoomScrollArea::mousePressEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    m_ptLastMouse = ClientPoint(*pEvent);
    // A plotter job runs: presses start nothing.
    if (OnHandPress(m_ptLastMouse) || m_doc.m_bBusy)
        return;
    const CDevicePoint ptDoc = ClientToDoc(m_ptLastMouse);
    const uint32_t nFlags = KeyFlags(*pEvent);
    // Taken before the press changes anything: the branches and the repaint test at the end need
    // the state the press found, not the one it leaves.
    const ToolState state = GetToolState();
    // An arming left from an earlier press must not fix a point at this release. Only a press that
    // begins a figure arms it again below.
    m_dragRelease.Disarm();
    if (state == ToolState::creating) {
        PressCreation(nFlags, ptDoc);
    } else if (state == ToolState::selected && !PressStartsClipOutline() &&
               HitTestSelection(ptDoc.x, ptDoc.y) && BeginDrag(ptDoc)) {
        // Pressed on the selection: the drag leaves the drawing tool, the open shapes for their
        // point editing.
        const int32_t nMode = m_doc.m_nToolMode;
        // A drag begun in tmSpline or tmArc goes on in tmEditPoint, one begun in tmMetafile in
        // tmSelect. The two modes that do not draw stay as they are.
        if (IsDrawingMode(nMode))
            m_doc.m_nToolMode = TakesEnter(nMode) || nMode == tmArc ? tmEditPoint : tmSelect;
    } else {
        // Missed the selection: a drawing tool starts anew.
        if (state == ToolState::selected && IsDrawingMode(m_doc.m_nToolMode) && !PressStartsClipOutline())
            EndMouseOperation();
        if (BeginCreation(ptDoc.x, ptDoc.y)) {
            // Armed with the client point, as TakeRelease is asked with one, so both ends are in
            // pixels whatever the zoom.
            m_dragRelease.Arm(m_doc.m_nToolMode, m_ptLastMouse);
        } else if (!BeginSelectionBand(nFlags, m_ptLastMouse)) {
            // Reached only when neither a figure nor a band began. Point editing outlives the
            // click, other modes fall back to selecting.
            SelectByClick(ptDoc, nFlags, kClickTolerancePixels);
            if (m_doc.m_nToolMode != tmEditPoint)
                m_doc.m_nToolMode = tmSelect;
        }
    }
    // Points added to a creation leave the page as it is.
    if (state != ToolState::creating)
        InvalidatePage();
    SetToolCursor(true);
    ShowToolHint();
}

// Shared by a real press and by the release that ends a press-and-drag. When the tool turns the
// point down, the press counts as a click that selects, and the tool is left.
void CKELMORNView::PressCreation(uint32_t nFlags, CDevicePoint ptDoc) {
    if (!DispatchToolEvent(nFlags, ptDoc.x, ptDoc.y, tePress)) {
        SelectByClick(ptDoc, nFlags, kClickTolerancePixels);
        m_doc.m_nToolMode = tmSelect;
    }
    if (GetToolState() != ToolState::creating)
        InvalidatePage();
}

void CKELMORNView::mouseMoveEvent(QMouseEvent* pEvent) {
    m_ptLastMouse = ClientPoint(*pEvent);
    m_bPointerSeen = true;
    CZoomScrollArea::mouseMoveEvent(pEvent);
    if (OnHandMove(m_ptLastMouse))
        return;
    const CDevicePoint ptDoc = ClientToDoc(m_ptLastMouse);
    const ToolState state = GetToolState();
    // The order matters: a band or a drag under way takes the move before the tool state is looked
    // at.
    if (m_bBandTracking) {
        MoveSelectionBand(m_ptLastMouse);
    } else if (m_bDragging) {
        // A release that never came ends the drag where it began.
        if (!(pEvent->buttons() & Qt::LeftButton))
            EndDrag(true);
        else if (ptDoc != m_ptDragLast)
            m_ptDragLast = DragSelectionStep(DragKeyFlags(KeyFlags(*pEvent)), m_ptDragLast, ptDoc, false);
    } else if (state == ToolState::creating) {
        DispatchToolEvent(KeyFlags(*pEvent), ptDoc.x, ptDoc.y, teMove);
    } else if (state == ToolState::selected) {
        HitTestSelection(ptDoc.x, ptDoc.y);
    }
    SetToolCursor((pEvent->buttons() & Qt::LeftButton) != 0);
}

void CKELMORNView::mouseReleaseEvent(QMouseEvent* pEvent) {
    // Read before the base class handles the release, because that may zoom. An unchanged value
    // afterwards means the right click was a plain one.
    const double dZoomBefore = GetZoom();
    CZoomScrollArea::mouseReleaseEvent(pEvent);
    // A right click that zoomed nothing asks for the context menu.
    if (pEvent->button() == Qt::RightButton && GetZoom() == dZoomBefore && m_pHost && !m_bHandDrag) {
        m_pHost->PopupContextMenu(pEvent->globalPosition().toPoint(), ContextMenuAt(ClientPoint(*pEvent)));
        const CDevicePoint ptDoc = ClientToDoc(ClientPoint(*pEvent));
        HitTestSelection(ptDoc.x, ptDoc.y);
        InvalidatePage();
        return;
    }
    if (pEvent->button() != Qt::LeftButton || OnHandRelease())
        return;
    if (m_bBandTracking) {
        m_ptLastMouse = ClientPoint(*pEvent);
        // The band is brought to the release point first, so that EndSelectionBand works with the
        // final rectangle even if no move came before it.
        MoveSelectionBand(m_ptLastMouse);
        EndSelectionBand();
        SetToolCursor(false);
        return;
    }
    // A release that TakeRelease turns down does nothing here: the figure stays pending and waits
    // for its next press.
    if (GetToolState() == ToolState::creating) {
        // A press dragged away from the figure's first point fixes its second one where it ends.
        if (m_dragRelease.TakeRelease(m_doc.m_nToolMode, ClientPoint(*pEvent))) {
            m_ptLastMouse = ClientPoint(*pEvent);
            PressCreation(KeyFlags(*pEvent), ClientToDoc(m_ptLastMouse));
            SetToolCursor(false);
            ShowToolHint();
        }
        return;
    }
    if (!m_bDragging)
        return;
    m_ptLastMouse = ClientPoint(*pEvent);
    const CDevicePoint ptDoc = ClientToDoc(m_ptLastMouse);
    // Compared in document coordinates and without tolerance: one unit of difference already makes
    // it a drag.
    if (ptDoc == m_ptDragStart) {
        // A click on the selection: it selects what lies under the pointer.
        EndDrag(false);
        if (m_doc.m_nToolMode != tmEditPoint) {
            SelectByClick(ptDoc, KeyFlags(*pEvent), kReleaseTolerancePixels);
            if (m_bSelectionActive)
                HitTestSelection(ptDoc.x, ptDoc.y);
        }
    } else {
        // The last step passes true where the steps from mouseMoveEvent pass false. The group move
        // is finished before EndDrag closes the drag, and the commit comes after both.
        const uint32_t nFlags = DragKeyFlags(KeyFlags(*pEvent));
        DragSelectionStep(nFlags, m_ptDragLast, ptDoc, true);
        if (m_bGroupDrag)
            FinishGroupDrag(nFlags, ptDoc);
        EndDrag(false);
        // A refused commit drops the operation and returns to selecting. The document is marked
        // modified in either case.
        if (!m_doc.CommitSelectionEdits(false)) {
            m_doc.m_nToolMode = tmSelect;
            EndMouseOperation();
        }
        m_doc.SetModifiedFlag(true);
    }
    InvalidatePage();
    SetToolCursor(false);
}

// Only a running creation takes a double click. Its first click has already come as a press, so
// the tool has had that point before teDoubleClick arrives.
void CKELMORNView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    // The second click of a double click is this event alone, never a second press.
    if (pEvent->button() != Qt::LeftButton || GetToolState() != ToolState::creating)
        return;
    m_ptLastMouse = ClientPoint(*pEvent);
    const CDevicePoint ptDoc = ClientToDoc(m_ptLastMouse);
    if (!DispatchToolEvent(KeyFlags(*pEvent), ptDoc.x, ptDoc.y, teDoubleClick))
        m_doc.m_nToolMode = tmSelect;
    if (GetToolState() != ToolState::creating)
        InvalidatePage();
    ShowToolHint();
}

void CKELMORNView::keyPressEvent(QKeyEvent* pEvent) {
    // Noted before OnArrowKey can return, since keyReleaseEvent ends a key move only when this set
    // holds neither an arrow nor Shift.
    m_keysDown.insert(pEvent->key());
    if (OnArrowKey(pEvent->key(), (pEvent->modifiers() & Qt::ShiftModifier) != 0))
        return;
    const CDevicePoint ptDoc = LastPointerDoc();
    switch (pEvent->key()) {
    case Qt::Key_Escape:
        // A load running under this view stops at its next test.
        if (m_doc.m_bLoading)
            g_bUserAbort = 1;
        // Escape first leaves the hand alone and keeps the tool beneath it. A second Escape then
        // reaches that tool.
        if (m_bHandMode) {
            m_bHandMode = m_bHandDrag = false;
            SetToolCursor();
            break;
        }
        switch (GetToolState()) {
        case ToolState::idle:
            m_doc.m_nToolMode = tmSelect;
            break;
        case ToolState::creating:
            if (!DispatchToolEvent(0, ptDoc.x, ptDoc.y, teEscape))
                m_doc.m_nToolMode = tmSelect;
            break;
        case ToolState::selected:
            // The first Escape during a drag only takes the drag back and keeps the selection. The
            // next one ends the operation.
            if (m_bDragging)
                EndDrag(true);
            else
                EndMouseOperation();
            break;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!m_doc.m_bBusy && m_doc.SelectNextObject(pEvent->key() == Qt::Key_Tab ? 1 : -1)) {
            m_bSelectionActive = true;
            RefreshToolbars();
            InvalidatePage();
        }
        break;
    case Qt::Key_Shift:
        // The constraint applies to the whole drag, from where it began.
        if (m_bDragging && !m_bConstrained && m_doc.m_nToolMode != tmEditPoint)
            RestartConstrainedDrag();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter acts at the last pointer position and with no key flags, so a held Shift or
        // Control does not reach the tool.
        if (GetToolState() == ToolState::creating && TakesEnter(m_doc.m_nToolMode))
            DispatchToolEvent(0, ptDoc.x, ptDoc.y, teEnter);
        break;
    default:
        break;
    }
    ShowToolHint();
    CZoomScrollArea::keyPressEvent(pEvent);
}

// Qt tries to move the focus on Tab before it delivers the key. Returning false keeps the focus
// here and lets keyPressEvent receive Tab and Backtab for SelectNextObject.
bool CKELMORNView::focusNextPrevChild(bool /*bNext*/) {
    return false;
}
