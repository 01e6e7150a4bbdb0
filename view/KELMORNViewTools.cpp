// The creation protocol of the drawing tools: the tool state, the begin and event dispatch by
// mode, and the steps every tool shares.
#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "model/DrawObject.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"

#include <utility>

namespace {

// Runs the drawing tools through one protocol: a table of handlers per mode, a state derived from
// the selection, and shared begin, finish and discard steps. BeginCreation calls a tool's begin
// handler, which hands its new object to BeginObject. DispatchToolEvent then routes later events
// to the handlers as long as PendingObject finds that object. FinishObject gives it its attributes
// and commits it, while DiscardPendingObject removes it. The document's selection carries the
// state between calls: its objects, m_bEditsPending and m_nEditCounter, together with the view's
// m_bSelectionActive. In clip mode the object under construction hangs on the selected image
// instead of joining the selection.
constexpr CLineAttributes kClipOutlineLine{0, CDrawObject::lsNull, 1};
constexpr CFillRecord kClipOutlineFill{CDrawObject::fmTransparent, 0xFFFFFF, 0, 0, 0xFFFFFF, 50, 50, 0.0};

} // namespace

// Maps a mode to its handlers, listed in the order begin, move, press, double click, Enter,
// Escape, abandon. The tables are static, so the returned pointer stays valid after the call. A
// mode without a creation tool gives nullptr, which callers must test.
const CKELMORNView::CToolHandlers* CKELMORNView::ToolHandlersOf(int32_t nMode) {
    // An event a mode does not use is never sent to it; the handlers keep the table's shape.
    static const CToolHandlers kLine{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginLine(pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveLine(f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndLine(f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndLine(f, pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPendingObject(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPendingObject(); },
    };
    // The open and closed variants share one table builder. bClosed is a template argument, so the
    // handlers can use it without capturing anything.
    static constexpr auto polyline = []<bool bClosed>() {
        return CToolHandlers{
            [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginPolyline(pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MovePolyline(bClosed, f, pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.AddPolylinePoint(f, pt); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.EndPolyline(bClosed); },
            [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EnterPolyline(bClosed, pt); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.StepBackPolyline(bClosed, false); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.StepBackPolyline(bClosed, true); },
        };
    };
    static const CToolHandlers kPolyline = polyline.operator()<false>();
    static const CToolHandlers kPolygon = polyline.operator()<true>();
    static constexpr auto spline = []<bool bClosed>() {
        return CToolHandlers{
            [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginSpline(bClosed, pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveSpline(bClosed, f, pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.AddSplinePoint(bClosed, f, pt); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.EndSpline(bClosed); },
            [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EnterSpline(bClosed, pt); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.StepBackSpline(bClosed, false); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.StepBackSpline(bClosed, true); },
        };
    };
    static const CToolHandlers kSpline = spline.operator()<false>();
    static const CToolHandlers kClosedSpline = spline.operator()<true>();
    static const CToolHandlers kRectangle{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginRectangle(pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveRectangle(f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndRectangle(f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndRectangle(f, pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelRectangle(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelRectangle(); },
    };
    static const CToolHandlers kRoundRect{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginRoundRect(pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveRoundRect(f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndRoundRect(f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndRoundRect(f, pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelRectangle(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelRectangle(); },
    };
    static const CToolHandlers kCircle{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginEllipse(pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveCircle(true, f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndEllipse(true, true, f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndEllipse(true, true, f, pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelEllipse(false); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelEllipse(true); },
    };
    // The arc's first press fixes the start angle, the next one finishes.
    static const ToolHandler arcPress = [](CKELMORNView& v, uint32_t f, CDevicePoint pt) {
        return v.m_doc.m_selection.m_nEditCounter == 0 ? v.FixArcStart(f, pt)
                                                       : v.EndEllipse(false, false, f, pt);
    };
    static const CToolHandlers kArc{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginEllipse(pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveCircle(false, f, pt); },
        arcPress,
        arcPress,
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelEllipse(false); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelEllipse(true); },
    };
    static const CToolHandlers kEllipse{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginEllipse(pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveEllipse(true, f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndEllipse(true, false, f, pt); },
        [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.EndEllipse(true, false, f, pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelEllipse(false); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.CancelEllipse(true); },
    };
    static const CToolHandlers kImage{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginImagePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.MovePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EndImagePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EndImagePlacement(pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPendingObject(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPendingObject(); },
    };
    // Press and double click both go to PressText, which decides by the mouse angle setting and
    // the edit counter whether to fix the position or finish.
    static constexpr auto text = []<bool bCutText>() {
        return CToolHandlers{
            [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.AskAndBeginText(bCutText, pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.MoveText(f, pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.PressText(bCutText, f, pt); },
            [](CKELMORNView& v, uint32_t f, CDevicePoint pt) { return v.PressText(bCutText, f, pt); },
            nullptr,
            [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EscapeText(bCutText, pt); },
            [](CKELMORNView& v, uint32_t, CDevicePoint) {
                // Unlike Escape, abandoning never opens the dialog again. If the text was already
                // being turned, CancelText only takes that step back and leaves the object
                // pending; the tool commands call EndMouseOperation next, which clears it.
                v.CancelText();
                return 1;
            },
        };
    };
    static const CToolHandlers kText = text.operator()<false>();
    static const CToolHandlers kCutText = text.operator()<true>();
    static const CToolHandlers kMetafile{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginMetafilePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.MovePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EndMetafilePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EndMetafilePlacement(pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPlacement(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPlacement(); },
    };
    // There is nothing to begin here: ReadOutlineResult puts the trace into the selection and sets
    // this mode itself.
    static const CToolHandlers kTracedOutlines{
        [](CKELMORNView&, uint32_t, CDevicePoint) { return 0; },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.MoveLastSelectedTo(pt.x, pt.y); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.DropTracedOutlines(pt.x, pt.y); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.DropTracedOutlines(pt.x, pt.y); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardTracedOutlines(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardTracedOutlines(); },
    };
    static const CToolHandlers kTemplate{
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.BeginTemplatePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.MoveTemplatePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EndTemplatePlacement(pt); },
        [](CKELMORNView& v, uint32_t, CDevicePoint pt) { return v.EndTemplatePlacement(pt); },
        nullptr,
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPlacement(); },
        [](CKELMORNView& v, uint32_t, CDevicePoint) { return v.DiscardPlacement(); },
    };
    switch (nMode) {
    case tmTracedOutlines:
        return &kTracedOutlines;
    case tmTemplate:
    case tmShape:
        return &kTemplate;
    case tmText:
        return &kText;
    case tmCutText:
        return &kCutText;
    case tmImage:
        return &kImage;
    case tmMetafile:
        return &kMetafile;
    case tmLine:
        return &kLine;
    case tmPolyline:
        return &kPolyline;
    case tmRectangle:
        return &kRectangle;
    case tmPolygon:
        return &kPolygon;
    case tmCircle:
        return &kCircle;
    case tmArc:
        return &kArc;
    case tmEllipse:
        return &kEllipse;
    case tmRoundRect:
        return &kRoundRect;
    case tmSpline:
        return &kSpline;
    case tmClosedSpline:
        return &kClosedSpline;
    default:
        return nullptr;
    }
}

// Derives the state from the selection instead of storing it. No objects means idle, and so does
// one object with neither an active selection nor pending edits. One object with pending edits and
// no active selection is being created; anything else is selected, for example two objects, or one
// while m_bSelectionActive is set. Although const, the call can change the document's tool mode in
// clip mode.
ToolState CKELMORNView::GetToolState() const {
    if (m_bClipImage) {
        // The outline being drawn hangs on the image; a finished one puts the drawing tool down.
        if (!m_bClipOutline && m_doc.SelectedImageHasOutline())
            return ToolState::creating;
        // The test is numeric and relies on the order of the ToolMode values: modes below tmLine
        // are kept.
        if (m_bClipOutline && m_doc.m_nToolMode >= tmLine)
            m_doc.m_nToolMode = tmSelect;
    }
    const CDrawSelection& selection = m_doc.m_selection;
    const size_t nObjects = selection.m_objects.size();
    if (nObjects == 0 || (nObjects == 1 && !m_bSelectionActive && !selection.m_bEditsPending))
        return ToolState::idle;
    // Edits must be pending by now, since the test above has already returned idle for a single
    // object without them.
    if (nObjects == 1 && !m_bSelectionActive)
        return ToolState::creating;
    return ToolState::selected;
}

// Sends teAbandon to the current tool, so it must run before the mode changes. When nothing is
// being created it returns the state's numeric value and sends no event; otherwise it returns the
// dispatcher's answer.
int CKELMORNView::AbandonPendingCreation() {
    const ToolState state = GetToolState();
    if (state != ToolState::creating)
        return static_cast<int>(state);
    const CDevicePoint pt = LastPointerDoc();
    return DispatchToolEvent(0, pt.x, pt.y, teAbandon);
}

// Calls the begin handler directly, because DispatchToolEvent would skip it: no object is pending
// yet. The result is 0 for a mode without handlers, otherwise the handler's own answer.
int CKELMORNView::BeginCreation(int32_t x, int32_t y) {
    const CToolHandlers* pTool = ToolHandlersOf(m_doc.m_nToolMode);
    return pTool ? pTool->m_pfnBegin(*this, 0, {x, y}) : 0;
}

int CKELMORNView::DispatchToolEvent(uint32_t nFlags, int32_t x, int32_t y, int nEvent) {
    // The mode is kept from before the call because a handler may change it, as DropTracedOutlines
    // does when it sets tmSelect. The answer below must be judged by the tool that received the
    // event.
    const int32_t nMode = m_doc.m_nToolMode;
    const CToolHandlers* pTool = ToolHandlersOf(nMode);
    if (!pTool)
        return 0;
    ToolHandler pfnHandler = nullptr;
    switch (nEvent) {
    case teMove:
        pfnHandler = pTool->m_pfnMove;
        break;
    case tePress:
        pfnHandler = pTool->m_pfnPress;
        break;
    case teDoubleClick:
        pfnHandler = pTool->m_pfnDoubleClick;
        break;
    case teEnter:
        pfnHandler = pTool->m_pfnEnter;
        break;
    case teEscape:
        pfnHandler = pTool->m_pfnEscape;
        break;
    case teAbandon:
        pfnHandler = pTool->m_pfnAbandon;
        break;
    default:
        break;
    }
    // Every handler needs the object under construction; a declined step keeps the tool's mode,
    // except with the text tools, whose Escape may end in the dialog's Cancel.
    const int nAnswer = pfnHandler && PendingObject() ? pfnHandler(*this, nFlags, {x, y}) : 1;
    // Outside the text tools the handler's answer is dropped. A DropTracedOutlines that returns 0,
    // for example, is still reported as 1. An event without a handler, or one arriving with no
    // object pending, also counts as 1.
    return nMode == tmText || nMode == tmCutText ? nAnswer : 1;
}

// Gives the object under construction without passing ownership, or nullptr in any other state.
// Outside clip mode, creating implies exactly one object in the selection, so back() is valid. In
// clip mode the document is asked instead, because BeginObject does not put the outline into
// m_objects.
CDrawObject* CKELMORNView::PendingObject() const {
    if (GetToolState() != ToolState::creating)
        return nullptr;
    return m_bClipImage ? m_doc.GetSelectedImage(true) : m_doc.m_selection.m_objects.back().get();
}

// In clip mode only a tool that builds an outline may begin, and only with an image selected; the
// text tools pass false and are turned away. Otherwise the selection must be empty, since a second
// object in it would make GetToolState report selected instead of creating.
bool CKELMORNView::CanBeginObject(bool bBuildsClipOutline) const {
    if (m_bClipImage)
        return bBuildsClipOutline && m_doc.IsImageSelected();
    return m_doc.m_selection.m_objects.empty();
}

// Converts a device point with the page's smallest x and largest y as reference, then passes it
// through SnapToGrid. Handlers should take their points from here so that moves and presses land
// on the same positions.
CPointD CKELMORNView::ToolPoint(CDevicePoint ptDoc) const {
    CPointD pt = DocUnitsToModel(ptDoc, m_doc.m_page.m_ptExtMin.x, m_doc.m_page.m_ptExtMax.y);
    SnapToGrid(&pt);
    return pt;
}

// Takes ownership of a new object and makes it the pending one. The rotation is reset here, so a
// caller that wants another value must set it afterwards, as BeginText does through the reference
// it kept.
void CKELMORNView::BeginObject(std::unique_ptr<CDrawObject> pObject) {
    pObject->m_dRotation = 0.0;
    pObject->m_bSelected = true;
    if (m_bClipImage) {
        pObject->m_nSourceIndex = 0;
        m_doc.SetSelectedImageOutline(std::move(pObject));
    } else {
        // The index is the first one past the page's objects: with 12 objects on the page, the new
        // one gets 12.
        pObject->m_nSourceIndex = static_cast<int32_t>(m_doc.m_page.m_objects.size());
        m_doc.m_selection.m_objects.push_back(std::move(pObject));
    }
    // Without this flag GetToolState would call a single new object idle, and no further event
    // would reach the tool.
    m_doc.m_selection.m_bEditsPending = true;
    m_doc.m_selection.m_nEditCounter = 0;
    // This first XOR drawing is the one the tool's next step erases by drawing it again, so the
    // object must already be in place.
    XorDrawSelection(false);
    m_doc.SetModifiedFlag(true);
}

// Ends a creation: attributes, layer and colour are set on the object before the commit. A
// successful commit leaves it as the active selection, and in clip mode marks the outline as
// finished. The return value is 1 even when the commit fails.
int CKELMORNView::FinishObject(CDrawObject& object, bool bClosedFigure) {
    if (m_bClipImage) {
        SetClipOutlineAttributes(object);
    } else {
        object.SetLineAttributes(m_lineCurrent);
        // The fill is changed in a copy, so an open figure loses its fill without altering the
        // current fill for the next object.
        CFillRecord fill = m_fillCurrent;
        if (!bClosedFigure)
            fill.m_nFillType = CDrawObject::fmTransparent;
        object.SetFillRecord(fill);
    }
    m_doc.AssignLayer(object);
    m_doc.RegisterObjectColor(object, GetSettingsContext().m_nPlotterModel);
    m_doc.m_selection.m_nEditCounter = 0;
    m_bSelectionActive = m_doc.CommitSelectionEdits(false);
    m_bClipOutline = m_bClipImage && m_bSelectionActive;
    // A draft that could not be committed must not linger as a selection without a page object.
    if (!m_bSelectionActive)
        m_doc.ClearSelection();
    ClearFeedback();
    return 1;
}

void CKELMORNView::SetClipOutlineAttributes(CDrawObject& object) {
    // A clip outline only bounds the picture: it is never drawn or filled itself.
    object.SetLineAttributes(kClipOutlineLine);
    object.SetFillRecord(kClipOutlineFill);
}

// Removes the pending object and returns 1, or returns 0 when the selection is empty. The XOR
// drawing has to be erased first, while the object is still there to be drawn. CancelText passes
// this result on, and EscapeText takes its 1 as the sign to ask for a new text.
int CKELMORNView::DiscardPendingObject() {
    auto& objects = m_doc.m_selection.m_objects;
    if (objects.empty())
        return 0;
    XorDrawSelection(false);
    // In clip mode m_objects has no entry for the outline, so pop_back would remove something
    // else.
    if (m_bClipImage)
        m_doc.DeleteSelectedImageOutline();
    else
        objects.pop_back();
    // The edit went with the object: nothing is left to commit.
    m_doc.m_selection.m_bEditsPending = false;
    m_doc.m_selection.m_nEditCounter = 0;
    ClearFeedback();
    return 1;
}

// Brings the view to rest before another tool starts. The order matters: an unfinished clip
// outline goes first, then a drag is ended, and only then is an active selection committed and
// deselected. Without an active selection nothing is committed and the selection is just emptied.
void CKELMORNView::EndMouseOperation() {
    // A half-drawn clip outline must not be committed with its image.
    if (m_bClipImage && GetToolState() == ToolState::creating)
        DiscardPendingObject();
    if (m_bDragging)
        EndDrag(false);
    if (m_bSelectionActive) {
        m_doc.CommitSelectionEdits(false);
        m_doc.DeselectAll();
        m_bSelectionActive = false;
    } else {
        // An object still being created is dropped, so its pending flag is cleared before the
        // selection is emptied.
        if (GetToolState() == ToolState::creating)
            m_doc.m_selection.m_bEditsPending = false;
        m_doc.ClearSelection();
    }
    ClearFeedback();
}
