#include "view/ZoomView.h"

#include "platform/RecordingDC.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace {

constexpr int32_t kA4Width = 210000; // micrometres
constexpr int32_t kA4Height = 297000;

// A view of an A4 page fitted into a square client (by default without scroll-bar thickness, so
// that the sizes are round).
CZoomView A4View(int32_t nClient = 1000, int32_t nBar = 0) {
    CZoomView view;
    view.SetScrollBarSize({nBar, nBar});
    view.SetTrueClientSize({nClient, nClient});
    view.SetDocSize(kA4Width, kA4Height);
    view.ZoomToFit();
    return view;
}

// Zooms so that the factor becomes exactly dZoom in a client of nClient pixels.
void ZoomTo(CZoomView& view, double dZoom, int32_t nClient = 1000) {
    const auto nWidth = static_cast<int32_t>(std::lround((nClient + 1) / dZoom));
    view.ZoomToRect({0, 0, nWidth, nWidth});
}

} // namespace

TEST(ZoomView, ExtentsCarryTheMarginAndMultipliersCoverLongPages) {
    CZoomView view = A4View();
    EXPECT_EQ(view.GetDocExtents(), (CDeviceSize{250000, 337000}));
    view.ZoomIn(std::nullopt, 100.0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 0.016);
    EXPECT_EQ(view.GetLogicalExtents(), (CDeviceSize{4000, 5392}));
    EXPECT_EQ(view.GetMultipliers(), (CDeviceSize{1, 1}));

    // 2100 mm: 2140000 units are 34240 pixels at the largest zoom, more than a bar counts.
    CZoomView longPage;
    longPage.SetTrueClientSize({1000, 1000});
    longPage.SetDocSize(kA4Width, 2100000);
    longPage.ZoomToFit();
    longPage.ZoomIn(std::nullopt, 100.0);
    EXPECT_EQ(longPage.GetLogicalExtents().cy, 34240);
    EXPECT_EQ(longPage.GetMultipliers(), (CDeviceSize{1, 2}));
    EXPECT_EQ(longPage.GetScrollRange().cy, 17120);
    // The bottom of the page can still be reached, in units of two pixels.
    longPage.OnScroll(false, CZoomView::ScrollCode::bottom);
    EXPECT_EQ(longPage.GetScrollPos().y, longPage.GetScrollLimit().y);
    EXPECT_GE(longPage.GetScrollPos().y * 2 + longPage.GetClientSize().cy, 34240 - 2);
}

TEST(ZoomView, ZoomStopsAtItsLimits) {
    CZoomView view = A4View();
    ZoomTo(view, 0.01);
    EXPECT_NEAR(view.GetZoom(), 0.01, 1e-7);
    view.ZoomIn(std::nullopt, 2.0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 0.016);
    ZoomTo(view, 0.0001);
    EXPECT_NEAR(view.GetZoom(), 0.0001, 1e-9);
    view.ZoomOut(std::nullopt, 2.0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 0.0000625);
    view.ZoomOut(std::nullopt, 2.0);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 0.0000625);
}

TEST(ZoomView, ASmallPageIsCentredAndTheClientCentreIsThePageCentre) {
    const CZoomView view = A4View();
    // Fitted: 741 of the 1000 pixels wide, so the page stands in the middle.
    EXPECT_EQ(view.GetLogicalExtents().cx, 741);
    EXPECT_LT(view.GetDeviceScrollPosition().x, 0);
    EXPECT_FALSE(view.HasHorzBar() || view.HasVertBar());
    const CDevicePoint centre = view.ClientToDoc({500, 500});
    const double dPixel = 1 / view.GetZoom();
    EXPECT_NEAR(centre.x, kA4Width / 2, dPixel);
    EXPECT_NEAR(centre.y, kA4Height / 2, dPixel);
    // The conversions are each other's inverse to the pixel.
    const CDevicePoint corner = view.DocToClient({0, 0});
    const CDevicePoint back = view.ClientToDoc(corner);
    EXPECT_NEAR(back.x, 0, dPixel);
    EXPECT_NEAR(back.y, 0, dPixel);
}

TEST(ZoomView, ZoomingInCentresOnTheAnchorAndSnapsTheScrollPosition) {
    CZoomView view = A4View(1000, 17);
    view.ZoomIn(CDevicePoint{50000, 80000}, 4.0);
    ASSERT_TRUE(view.HasHorzBar() && view.HasVertBar());
    const CDevicePoint centre = view.GetCenterDocPoint();
    const double dPixel = 1 / view.GetZoom();
    EXPECT_NEAR(centre.x, 50000, 2 * dPixel);
    EXPECT_NEAR(centre.y, 80000, 2 * dPixel);
    for (const auto code : {CZoomView::ScrollCode::lineDown, CZoomView::ScrollCode::pageDown}) {
        ASSERT_TRUE(view.OnScroll(false, code));
        // The scroll position stays on a whole document unit: ceil(k × zoom).
        const int32_t y = view.GetDeviceScrollPosition().y;
        const double k = std::floor(y / view.GetZoom());
        EXPECT_EQ(y, static_cast<int32_t>(std::ceil(k * view.GetZoom())));
    }
    EXPECT_TRUE(view.OnScroll(false, CZoomView::ScrollCode::top));
    EXPECT_FALSE(view.OnScroll(false, CZoomView::ScrollCode::top));
    EXPECT_EQ(view.GetScrollPos().y, 0);
    // The wheel scrolls the vertical bar, but not with Ctrl or Shift held.
    EXPECT_FALSE(view.OnMouseWheel(-120, 3, true));
    EXPECT_TRUE(view.OnMouseWheel(-120, 3, false));
    EXPECT_EQ(view.GetScrollPos().y, std::min(3 * view.GetLineStep().cy, view.GetPageStep().cy));
}

TEST(ZoomView, AFitIntoAnEmptyClientKeepsTheZoomAndFitsAtTheFirstSize) {
    CZoomView view;
    view.SetDocSize(kA4Width, kA4Height);
    view.ZoomToFit();
    EXPECT_DOUBLE_EQ(view.GetZoom(), 1.0);
    EXPECT_NE(view.ClientToDoc({10, 10}).x, INT32_MIN);
    view.SetTrueClientSize({1000, 1000});
    EXPECT_EQ(view.GetLogicalExtents().cx, 741);
    EXPECT_DOUBLE_EQ(view.GetZoom(), 741.0 / 250000);
}

TEST(ZoomView, TheZoomBandIsDrawnAndErasedInPairsAndZoomsOnlyWhenLarger) {
    struct CCase {
        CDevicePoint m_ptFrom;
        CDevicePoint m_ptTo;
        bool m_bZooms;
    };
    for (const CCase& row : {CCase{{100, 100}, {120, 300}, false},  // 20 pixels wide
                             CCase{{100, 100}, {300, 120}, false},  // 20 pixels high
                             CCase{{100, 100}, {1200, 300}, false}, // released outside the client
                             CCase{{100, 100}, {300, 300}, true}}) {
        CZoomView view = A4View();
        const double dZoom = view.GetZoom();
        CRecordingDC dc;
        view.OnRButtonDown(dc, row.m_ptFrom);
        view.OnMouseMove(dc, {(row.m_ptFrom.x + row.m_ptTo.x) / 2, row.m_ptTo.y});
        view.OnMouseMove(dc, row.m_ptTo);
        EXPECT_EQ(view.OnRButtonUp(dc, row.m_ptTo), row.m_bZooms);
        EXPECT_FALSE(view.IsZoomDragging());
        EXPECT_EQ(view.GetZoom() != dZoom, row.m_bZooms) << row.m_ptTo.x;

        // Every edge is drawn not-xor with the dotted pen, and each twice: the band is gone.
        std::map<std::pair<int64_t, int64_t>, int> edges;
        CDevicePoint from;
        for (const CRecordedCall& call : dc.Calls()) {
            if (call.m_op == CRecordedCall::Op::moveTo)
                from = call.m_points.front();
            if (call.m_op != CRecordedCall::Op::lineTo)
                continue;
            EXPECT_EQ(call.m_state.m_rop, CDeviceContext::RasterOp::notXorPen);
            EXPECT_EQ(call.m_state.m_pen.m_style, CPen::Style::dot);
            const CDevicePoint to = call.m_points.front();
            EXPECT_TRUE(to.x >= 0 && to.x < 1000 && to.y >= 0 && to.y < 1000);
            ++edges[{int64_t(from.x) << 32 | uint32_t(from.y), int64_t(to.x) << 32 | uint32_t(to.y)}];
        }
        EXPECT_FALSE(edges.empty());
        for (const auto& [edge, nCount] : edges)
            EXPECT_EQ(nCount % 2, 0);
    }
}

TEST(ZoomView, EscapeEndsTheBandAndEraseDrawsOnlyWhileDragging) {
    CZoomView view = A4View();
    CRecordingDC dc;
    view.EraseZoomRect(dc);
    EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::lineTo).empty());
    view.OnRButtonDown(dc, {10, 10});
    view.OnMouseMove(dc, {400, 400});
    view.CancelZoomDrag(dc);
    EXPECT_FALSE(view.IsZoomDragging());
    EXPECT_EQ(dc.CallsOf(CRecordedCall::Op::lineTo).size() % 8, 0u);
    EXPECT_FALSE(view.OnRButtonUp(dc, {400, 400}));
}
