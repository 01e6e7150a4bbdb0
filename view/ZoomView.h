#pragma once
// The zoom and scroll state of a document view, without a window: the zoom factor and its limits,
// the document extents with their 20 mm margin, the scroll-bar state (with multipliers for extents
// larger than a scroll bar counts), the conversions between client pixels, logical pixels and
// document units (micrometres, y downwards), and the right-button zoom rectangle. The widget on top
// hands it the client size and the scroll-bar metrics and shows the bars it asks for.

#include "platform/DevicePoint.h"
#include "platform/DeviceRect.h"
#include "platform/DeviceSize.h"

#include <cstdint>
#include <optional>

class CDeviceContext;

class CZoomView {
public:
    static constexpr int32_t kMaxScrollRange = 32767;
    static constexpr int32_t kDocMargin = 20000; // document units on every side of the page
    static constexpr double kMaxZoom = 0.016;
    static constexpr double kMinZoom = 0.0000625;
    static constexpr int32_t kZoomBandPixels = 20;

    enum class ScrollCode { lineUp, lineDown, pageUp, pageDown, thumbTrack, top, bottom };

    virtual ~CZoomView() = default;

    // The client area with the space of any shown scroll bar, and the bars' thickness.
    void SetTrueClientSize(CDeviceSize size);
    void SetScrollBarSize(CDeviceSize size) { m_sizeScrollBar = size; }

    void SetDocSize(int32_t cx, int32_t cy, int32_t nPageStep = 0, int32_t nLineStep = 0);
    // nullopt anchors at the client centre.
    void ZoomIn(const std::optional<CDevicePoint>& anchor, double dFactor);
    void ZoomOut(const std::optional<CDevicePoint>& anchor, double dFactor);
    void ZoomToRect(const CDeviceRect& rect);
    // An empty client area keeps the zoom; the fit is made at the first size that is not empty.
    // Until the next zoom or scroll, every new client size is fitted again, so that a frame that
    // only takes its size once it is shown still gets the fit.
    void ZoomToFit();
    void CenterOnDocPoint(CDevicePoint pt);

    CDevicePoint DocToPixels(CDevicePoint pt) const;
    CDevicePoint PixelsToDoc(CDevicePoint pt) const;
    CDevicePoint ClientToDoc(CDevicePoint pt) const;
    CDevicePoint DocToClient(CDevicePoint pt) const;
    CDeviceRect ClientToLogicalRect(const CDeviceRect& rect) const;
    CDevicePoint GetDeviceScrollPosition() const;
    CDevicePoint GetCenterDocPoint() const;

    // Scrolling in scroll-bar units; false when nothing moved.
    bool OnScroll(bool bHorizontal, ScrollCode code, int32_t nThumbPos = 0);
    bool OnScrollBy(int32_t dx, int32_t dy);
    // The wheel's delta (120 a notch) and the lines a notch scrolls (-1: a page).
    bool OnMouseWheel(int32_t nDelta, int32_t nScrollLines, bool bShiftOrCtrl);

    // The right-button zoom rectangle; the band is drawn and erased on dc (not-xor, so drawing it
    // twice removes it). The release zooms when the band is wider and taller than 20 pixels and
    // ends inside the client area; true when it zoomed.
    void OnRButtonDown(CDeviceContext& dc, CDevicePoint ptClient);
    void OnMouseMove(CDeviceContext& dc, CDevicePoint ptClient);
    bool OnRButtonUp(CDeviceContext& dc, CDevicePoint ptClient);
    // Escape ends a zoom drag.
    void CancelZoomDrag(CDeviceContext& dc);
    // While a zoom drag runs, draws the band once more (removing it, or putting it back).
    void EraseZoomRect(CDeviceContext& dc);
    bool IsZoomDragging() const { return m_nZoomState == 1; }
    void DrawZoomRect(CDeviceContext& dc) const;

    // The zoom changed or the document size did.
    virtual void OnZoomChanged() {}

    double GetZoom() const { return m_dZoom; }
    CDeviceSize GetDocExtents() const { return m_sizeDoc; }
    CDeviceSize GetLogicalExtents() const { return m_sizeLogical; }
    CDeviceSize GetMultipliers() const { return m_sizeMultiplier; }
    // The client area less the shown scroll bars.
    CDeviceSize GetClientSize() const;
    bool HasHorzBar() const { return m_bHorzBar; }
    bool HasVertBar() const { return m_bVertBar; }
    CDevicePoint GetScrollPos() const { return m_ptScrollPos; }
    // The largest scroll-bar positions, and the bars' ranges and pages, in scroll-bar units.
    CDevicePoint GetScrollLimit() const;
    CDeviceSize GetScrollRange() const;
    CDeviceSize GetScrollPage() const;
    CDeviceSize GetLineStep() const { return m_sizeLinePixels; }
    CDeviceSize GetPageStep() const { return m_sizePagePixels; }

protected:
    // The window's view of it all is out of date: bars, range, positions and pixels.
    virtual void OnScrollStateChanged() {}

private:
    void Recompute();
    void UpdateScrollSizes();
    void UpdateBars();
    void ClampScrollPos();
    void CenterOnLogicalPoint(CDevicePoint pt);
    // A scroll-bar position snapped to a whole document unit.
    int32_t SnapUnits(int32_t nUnits, int32_t nMultiplier) const;
    int32_t SnapPixels(int32_t nPixels) const;

    CDeviceSize m_sizeDoc;
    CDeviceSize m_sizeDocPage;
    CDeviceSize m_sizeDocLine;
    double m_dZoom = 1.0;
    CDeviceRect m_rcZoom;
    int m_nZoomState = 0;
    CDeviceSize m_sizeReference;
    CDeviceSize m_sizeLogical;
    CDeviceSize m_sizePagePixels;
    CDeviceSize m_sizeLinePixels;
    CDeviceSize m_sizeMultiplier{1, 1};
    bool m_bCenter = true;

    CDeviceSize m_sizeTrueClient;
    CDeviceSize m_sizeScrollBar;
    bool m_bHorzBar = false;
    bool m_bVertBar = false;
    CDevicePoint m_ptScrollPos;
    bool m_bFitFollowsSize = false;
};
