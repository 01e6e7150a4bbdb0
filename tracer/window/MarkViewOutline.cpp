// The tracing view's outline tools: selecting and dragging break points and handles, deleting and
// adding break points, turning segments straight or curved, and the cancel of what is under way.

#include "platform/RecordingDC.h"
#include "tracer/window/MarkView.h"

#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

namespace mark {

namespace {

// Carries out presses, moves and releases on the outline according to the current tool. Client
// positions are first turned into outline coordinates, and hit tests use a context with the view's
// zoom and scroll. A drag changes nothing until the release: the press stores its origin, moves
// update only the current point, and OutlineRelease applies the difference. Changes to the outline
// go through EditOutline, which records the undo step.
constexpr int32_t kSegmentPixels = 6;

// How many entries from the selection's index on belong to it.
int32_t SelectionLength(OutlineSelection kind) {
    // Works because each selection kind has its number of entries as its value; a new kind must
    // keep to that.
    return static_cast<int32_t>(kind);
}

} // namespace

// Undoes the scroll, then the scale, and rounds to the nearest unit: client 50 with scroll 100 at
// scale 1.5 gives 100.
CPathPoint CMarkView::OutlinePointAt(QPoint ptClient) const {
    const auto at = [this](int nClient, const QScrollBar* pBar) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(std::llround((nClient + pBar->value()) / Scale()), INT32_MIN, INT32_MAX));
    };
    return {at(ptClient.x(), horizontalScrollBar()), at(ptClient.y(), verticalScrollBar())};
}

// The opposite mapping to OutlinePointAt, from outline to screen, so that hit distances can be
// judged in screen pixels at any zoom.
CRecordingDC CMarkView::HitContext() const {
    CRecordingDC dc;
    dc.SetWorldTransform({Scale(), 0, 0, Scale(), -double(horizontalScrollBar()->value()),
                          -double(verticalScrollBar()->value())});
    return dc;
}

void CMarkView::SetOutlineTool(int nTool) {
    CancelOutlineOperation();
    // Must follow the cancel, which sets the tool back to outlineSelect.
    m_nOutlineTool = nTool;
    m_bZoomTool = false;
    UpdateCursor();
}

void CMarkView::CancelOutlineOperation() {
    // Worked out before the reset, so that a cancel with nothing on show costs no repaint.
    const bool bShown = m_nDragIndex >= 0 || m_nHighlight >= 0 || m_nSelKind != OutlineSelection::none;
    m_nDragIndex = -1;
    m_nHighlight = -1;
    m_nSelKind = OutlineSelection::none;
    m_nSelIndex = -1;
    m_nOutlineTool = outlineSelect;
    if (bShown)
        Repaint();
}

// Runs the edit on the outline and compares it with a copy taken before. An edit that changes
// nothing leaves no undo step and no modified mark. The outline must exist.
template <class Edit> void CMarkView::EditOutline(Edit edit) {
    COtlObj& outline = *m_conversion.m_pOutline;
    const COtlObj before = outline;
    edit(outline);
    if (outline == before)
        return;
    m_outlineUndo.Snapshot(before, m_nUndoDepth);
    m_bModified = true;
}

bool CMarkView::StartDragOnSelection(CPathPoint pt, bool bSmooth) {
    const COtlObj& outline = *m_conversion.m_pOutline;
    const int32_t nHit = outline.HitPoint(HitContext(), pt, false);
    if (nHit < 0 || m_nSelKind == OutlineSelection::none)
        return false;
    // The selection's entries, counted on across the path's end.
    for (int32_t i = 0; i < SelectionLength(m_nSelKind); ++i) {
        // The modulo carries the selection over the path's end: with 12 entries, three selected
        // from index 11 are 11, 0 and 1.
        if ((m_nSelIndex + i) % outline.GetCount() != nHit)
            continue;
        m_nDragIndex = nHit;
        // Both points start equal, so a release without a move gives a shift of zero.
        m_ptDragOrigin = m_ptDragStart = pt;
        m_bSmooth = bSmooth;
        viewport()->update();
        return true;
    }
    return false;
}

void CMarkView::OutlinePress(QPoint ptClient, Qt::KeyboardModifiers modifiers) {
    if (!m_conversion.m_pOutline)
        return;
    COtlObj& outline = *m_conversion.m_pOutline;
    const CPathPoint pt = OutlinePointAt(ptClient);
    const CRecordingDC dc = HitContext();
    switch (m_nOutlineTool) {
    case outlineSelect: {
        m_nDragIndex = -1;
        const bool bSmooth = modifiers.testFlag(Qt::ShiftModifier);
        // A selected anchor is dropped here, so the press goes straight to a new hit test and does
        // not try to drag the old selection first.
        if (m_nSelKind == OutlineSelection::anchor)
            m_nSelKind = OutlineSelection::none;
        // Tried before HitTest, which would overwrite the selection being grabbed.
        if (m_nSelKind != OutlineSelection::none && StartDragOnSelection(pt, bSmooth))
            return;
        const bool bHadSelection = m_nSelKind != OutlineSelection::none;
        m_nSelKind = outline.HitTest(dc, pt, m_nSelIndex);
        if (m_nSelKind == OutlineSelection::none) {
            m_nSelIndex = -1;
            if (bHadSelection)
                Repaint();
            return;
        }
        // The press that selects can also begin the drag, if it lies on one of the selection's
        // points.
        StartDragOnSelection(pt, bSmooth);
        Repaint();
        return;
    }
    case outlineDeleteBreak:
        // Deletes only the point that a move has highlighted, and only if the press still hits it.
        if (m_nHighlight < 0 || outline.HitPoint(dc, pt, true) != m_nHighlight)
            return;
        {
            const int32_t nAnchor = m_nHighlight;
            // Cleared before the edit, since deleting shifts the entries and the old index could
            // name another point.
            m_nHighlight = -1;
            EditOutline([&](COtlObj& edited) { edited.DeleteBreak(nAnchor, m_context.m_prompter); });
        }
        Repaint();
        return;
    case outlineAddBreak:
    case outlineLineCurve: {
        // The reach is fixed on the screen, so in outline units it shrinks as the zoom grows: six
        // pixels at scale 2 are three units.
        const int32_t nTolerance = COtlObj::DeviceToLogical(dc, kSegmentPixels);
        const bool bAdd = m_nOutlineTool == outlineAddBreak;
        // With true the call only asks whether a segment is in reach; the change itself is made
        // with false inside EditOutline, where it is recorded.
        const bool bHit = bAdd ? outline.InsertBreak(pt, nTolerance, true)
                               : outline.ToggleSegmentKind(pt, nTolerance, true);
        if (!bHit)
            return;
        EditOutline([&](COtlObj& edited) {
            if (bAdd)
                edited.InsertBreak(pt, nTolerance, false);
            else
                edited.ToggleSegmentKind(pt, nTolerance, false);
        });
        Repaint();
        return;
    }
    default:
        return;
    }
}

void CMarkView::OutlineMove(QPoint ptClient, Qt::KeyboardModifiers modifiers) {
    if (!m_conversion.m_pOutline)
        return;
    const CPathPoint pt = OutlinePointAt(ptClient);
    if (m_nDragIndex >= 0) {
        m_ptDragStart = pt;
        // Shift is read anew on each move, so its state at the last move decides what the release
        // applies.
        m_bSmooth = modifiers.testFlag(Qt::ShiftModifier);
        viewport()->update();
        return;
    }
    if (m_nOutlineTool != outlineDeleteBreak)
        return;
    const int32_t nHit = m_conversion.m_pOutline->HitPoint(HitContext(), pt, true);
    if (nHit != m_nHighlight) {
        m_nHighlight = nHit;
        viewport()->update();
    }
}

void CMarkView::OutlineRelease() {
    const int32_t nIndex = m_nDragIndex;
    // Cleared first, so the drag is over whether or not it can be applied.
    m_nDragIndex = -1;
    COtlObj& outline = *m_conversion.m_pOutline;
    const int32_t dx = m_ptDragStart.x - m_ptDragOrigin.x, dy = m_ptDragStart.y - m_ptDragOrigin.y;
    const CDeviceRect canvas{0, 0, outline.GetCanvasWidth(), outline.GetCanvasHeight()};
    // A drag that does not fit the canvas is dropped and the outline stays as it was.
    if (outline.DragFits(nIndex, dx, dy, m_bSmooth, canvas))
        EditOutline([&](COtlObj& edited) { edited.ApplyDrag(nIndex, dx, dy, m_bSmooth); });
    Repaint();
}

} // namespace mark
