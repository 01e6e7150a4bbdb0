// The tracing view's display: the binary image at its zoom, or the outline on its canvas with the
// binary image behind it, painted into the page's tiles.

#include "platform/ColorRef.h"
#include "platform/qt/QtPainterDC.h"
#include "tracer/window/MarkView.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

namespace mark {

namespace {

constexpr uint32_t kWhite = RgbColor(255, 255, 255);
constexpr uint32_t kCanvasGrey = RgbColor(192, 192, 192);
constexpr uint32_t kStraightGreen = RgbColor(0, 160, 0);
constexpr uint32_t kCurveBlue = RgbColor(0, 0, 255);
constexpr uint32_t kBlack = RgbColor(0, 0, 0);

// Clamped while still a double, because casting a value outside the int32_t range is undefined.
int32_t ClampToInt32(double nValue) {
    return static_cast<int32_t>(std::clamp(nValue, double(INT32_MIN), double(INT32_MAX)));
}

// Whether black can show in another colour and come back: a colour table that does not hold the
// other colour already.
bool CanSwapBlack(const CDIB& dib, uint32_t crOther) {
    const int nEntries = dib.PaletteSize();
    if (dib.GetBitCount() != 1 && dib.GetBitCount() != 8)
        return false;
    // The table follows the header with four bytes an entry, so 256 entries take 1024 bytes.
    const std::span<const uint8_t> table(dib.GetBlock().data() + CDIB::kHeaderSize, 4 * size_t(nEntries));
    // If the other colour were there already, changing it back would turn that entry black as
    // well.
    return CDIB::FindPaletteIndex(table, nEntries, crOther) < 0;
}

} // namespace

void CMarkView::Repaint() {
    // The kept tiles are dropped first. update() only asks for a paint, so the new tiles are drawn
    // later, in paintEvent.
    m_page.Invalidate();
    UpdateScrollBars();
    viewport()->update();
}

void CMarkView::paintEvent(QPaintEvent*) {
    {
        // The block closes this painter before DrawOverlay opens its own: Qt allows one active
        // painter on a device.
        QPainter painter(viewport());
        // In the document's device pixels: scrolled by 300, a viewport 800 wide shows columns 300
        // to 1099.
        const QRect visible(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                            viewport()->height());
        m_page.Paint(painter, visible, [this](QImage& tile, const QRect& rcTile) { DrawTile(tile, rcTile); });
    }
    // Drawn over the page and not into its tiles, so a moving brush or drag leaves the tiles
    // valid.
    DrawOverlay();
}

void CMarkView::DrawOverlay() {
    if (m_nMode == modeImage && m_bBrushShown) {
        // Black under white dashes: the outline shows on black and white alike.
        const CDeviceRect brush = BrushRect(m_ptLast);
        // Rounded outwards to cover cut pixels. At 150 % a brush from 3 to 7 spans 4.5 to 10.5,
        // giving columns 4 to 10; the 1 is taken off because QRect's corner points are inclusive.
        const double nScale = Scale();
        const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QRect outline =
            QRect(QPoint(int(std::floor(brush.left * nScale)), int(std::floor(brush.top * nScale))),
                  QPoint(int(std::ceil(brush.right * nScale)) - 1, int(std::ceil(brush.bottom * nScale)) - 1))
                .translated(-scroll);
        QPainter painter(viewport());
        painter.setPen(QPen(Qt::black, 0));
        // drawRect with a one-pixel pen reaches one pixel past the width and height, hence the
        // smaller rectangle.
        painter.drawRect(outline.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 0, Qt::DashLine));
        painter.drawRect(outline.adjusted(0, 0, -1, -1));
        return;
    }
    const COtlObj* pOutline = m_conversion.m_pOutline.get();
    if (m_nMode != modeOutline || !pOutline || (m_nDragIndex < 0 && m_nHighlight < 0))
        return;
    CQtPainterDC dc(*viewport(), CDeviceCaps::Technology::screen);
    // Scaled first, then moved by the scroll position: at 200 %, scrolled by 50, a logical x of
    // 100 lands at 150.
    dc.SetWorldTransform({Scale(), 0, 0, Scale(), -double(horizontalScrollBar()->value()),
                          -double(verticalScrollBar()->value())});
    // The preview gets only the distance dragged; the outline is const here and stays unchanged
    // during the drag.
    if (m_nDragIndex >= 0)
        pOutline->DrawDragPreview(dc, m_nDragIndex, m_ptDragStart.x - m_ptDragOrigin.x,
                                  m_ptDragStart.y - m_ptDragOrigin.y, m_bSmooth);
    if (m_nHighlight >= 0)
        pOutline->DrawMarker(dc, m_nHighlight, kBlack, false);
}

void CMarkView::DrawTile(QImage& tile, const QRect& rcTile) {
    // Outside the document the application's workspace shows, inside it the window's white.
    tile.fill(palette().color(QPalette::Dark));
    const CDeviceSize doc = GetDocSize();
    // The extent is 64 bits wide and can exceed an int at a high zoom; half of INT_MAX leaves room
    // for the rectangle arithmetic.
    const QRect document(0, 0, static_cast<int>(std::min<int64_t>(DeviceExtent(doc.cx), INT_MAX / 2)),
                         static_cast<int>(std::min<int64_t>(DeviceExtent(doc.cy), INT_MAX / 2)));
    {
        QPainter painter(&tile);
        // Moved from document to tile coordinates: for a document 800 wide, a tile starting at 512
        // is white in its first 288 columns at most.
        painter.fillRect(document.intersected(rcTile).translated(-rcTile.topLeft()), Qt::white);
    }
    CQtPainterDC dc(tile);
    // With a scale of 1 the context only shifts, and OnDraw applies the zoom itself; scaling in
    // both places would apply it twice.
    const double nScale = ScaledMapping() ? Scale() : 1.0;
    dc.SetWorldTransform({nScale, 0, 0, nScale, double(-rcTile.left()), double(-rcTile.top())});
    // Right and bottom are exclusive here, while QRect's right() and bottom() would be one less.
    OnDraw(dc, {rcTile.left(), rcTile.top(), rcTile.left() + rcTile.width(), rcTile.top() + rcTile.height()});
}

// For 300 to 600 at a scale of 1.5 and an offset of 10, the part runs from 200 - 10 - 1 = 189 to
// 400 - 10 + 1 = 391. It is not clipped to the image and can start below 0.
CDeviceRect CMarkView::ImagePart(const CDeviceRect& rcVisible, double nScale, CDevicePoint offset) const {
    // A pixel more each way, for the pixels the edges cut.
    return {ClampToInt32(std::floor(rcVisible.left / nScale) - offset.x - 1),
            ClampToInt32(std::floor(rcVisible.top / nScale) - offset.y - 1),
            ClampToInt32(std::ceil(rcVisible.right / nScale) - offset.x + 1),
            ClampToInt32(std::ceil(rcVisible.bottom / nScale) - offset.y + 1)};
}

void CMarkView::OnDraw(CDeviceContext& dc, const CDeviceRect& rcVisible) {
    const CDIB& binary = m_conversion.m_binary;
    if (m_nMode == modeOutline) {
        DrawOutlineMode(dc, rcVisible);
        return;
    }
    if (m_nMode != modeImage || binary.IsEmpty())
        return;
    const int32_t nWidth = binary.GetWidth(), nHeight = binary.GetHeight();
    // Here the context already scales, so the image is placed in its own pixels. The other two
    // branches work in device pixels.
    if (ScaledMapping()) {
        const CDeviceRect part = ImagePart(rcVisible, Scale(), {});
        binary.Draw(dc, {0, 0, nWidth, nHeight}, &part);
    } else if (m_nZoom > 100 && m_nZoom % 100 == 0) {
        // Whole multiples only: 300 % repeats by a factor of 3, while 150 % goes to the stretching
        // below.
        binary.DrawZoomed(dc, m_nZoom / 100, m_nZoom / 100, rcVisible, false, 0);
    } else {
        // In device pixels, stretched to the zoom.
        const CDeviceRect part = ImagePart(rcVisible, Scale(), {});
        binary.Draw(
            dc,
            {0, 0, ClampToInt32(double(DeviceExtent(nWidth))), ClampToInt32(double(DeviceExtent(nHeight)))},
            &part);
    }
}

void CMarkView::DrawOutlineMode(CDeviceContext& dc, const CDeviceRect& rcVisible) {
    const COtlObj* pOutline = m_conversion.m_pOutline.get();
    if (!pOutline)
        return;
    CDIB& binary = m_conversion.m_binary;
    const CDeviceRect canvas{0, 0, pOutline->GetCanvasWidth(), pOutline->GetCanvasHeight()};
    dc.FillRegion(std::span(&canvas, 1), CBrush::Solid(m_bShowBackground ? kCanvasGrey : kWhite));
    if (m_bShowBackground && !binary.IsEmpty()) {
        // The binary image sits in the middle of the canvas, which thickening made larger.
        const CDevicePoint offset{(canvas.right - binary.GetWidth()) / 2,
                                  (canvas.bottom - binary.GetHeight()) / 2};
        // With a canvas 1040 wide and an image of 1000 the offset is 20, so canvas column 120 is
        // image column 100.
        const CDeviceRect part = ImagePart(rcVisible, Scale(), offset);
        const CDeviceRect placed{offset.x, offset.y, offset.x + binary.GetWidth(),
                                 offset.y + binary.GetHeight()};
        // Kept in a variable because after the first replacement the table holds the other colour,
        // and the same test would then say no.
        const bool bSwap = CanSwapBlack(binary, m_crBackground);
        if (bSwap)
            binary.ReplaceColor(kBlack, m_crBackground);
        binary.Draw(dc, placed, &part);
        // binary is the conversion's own image, not a copy, so black must be back before anything
        // else uses it.
        if (bSwap)
            binary.ReplaceColor(m_crBackground, kBlack);
    }
    // No offset this time, since the outline counts from the canvas corner.
    const CDeviceRect shown = ImagePart(rcVisible, Scale(), {});
    pOutline->Draw(dc, kStraightGreen, kCurveBlue, &shown);
    // Drawn last, so that the handles lie above the lines.
    pOutline->DrawHandles(dc, m_nSelKind, m_nSelIndex, kBlack, kCurveBlue, kBlack, &shown);
}

} // namespace mark
