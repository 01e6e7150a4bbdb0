/*
 * Holds the zoom factor and scroll position of a view and converts between document units, logical
 * pixels (the zoomed document with its margin) and client pixels. A zoom call sets m_dZoom, works
 * out the logical size, the steps and the bars from it, and then reports through
 * OnScrollStateChanged and OnZoomChanged. Scroll positions are kept in bar units of
 * m_sizeMultiplier pixels and snapped to document units. The right-button zoom band is kept in
 * document units and drawn not-xor, so every drawing needs an identical second one to erase it.
 */
#include "view/ZoomView.h"

#include "platform/DeviceContext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace {

// Converting a double outside the range of int32_t is undefined, so the value is limited first.
int32_t ToInt(double v) {
    return static_cast<int32_t>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

// a × b ÷ c, rounded half away from zero.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    // The product is formed in double and cannot overflow; a divisor of zero gives -1.
    return c == 0 ? -1 : ToInt(std::round(double(a) * double(b) / double(c)));
}

int32_t CeilDiv(int32_t a, int32_t b) {
    return ToInt(std::ceil(double(a) / double(b)));
}

// Pixels per bar unit: 1 up to kMaxScrollRange, and 2 from one pixel beyond it, so that the bar's
// range stays within that limit.
int32_t Multiplier(int32_t nExtent) {
    return nExtent > CZoomView::kMaxScrollRange ? CeilDiv(nExtent, CZoomView::kMaxScrollRange) : 1;
}

// Cohen-Sutherland clipping of one edge to [0, cx - 1] x [0, cy - 1]; false when nothing is left.
bool ClipEdge(CDevicePoint& a, CDevicePoint& b, CDeviceSize client) {
    const int32_t xMax = client.cx - 1;
    const int32_t yMax = client.cy - 1;
    const auto outcode = [&](CDevicePoint p) {
        return (p.x < 0 ? 1 : 0) | (p.x > xMax ? 2 : 0) | (p.y < 0 ? 4 : 0) | (p.y > yMax ? 8 : 0);
    };
    int codeA = outcode(a);
    int codeB = outcode(b);
    while (codeA | codeB) {
        // Both ends lie beyond the same side, so no part of the edge can be inside.
        if (codeA & codeB)
            return false;
        // Each pass moves one outside end along the edge to the side it lies beyond. In a client
        // of 100 x 100, the edge from (-50, 20) to (50, 40) gets its start moved to (0, 20 + 20 *
        // 50 / 100) = (0, 30). The divisor is not zero, because the other end is not beyond that
        // same side.
        const int code = codeA ? codeA : codeB;
        CDevicePoint p;
        if (code & 1)
            p = {0, a.y + MulDiv(b.y - a.y, 0 - a.x, b.x - a.x)};
        else if (code & 2)
            p = {xMax, a.y + MulDiv(b.y - a.y, xMax - a.x, b.x - a.x)};
        else if (code & 4)
            p = {a.x + MulDiv(b.x - a.x, 0 - a.y, b.y - a.y), 0};
        else
            p = {a.x + MulDiv(b.x - a.x, yMax - a.y, b.y - a.y), yMax};
        if (code == codeA) {
            a = p;
            codeA = outcode(a);
        } else {
            b = p;
            codeB = outcode(b);
        }
    }
    return true;
}

} // namespace

// While the fit follows the size, ZoomToFit does the bars and the notification too. Otherwise the
// zoom stays and only the bars and the scroll limits change.
void CZoomView::SetTrueClientSize(CDeviceSize size) {
    m_sizeTrueClient = size;
    if (m_bFitFollowsSize && size.cx > 0 && size.cy > 0) {
        ZoomToFit();
        return;
    }
    UpdateBars();
    OnScrollStateChanged();
}

CDeviceSize CZoomView::GetClientSize() const {
    return {m_sizeTrueClient.cx - (m_bVertBar ? m_sizeScrollBar.cx : 0),
            m_sizeTrueClient.cy - (m_bHorzBar ? m_sizeScrollBar.cy : 0)};
}

// The margin is added on both sides, so document point 0 lies kDocMargin units into the logical
// area. m_dZoom is left alone, and the logical size counts one pixel per unit until a zoom call
// works it out.
void CZoomView::SetDocSize(int32_t cx, int32_t cy, int32_t nPageStep, int32_t nLineStep) {
    m_sizeDoc = {cx + 2 * kDocMargin, cy + 2 * kDocMargin};
    m_sizeReference = m_sizeDoc;
    m_sizeLogical = m_sizeDoc;
    m_sizeDocPage = {nPageStep, nPageStep};
    m_sizeDocLine = {nLineStep, nLineStep};
    UpdateScrollSizes();
    OnZoomChanged();
}

// Must follow every change of m_dZoom that does not set the logical size itself, and come before
// centring, which needs the new bars and limits.
void CZoomView::Recompute() {
    m_sizeLogical = {ToInt(std::trunc(m_sizeDoc.cx * m_dZoom)), ToInt(std::trunc(m_sizeDoc.cy * m_dZoom))};
    UpdateScrollSizes();
}

void CZoomView::ZoomIn(const std::optional<CDevicePoint>& anchor, double dFactor) {
    // Taken before the zoom changes, because the centre is converted with the current factor.
    const CDevicePoint ptAnchor = anchor.value_or(GetCenterDocPoint());
    // A zoom chosen by hand survives later resizes; only ZoomToFit turns the following on again.
    m_bFitFollowsSize = false;
    m_dZoom = std::min(m_dZoom * dFactor, kMaxZoom);
    Recompute();
    CenterOnDocPoint(ptAnchor);
    OnZoomChanged();
}

void CZoomView::ZoomOut(const std::optional<CDevicePoint>& anchor, double dFactor) {
    const CDevicePoint ptAnchor = anchor.value_or(GetCenterDocPoint());
    m_bFitFollowsSize = false;
    m_dZoom /= dFactor;
    if (m_dZoom <= kMinZoom)
        m_dZoom = kMinZoom;
    Recompute();
    CenterOnDocPoint(ptAnchor);
    OnZoomChanged();
}

void CZoomView::ZoomToRect(const CDeviceRect& rect) {
    const CDeviceRect r = rect.Normalized();
    const CDeviceSize client = GetClientSize();
    // An empty rectangle has no zoom that fits it.
    if (r.IsEmpty() || client.cx <= 0 || client.cy <= 0)
        return;
    // The smaller ratio lets both sides fit: 400 x 100 units in a client of 800 x 600 give the
    // lesser of 801 / 400 and 601 / 100, about 2.0, before the limit of kMaxZoom.
    const double dZoom =
        std::min(double(client.cx + 1) / (r.right - r.left), double(client.cy + 1) / (r.bottom - r.top));
    m_bFitFollowsSize = false;
    m_dZoom = std::min(dZoom, kMaxZoom);
    Recompute();
    // The sums are formed in double, so large coordinates cannot overflow.
    CenterOnDocPoint({ToInt((double(r.left) + r.right) / 2), ToInt((double(r.top) + r.bottom) / 2)});
    OnZoomChanged();
}

void CZoomView::ZoomToFit() {
    // Set before the size test, so that a fit asked for too early is made up by SetTrueClientSize
    // when a real size arrives.
    m_bFitFollowsSize = true;
    CDeviceSize size = m_sizeTrueClient;
    // A zoom of 0 would divide every later conversion by zero: the fit waits for a size.
    if (size.cx <= 0 || size.cy <= 0 || m_sizeReference.cx <= 0 || m_sizeReference.cy <= 0)
        return;
    // Shrinks the client area to the document's proportions. For 2000 x 1000 units in 800 x 600
    // pixels, 2 is more than 1.33, so the height becomes 400 and the zoom 800 / 2000 = 0.4. This
    // zoom is not held to kMinZoom or kMaxZoom.
    const double dAspect = double(m_sizeReference.cx) / m_sizeReference.cy;
    const double dClientAspect = double(size.cx) / size.cy;
    if (dAspect > dClientAspect)
        size.cy = ToInt(std::trunc(size.cx / dAspect));
    else if (dAspect < dClientAspect)
        size.cx = ToInt(std::trunc(size.cy * dAspect));
    // A very narrow document can have its width cut to 0 pixels; the height then gives the zoom.
    const double dZoom =
        size.cx >= 1 ? double(size.cx) / m_sizeDoc.cx : double(size.cy) / std::max(m_sizeDoc.cy, 1);
    if (dZoom <= 0)
        return;
    // Taken from the fitted size rather than through Recompute, whose truncated product could be a
    // pixel off. It never exceeds the client area, so UpdateBars drops both bars.
    m_sizeLogical = size;
    m_dZoom = dZoom;
    UpdateScrollSizes();
    OnZoomChanged();
}

void CZoomView::CenterOnDocPoint(CDevicePoint pt) {
    CenterOnLogicalPoint(DocToPixels({pt.x + kDocMargin, pt.y + kDocMargin}));
}

void CZoomView::CenterOnLogicalPoint(CDevicePoint pt) {
    const CDeviceSize client = GetClientSize();
    const CDevicePoint limit = GetScrollLimit();
    // Puts the point in the middle of the client area: pixel 1000 in a width of 400 gives position
    // 800 at a multiplier of 1. A direction without a bar, or a point too near the start, gives 0.
    int32_t x = (pt.x - client.cx / 2) / m_sizeMultiplier.cx;
    int32_t y = (pt.y - client.cy / 2) / m_sizeMultiplier.cy;
    x = m_bHorzBar && x >= 0 ? std::min(x, limit.x) : 0;
    y = m_bVertBar && y >= 0 ? std::min(y, limit.y) : 0;
    m_ptScrollPos = {SnapUnits(x, m_sizeMultiplier.cx), SnapUnits(y, m_sizeMultiplier.cy)};
    OnScrollStateChanged();
}

int32_t CZoomView::SnapUnits(int32_t nUnits, int32_t nMultiplier) const {
    return ToInt(std::ceil(std::floor(double(nUnits) * nMultiplier / m_dZoom) * m_dZoom / nMultiplier));
}

// The same for pixels. Up to a zoom of 1 a pixel spans at least one whole unit, so the position
// stays as it is.
int32_t CZoomView::SnapPixels(int32_t nPixels) const {
    return ToInt(std::ceil(std::floor(nPixels / m_dZoom) * m_dZoom));
}

// Rounds down on both sides of zero, where truncation would pull negative points towards it: -3 at
// zoom 0.5 gives -2.
CDevicePoint CZoomView::DocToPixels(CDevicePoint pt) const {
    return {ToInt(std::floor(pt.x * m_dZoom)), ToInt(std::floor(pt.y * m_dZoom))};
}

// Going to pixels and back can lose units: at zoom 0.5, document 7 is pixel 3, which comes back as
// 6.
CDevicePoint CZoomView::PixelsToDoc(CDevicePoint pt) const {
    return {ToInt(std::floor(pt.x / m_dZoom)), ToInt(std::floor(pt.y / m_dZoom))};
}

// The reverse of DocToClient up to rounding. Points on the margin before the document's origin
// come out negative.
CDevicePoint CZoomView::ClientToDoc(CDevicePoint pt) const {
    const CDevicePoint scroll = GetDeviceScrollPosition();
    const CDevicePoint doc = PixelsToDoc({pt.x + scroll.x, pt.y + scroll.y});
    return {doc.x - kDocMargin, doc.y - kDocMargin};
}

CDevicePoint CZoomView::DocToClient(CDevicePoint pt) const {
    const CDevicePoint scroll = GetDeviceScrollPosition();
    const CDevicePoint pixels = DocToPixels({pt.x + kDocMargin, pt.y + kDocMargin});
    return {pixels.x - scroll.x, pixels.y - scroll.y};
}

// Only shifts by the scroll position; the result is still in pixels and still counts the margin.
CDeviceRect CZoomView::ClientToLogicalRect(const CDeviceRect& rect) const {
    const CDevicePoint scroll = GetDeviceScrollPosition();
    return {rect.left + scroll.x, rect.top + scroll.y, rect.right + scroll.x, rect.bottom + scroll.y};
}

CDevicePoint CZoomView::GetDeviceScrollPosition() const {
    CDevicePoint pt{m_ptScrollPos.x * m_sizeMultiplier.cx, m_ptScrollPos.y * m_sizeMultiplier.cy};
    // A document smaller than the client area gets a negative position, which moves it inward: 400
    // pixels in a client of 800 give -200, so its left edge shows at 200.
    if (m_bCenter) {
        const CDeviceSize client = GetClientSize();
        if (m_sizeLogical.cx < client.cx)
            pt.x = -((client.cx - m_sizeLogical.cx) / 2);
        if (m_sizeLogical.cy < client.cy)
            pt.y = -((client.cy - m_sizeLogical.cy) / 2);
    }
    return {SnapPixels(pt.x), SnapPixels(pt.y)};
}

CDevicePoint CZoomView::GetCenterDocPoint() const {
    const CDeviceSize client = GetClientSize();
    return ClientToDoc({client.cx / 2, client.cy / 2});
}

void CZoomView::UpdateScrollSizes() {
    const CDevicePoint page = DocToPixels({m_sizeDocPage.cx, m_sizeDocPage.cy});
    const CDevicePoint line = DocToPixels({m_sizeDocLine.cx, m_sizeDocLine.cy});
    m_sizePagePixels = {std::abs(page.x), std::abs(page.y)};
    m_sizeLinePixels = {std::abs(line.x), std::abs(line.y)};
    for (auto [pPage, pLine, nLogical] :
         {std::tuple{&m_sizePagePixels.cx, &m_sizeLinePixels.cx, m_sizeLogical.cx},
          std::tuple{&m_sizePagePixels.cy, &m_sizeLinePixels.cy, m_sizeLogical.cy}}) {
        // A step that is zero in pixels is made from the logical size: 850 pixels give a page of
        // 85 and a line of 8. The line is at least 1, so a line scroll always asks for some
        // movement.
        if (*pPage == 0)
            *pPage = nLogical / 10;
        if (*pLine == 0)
            *pLine = *pPage / 10;
        if (*pLine == 0)
            *pLine = 1;
    }
    UpdateBars();
    OnScrollStateChanged();
}

void CZoomView::UpdateBars() {
    // Comes first, because the scroll limits used by ClampScrollPos divide by it.
    m_sizeMultiplier = {Multiplier(m_sizeLogical.cx), Multiplier(m_sizeLogical.cy)};
    const CDeviceSize client = m_sizeTrueClient;
    if (client.cx <= 0 || client.cy <= 0) {
        m_bHorzBar = m_bVertBar = false;
        ClampScrollPos();
        return;
    }
    // With a client of 800 x 600 and bars of 16, a document of 1000 x 590 needs the horizontal
    // bar; that leaves 584 pixels of height, so it needs the vertical one too.
    bool bHorz = m_sizeLogical.cx > client.cx;
    bool bVert = m_sizeLogical.cy > client.cy;
    // One bar takes room from the other direction, which may then need its bar too.
    if (bHorz && !bVert)
        bVert = m_sizeLogical.cy > client.cy - m_sizeScrollBar.cy;
    if (bVert && !bHorz)
        bHorz = m_sizeLogical.cx > client.cx - m_sizeScrollBar.cx;
    m_bHorzBar = bHorz;
    m_bVertBar = bVert;
    ClampScrollPos();
}

CDeviceSize CZoomView::GetScrollRange() const {
    return {CeilDiv(m_sizeLogical.cx, m_sizeMultiplier.cx), CeilDiv(m_sizeLogical.cy, m_sizeMultiplier.cy)};
}

// A window smaller than its bars has a negative client size, which counts here as a page of 0.
CDeviceSize CZoomView::GetScrollPage() const {
    const CDeviceSize client = GetClientSize();
    return {std::max(0, client.cx / m_sizeMultiplier.cx), std::max(0, client.cy / m_sizeMultiplier.cy)};
}

// The last position still shows a full page: a range of 1000 and a page of 400 give 600.
CDevicePoint CZoomView::GetScrollLimit() const {
    const CDeviceSize range = GetScrollRange();
    const CDeviceSize page = GetScrollPage();
    return {m_bHorzBar ? std::max(0, range.cx - page.cx) : 0,
            m_bVertBar ? std::max(0, range.cy - page.cy) : 0};
}

// Tells the window nothing; whoever calls UpdateBars has to call OnScrollStateChanged afterwards.
void CZoomView::ClampScrollPos() {
    const CDevicePoint limit = GetScrollLimit();
    m_ptScrollPos = {std::clamp(m_ptScrollPos.x, 0, limit.x), std::clamp(m_ptScrollPos.y, 0, limit.y)};
}

bool CZoomView::OnScroll(bool bHorizontal, ScrollCode code, int32_t nThumbPos) {
    const int32_t nPos = bHorizontal ? m_ptScrollPos.x : m_ptScrollPos.y;
    const int32_t nLine = bHorizontal ? m_sizeLinePixels.cx : m_sizeLinePixels.cy;
    const int32_t nPage = bHorizontal ? m_sizePagePixels.cx : m_sizePagePixels.cy;
    const int32_t nMultiplier = bHorizontal ? m_sizeMultiplier.cx : m_sizeMultiplier.cy;
    // 64 bits, so that adding a step cannot overflow before the position is limited.
    int64_t nNew = nPos;
    switch (code) {
    case ScrollCode::lineUp:
        nNew -= nLine;
        break;
    case ScrollCode::lineDown:
        nNew += nLine;
        break;
    case ScrollCode::pageUp:
        nNew -= nPage;
        break;
    case ScrollCode::pageDown:
        nNew += nPage;
        break;
    case ScrollCode::thumbTrack:
        nNew = nThumbPos;
        break;
    case ScrollCode::top:
        nNew = 0;
        break;
    case ScrollCode::bottom:
        // The clamp below brings this down to the real limit.
        nNew = INT_MAX;
        break;
    }
    const CDevicePoint limit = GetScrollLimit();
    nNew = std::clamp<int64_t>(nNew, 0, bHorizontal ? limit.x : limit.y);
    const int32_t nDelta = SnapUnits(static_cast<int32_t>(nNew), nMultiplier) - nPos;
    return bHorizontal ? OnScrollBy(nDelta, 0) : OnScrollBy(0, nDelta);
}

// Moves only in directions that have a bar. A call that changes nothing returns false, keeps the
// fit following the size and notifies nobody.
bool CZoomView::OnScrollBy(int32_t dx, int32_t dy) {
    const CDevicePoint limit = GetScrollLimit();
    CDevicePoint pos = m_ptScrollPos;
    if (m_bHorzBar)
        pos.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t(pos.x) + dx, 0, limit.x));
    if (m_bVertBar)
        pos.y = static_cast<int32_t>(std::clamp<int64_t>(int64_t(pos.y) + dy, 0, limit.y));
    if (pos == m_ptScrollPos)
        return false;
    m_bFitFollowsSize = false;
    m_ptScrollPos = pos;
    OnScrollStateChanged();
    return true;
}

bool CZoomView::OnMouseWheel(int32_t nDelta, int32_t nScrollLines, bool bShiftOrCtrl) {
    if (bShiftOrCtrl || nDelta == 0)
        return false;
    // The wheel scrolls sideways only when there is no vertical bar.
    const bool bHorizontal = !m_bVertBar;
    if (bHorizontal && !m_bHorzBar)
        return false;
    const int32_t nLine = bHorizontal ? m_sizeLinePixels.cx : m_sizeLinePixels.cy;
    const int32_t nPage = bHorizontal ? m_sizePagePixels.cx : m_sizePagePixels.cy;
    int32_t nDistance = 0;
    // A line count of -1 stands for a whole page, whatever the size of nDelta. Otherwise 120 is
    // one notch: a delta of -120 with 3 lines of 10 pixels moves 30 forward.
    if (nScrollLines == -1)
        nDistance = nDelta > 0 ? -nPage : nPage;
    else
        nDistance = std::min(ToInt(double(nLine) * MulDiv(-nDelta, nScrollLines, 120)), nPage);
    const int32_t nPos = bHorizontal ? m_ptScrollPos.x : m_ptScrollPos.y;
    return OnScroll(bHorizontal, ScrollCode::thumbTrack, ToInt(double(nPos) + nDistance));
}

void CZoomView::OnRButtonDown(CDeviceContext& dc, CDevicePoint ptClient) {
    m_nZoomState = 1;
    // Kept in document units, so the band can be placed again by DocToClient after the view has
    // scrolled.
    const CDevicePoint pt = ClientToDoc(ptClient);
    m_rcZoom = {pt.x, pt.y, pt.x, pt.y};
    DrawZoomRect(dc);
}

void CZoomView::OnMouseMove(CDeviceContext& dc, CDevicePoint ptClient) {
    if (!IsZoomDragging())
        return;
    // Erases the old band, so it has to run before m_rcZoom changes.
    DrawZoomRect(dc);
    const CDevicePoint pt = ClientToDoc(ptClient);
    m_rcZoom.right = pt.x;
    m_rcZoom.bottom = pt.y;
    DrawZoomRect(dc);
}

bool CZoomView::OnRButtonUp(CDeviceContext& dc, CDevicePoint ptClient) {
    if (!IsZoomDragging())
        return false;
    m_nZoomState = 0;
    // Erased before ZoomToRect, which changes the conversions and would put the second drawing
    // elsewhere.
    DrawZoomRect(dc);
    const CDeviceSize client = GetClientSize();
    // The release point serves only for this test, which drops a drag that ends outside the client
    // area; the band keeps the corner of the last move.
    if (ptClient.x < 0 || ptClient.y < 0 || ptClient.x >= client.cx || ptClient.y >= client.cy)
        return false;
    const CDeviceRect rect = m_rcZoom.Normalized();
    // Counted in whole pixels: the floors of the conversions could make a band of 20 pixels one
    // document unit longer than 20 pixels' worth.
    const auto pixels = [this](int32_t nLength) { return std::lround(nLength * m_dZoom); };
    // Both sides must be longer than kZoomBandPixels, so a plain click or a thin band zooms
    // nothing and returns false.
    if (pixels(rect.right - rect.left) <= kZoomBandPixels ||
        pixels(rect.bottom - rect.top) <= kZoomBandPixels)
        return false;
    ZoomToRect(rect);
    m_rcZoom = {};
    return true;
}

// The state is cleared and the band erased, but the zoom and the scroll position stay as they
// were.
void CZoomView::CancelZoomDrag(CDeviceContext& dc) {
    if (!IsZoomDragging())
        return;
    m_nZoomState = 0;
    DrawZoomRect(dc);
}

// The drag goes on, so a second call on the same context brings the band back.
void CZoomView::EraseZoomRect(CDeviceContext& dc) {
    if (IsZoomDragging())
        DrawZoomRect(dc);
}

// Erasing works only if the zoom, scroll position, client size and m_rcZoom are the same at both
// drawings; otherwise different pixels are inverted.
void CZoomView::DrawZoomRect(CDeviceContext& dc) const {
    const int nSaved = dc.SaveDC();
    dc.SetPen(CPen{CPen::Style::dot, 1, 0});
    dc.SetRasterOp(CDeviceContext::RasterOp::notXorPen);
    const CDevicePoint a = DocToClient({m_rcZoom.left, m_rcZoom.top});
    const CDevicePoint b = DocToClient({m_rcZoom.right, m_rcZoom.bottom});
    const CDevicePoint corners[4] = {a, {b.x, a.y}, b, {a.x, b.y}};
    for (int i = 0; i < 4; ++i) {
        CDevicePoint from = corners[i];
        CDevicePoint to = corners[(i + 1) % 4];
        // An edge wholly outside the client area is skipped, while the other edges are still
        // drawn.
        if (!ClipEdge(from, to, GetClientSize()))
            continue;
        dc.MoveTo(from.x, from.y);
        dc.LineTo(to.x, to.y);
    }
    dc.RestoreDC(nSaved);
}
