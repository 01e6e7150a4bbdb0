// Selecting by click and by rubber band, and keeping the frame, the tool bars and the current
// attributes in step with what is selected.
#include "document/KELMORNDoc.h"
#include "model/EllipseObject.h"
#include "model/ImageObject.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "model/RotatePointAbout.h"
#include "model/SplineObject.h"
#include "platform/DeviceContext.h"
#include "platform/qt/QtPainterDC.h"
#include "view/KELMORNView.h"
#include "view/PointerPosition.h"
#include "view/ViewHost.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns a drag of the pointer into a selection and carries attributes between the selected
// objects, the current settings and the tool bars. The band methods track the drag in client
// pixels, and TrackSelection then treats it as a click or as a rectangle in model coordinates. It
// next adopts attributes that the objects share and refreshes the tool bars, which read what
// CollectSelection gathered into the view's members. The two apply methods go the other way,
// writing to the objects and marking the selection's edits as pending.
constexpr int32_t kBandClickPixels = 21;
constexpr int32_t kClickTolerancePixels = 10;
constexpr uint32_t kWhite = 0xFFFFFF;

bool IsPicture(const CDrawObject& object) {
    return object.GetType() == otImage || object.GetType() == otMetafile;
}

bool IsOpenEllipseArc(const CEllipseObject& ellipse) {
    const double dSweep = std::fabs(ellipse.m_dEndParam - ellipse.m_dStartParam);
    // A sweep of a full 2 pi counts as a whole ellipse even when the closed flag is 0; the small
    // slack absorbs rounding in the parameters. A sweep of pi with the flag at 0 is open.
    return ellipse.m_nClosed == 0 && dSweep < 2.0 * std::numbers::pi - 1e-12;
}

// Kinds that take no fill: lines, arcs, pictures and the open figures.
bool TakesNoFill(const CDrawObject& object) {
    switch (object.GetType()) {
    case otLine:
    case otArc:
    case otImage:
    case otMetafile:
        return true;
    case otPolyline:
        return !static_cast<const CPolylineObject&>(object).IsClosed();
    case otEllipse:
        return IsOpenEllipseArc(static_cast<const CEllipseObject&>(object));
    case otSpline:
        return !static_cast<const CSplineObject&>(object).IsClosed();
    default:
        return false;
    }
}

CDeviceRect NormalisedRect(CDevicePoint a, CDevicePoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

bool CKELMORNView::SelectAtPoint(const CPointD& pt, uint32_t nFlags, const CPointD& tolerance) {
    // In Clip Image mode the image's clip outline is what a click meets.
    m_doc.m_bShowTraceResults = m_bClipImage;
    // The flag is meant for this one call and is dropped straight after it, so later work on the
    // document doesn't see it.
    const bool bSelected = m_doc.ClickSelect(pt, nFlags, tolerance);
    m_doc.m_bShowTraceResults = false;
    return bSelected;
}

void CKELMORNView::SelectByClick(CDevicePoint ptDoc, uint32_t nFlags, int32_t nTolerancePixels) {
    const CDevicePoint tolerance = PixelsToDoc({nTolerancePixels, nTolerancePixels});
    const CPointD pt = DocUnitsToModel(ptDoc, m_doc.m_page.m_ptExtMin.x, m_doc.m_page.m_ptExtMax.y);
    // The tolerance is a distance, not a position, so it is only scaled and takes no page extents:
    // 500 document units become 0.5.
    SelectAtPoint(pt, nFlags, {tolerance.x * 0.001, tolerance.y * 0.001});
    m_bSelectionActive = !m_doc.m_selection.m_objects.empty();
}

bool CKELMORNView::BeginSelectionBand(uint32_t nFlags, CDevicePoint ptClient) {
    // A refusal comes before any band state is touched.
    if (m_doc.m_nToolMode != tmSelect && m_doc.m_nToolMode != tmEditPoint)
        return false;
    m_bBandTracking = true;
    // The flags of the press are kept because the selection is made with them at the release.
    m_nBandFlags = nFlags;
    m_ptBandStart = m_ptBandEnd = ptClient;
    DrawSelectionBand();
    return true;
}

void CKELMORNView::MoveSelectionBand(CDevicePoint ptClient) {
    if (ptClient == m_ptBandEnd)
        return;
    // Drawing the same band twice restores the pixels, so the old band is drawn again before its
    // end point changes. Swapping these steps would leave the old outline on the screen.
    DrawSelectionBand();
    m_ptBandEnd = ptClient;
    DrawSelectionBand();
}

void CKELMORNView::DrawSelectionBand() {
    const CDeviceRect rc = NormalisedRect(m_ptBandStart, m_ptBandEnd);
    const auto pDC = FeedbackDC();
    pDC->SetPen(CPen{CPen::Style::dot, 1, 0});
    pDC->SetRasterOp(CDeviceContext::RasterOp::notXorPen);
    const CDevicePoint corners[4] = {
        {rc.left, rc.top}, {rc.right, rc.top}, {rc.right, rc.bottom}, {rc.left, rc.bottom}};
    // Starting from the last corner closes the outline in four lines, each side drawn once; a side
    // drawn twice would cancel itself.
    pDC->MoveTo(corners[3].x, corners[3].y);
    for (const CDevicePoint& corner : corners)
        pDC->LineTo(corner.x, corner.y);
}

void CKELMORNView::EndSelectionBand() {
    if (!m_bBandTracking)
        return;
    DrawSelectionBand();
    // Cleared before TrackSelection, which may call EndMouseOperation, so that a repeated call of
    // this method meanwhile does nothing.
    m_bBandTracking = false;
    TrackSelection(m_nBandFlags, m_ptBandStart, m_ptBandEnd);
}

void CKELMORNView::TrackSelection(uint32_t nFlags, CDevicePoint ptStart, CDevicePoint ptEnd) {
    // Read first, because SelectByClick overwrites this flag.
    const bool bWasShown = m_bSelectionActive;
    const CDeviceRect band = NormalisedRect(ptStart, ptEnd);
    // One short side is enough to make it a click at the starting point: 200 by 15 pixels is a
    // click, 21 by 21 is a band.
    if (band.right - band.left < kBandClickPixels || band.bottom - band.top < kBandClickPixels) {
        SelectByClick(ClientToDoc(ptStart), nFlags, kClickTolerancePixels);
    } else {
        const double dMinX = m_doc.m_page.m_ptExtMin.x;
        const double dMaxY = m_doc.m_page.m_ptExtMax.y;
        const CPointD a = DocUnitsToModel(ClientToDoc({band.left, band.top}), dMinX, dMaxY);
        const CPointD b = DocUnitsToModel(ClientToDoc({band.right, band.bottom}), dMinX, dMaxY);
        // The conversion can turn the y axis over, so the corners are sorted again in model
        // coordinates.
        m_doc.SelectObjectsInRect(
            {0.0, 0.0}, nFlags,
            {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    AdoptCommonAttributes();
    const bool bAnySelected = !m_doc.m_selection.m_objects.empty();
    // Only a change between nothing and something selected matters here; replacing one selection
    // by another touches neither branch.
    if (!bWasShown && bAnySelected)
        m_bSelectionActive = true;
    else if (bWasShown && !bAnySelected)
        EndMouseOperation();
    LeaveClipImageMode();
    RefreshToolbars();
    InvalidatePage();
}

CDeviceRect CKELMORNView::GetTrackerRect() const {
    const auto& objects = m_doc.m_selection.m_objects;
    if (objects.empty())
        return {};
    // The box starts inside out so that the first point sets all four sides. The early return for
    // an empty selection keeps these start values from reaching the conversion.
    CRectD box{1e300, 1e300, -1e300, -1e300};
    const auto take = [&box](const CPointD& pt, double dGrow) {
        box.minX = std::min(box.minX, pt.x - dGrow);
        box.minY = std::min(box.minY, pt.y - dGrow);
        box.maxX = std::max(box.maxX, pt.x + dGrow);
        box.maxY = std::max(box.maxY, pt.y + dGrow);
    };
    if (objects.size() > 1 && m_doc.m_selection.m_pFrame)
        for (const CPointD& pt : m_doc.m_selection.m_pFrame->m_ptFrame)
            take(pt, 0.0);
    for (const auto& pObject : objects) {
        // A line width of 10 grows the box by 0.5 on each side; a spline's width is left out.
        const double dGrow = pObject->GetType() == otSpline ? 0.0 : pObject->m_nLineWidth * 0.05;
        for (const CPointD& pt : pObject->m_ptFrame)
            take(pt, dGrow);
        if (pObject->GetType() == otImage)
            if (const auto& pOutline = static_cast<const CImageObject&>(*pObject).m_pTraceResult)
                for (const CPointD& pt : pOutline->m_ptFrame)
                    take(pt, 0.0);
    }
    const CDeviceRect rc = NormalisedRect(DocToClient(MmToDocUnits({box.minX, box.maxY})),
                                          DocToClient(MmToDocUnits({box.maxX, box.minY})));
    // The extra pixel on each side gives even a box without width a rectangle two pixels wide.
    return {rc.left - 1, rc.top - 1, rc.right + 1, rc.bottom + 1};
}

size_t CKELMORNView::CollectSelection(CSelectionPosition* pPosition, bool bAsFrame) {
    const auto& objects = m_doc.m_selection.m_objects;
    // The text results are reset before the empty check, so an empty selection doesn't keep those
    // of the one before.
    m_textDiffers = {};
    m_nTextObjects = 0;
    m_nTextKinds = 0;
    if (objects.empty())
        return 0;
    bool bAngleValid = true;
    for (const auto& pObject : objects) {
        // Each object overwrites the records of the one before, so the last object's line and fill
        // remain. AdoptCommonAttributes is the method that asks for agreement.
        m_lineSelection = pObject->GetLineAttributes();
        m_fillSelection = pObject->GetFillRecord();
        CollectTextAttributes(*pObject);
        // A line has no angle of its own unless the caller asks for the frame; a picture rules the
        // angle out in both cases.
        if ((pObject->GetType() == otLine && !bAsFrame) || IsPicture(*pObject))
            bAngleValid = false;
    }
    if (pPosition) {
        const bool bFrame = objects.size() > 1 || bAsFrame;
        // Until a frame exists the first object stands in for it.
        const CDrawObject& target =
            bFrame && m_doc.m_selection.m_pFrame ? *m_doc.m_selection.m_pFrame : *objects.front();
        const auto& corners = target.m_ptFrame;
        const CPointD centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        CRectD box{1e300, 1e300, -1e300, -1e300};
        for (const CPointD& corner : corners) {
            // Turning the corners back about the centre gives the size before rotation. A 40 by 20
            // object centred on (50, 50) and turned a quarter stands 20 wide and 40 high, yet is
            // reported as 40 by 20 with its lowest corner at (30, 40).
            const CPointD pt = RotatePointAbout(-target.m_dRotation, centre, corner);
            box.minX = std::min(box.minX, pt.x);
            box.minY = std::min(box.minY, pt.y);
            box.maxX = std::max(box.maxX, pt.x);
            box.maxY = std::max(box.maxY, pt.y);
        }
        *pPosition = {bFrame,
                      box.minX,
                      box.minY,
                      box.maxX - box.minX,
                      box.maxY - box.minY,
                      bAngleValid ? target.m_dRotation : 0.0,
                      bAngleValid};
    }
    return objects.size();
}

void CKELMORNView::AdoptCommonAttributes() {
    const auto& objects = m_doc.m_selection.m_objects;
    // A single picture among the objects stops the adoption for all of them.
    if (objects.empty() || std::ranges::any_of(objects, [](const auto& p) { return IsPicture(*p); }))
        return;
    const CLineAttributes line = objects.front()->GetLineAttributes();
    const CFillRecord fill = objects.front()->GetFillRecord();
    // Line and fill are judged separately: objects with equal lines but different fills change
    // only the current line.
    if (std::ranges::all_of(objects, [&line](const auto& p) { return p->GetLineAttributes() == line; }))
        m_lineCurrent = line;
    if (std::ranges::all_of(objects, [&fill](const auto& p) { return p->GetFillRecord() == fill; }))
        m_fillCurrent = fill;
}

void CKELMORNView::ApplyLineAttributes(const CLineAttributes& line) {
    // Pictures get a fixed white line record in place of the requested one.
    for (const auto& pObject : m_doc.m_selection.m_objects)
        pObject->SetLineAttributes(IsPicture(*pObject) ? CLineAttributes{kWhite, 5, 1} : line);
    m_doc.m_selection.m_bEditsPending = true;
}

void CKELMORNView::ApplyFillAttributes(const CFillRecord& fill) {
    for (const auto& pObject : m_doc.m_selection.m_objects) {
        // Each object gets its own copy, so clearing the fill type for a line doesn't take the
        // fill from a rectangle after it.
        CFillRecord own = fill;
        if (TakesNoFill(*pObject))
            own.m_nFillType = 0;
        pObject->SetFillRecord(own);
    }
    m_doc.m_selection.m_bEditsPending = true;
}

void CKELMORNView::LeaveClipImageMode() {
    if (!m_doc.IsImageSelected()) {
        m_bClipImage = false;
        m_bClipOutline = false;
    }
}

void CKELMORNView::RefreshToolbars() {
    if (!m_pHost)
        return;
    // This call also fills the two selection records shown below, so it has to come first. The
    // null pointer skips the position.
    const bool bSelected = CollectSelection(nullptr, false) != 0;
    m_pHost->ShowLineAttributes(bSelected ? m_lineSelection : m_lineCurrent);
    m_pHost->ShowFillAttributes(bSelected ? m_fillSelection : m_fillCurrent);
}
