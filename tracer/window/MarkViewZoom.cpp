// The tracing view's zoom: the zoom commands and tool, fitting, scrolling and the pointer's image
// position.

#include "platform/qt/CmdUI.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkView.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace mark {

namespace {

// Maps between client positions and image pixels, keeps the scroll bars in step with the zoom, and
// sends mouse events to the zoom, image or outline tools. Zoom changes go through ApplyZoom, which
// notes the centre under the old zoom, stores the new one and has ScrollToCentre set the bars and
// repaint. Positions use m_nZoom in percent with 64-bit integers where exact pixels matter, and
// Scale() where fractions do.
int ClampToInt(int64_t nValue) {
    return static_cast<int>(std::clamp<int64_t>(nValue, INT_MIN, INT_MAX));
}

// 64-bit division rounding towards minus infinity.
int64_t FloorDiv(int64_t a, int64_t b) {
    // Plain division rounds towards zero, which would count positions just left of or above the
    // image as pixel 0. Here -50 / 100 gives -1 and -200 / 100 stays -2.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

void CMarkView::RegisterZoomCommands() {
    for (uint32_t nID = ID_ZOOM_FIRST; nID <= ID_ZOOM_LAST; ++nID) {
        // The zoom IDs and kZoomSteps run in parallel, so they must have the same order and
        // length.
        const int nStep = kZoomSteps[nID - ID_ZOOM_FIRST];
        OnCommand(nID, [this, nID] { SetZoom(nID); });
        OnUpdateCommand(nID, [this, nStep](CCmdUI& cmdUI) {
            // At 150 percent an image pixel would be one and a half screen pixels wide, so image
            // mode greys this step out along with those below 100.
            const bool bBelowImageSteps = nStep < 100 || nStep == 150;
            cmdUI.Enable(!m_conversion.m_source.IsEmpty() && !(m_nMode == modeImage && bBelowImageSteps));
            cmdUI.SetCheck(m_nZoom == nStep);
        });
    }
    OnCommand(ID_ZOOM_FIT, [this] { FitZoom(FitKind::fit); });
    OnUpdateCommand(ID_ZOOM_FIT, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(!m_conversion.m_source.IsEmpty());
        cmdUI.SetCheck(m_zoomMode == ZoomMode::fit);
    });
}

void CMarkView::SetZoom(uint32_t nID) {
    if (nID < ID_ZOOM_FIRST || nID > ID_ZOOM_LAST)
        return;
    const int nZoom = kZoomSteps[nID - ID_ZOOM_FIRST];
    // Reaching a whole multiple of 100 with no tool chosen selects the point tool, so drawing can
    // start at once.
    if (m_nMode == modeImage && m_nImageTool == toolNone && nZoom % 100 == 0)
        m_nImageTool = toolPoint;
    ApplyZoom(nZoom, ZoomMode::fixed, std::nullopt);
}

void CMarkView::FitZoom(FitKind kind) {
    // The contents rectangle includes the space of the scroll bars, so the result does not depend
    // on whether they are showing now; their width is passed separately.
    const QSize client = contentsRect().size();
    const int nBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const CDeviceSize doc = GetDocSize();
    const CZoomChoice choice =
        mark::FitZoom(kind, client.width(), client.height(), nBar, nBar, doc.cx, doc.cy);
    ApplyZoom(choice.m_nZoom, choice.m_mode, CPointD{doc.cx / 2.0, doc.cy / 2.0});
}

CPointD CMarkView::ShownCentre() const {
    return {(horizontalScrollBar()->value() + viewport()->width() / 2.0) / Scale(),
            (verticalScrollBar()->value() + viewport()->height() / 2.0) / Scale()};
}

void CMarkView::ApplyZoom(int nZoom, ZoomMode mode, std::optional<CPointD> ptCentre) {
    // The middle of what is shown is taken before the zoom changes.
    const CPointD centre = ptCentre.value_or(ShownCentre());
    m_nZoom = nZoom;
    m_zoomMode = mode;
    ScrollToCentre(centre);
}

void CMarkView::ScrollToCentre(std::optional<CPointD> ptCentre) {
    const CPointD centre = ptCentre.value_or(ShownCentre());
    // The ranges must be updated first, because setValue limits a position to the range in force.
    UpdateScrollBars();
    const auto position = [this](double nAt, int nClient) {
        // Half the view is taken off the centre: centre 200 at scale 2 in a view 300 wide gives
        // 400 - 150 = 250. A document smaller than the view gives 0.
        return ClampToInt(std::max<int64_t>(0, std::llround(nAt * Scale()) - nClient / 2));
    };
    horizontalScrollBar()->setValue(position(centre.x, viewport()->width()));
    verticalScrollBar()->setValue(position(centre.y, viewport()->height()));
    Repaint();
}

int64_t CMarkView::DeviceExtent(int32_t nPixels) const {
    // Rounds up so that a partly covered last screen pixel can still be scrolled to: 101 pixels at
    // 150 percent are 151.5, counted as 152.
    return (static_cast<int64_t>(nPixels) * m_nZoom + 99) / 100;
}

bool CMarkView::ScaledMapping() const {
    return m_nMode == modeOutline || (m_nMode == modeImage && m_zoomMode == ZoomMode::fit);
}

void CMarkView::UpdateScrollBars() {
    // Changing a range can show or hide a bar, which resizes the viewport and calls back here
    // through resizeEvent; the flag stops that nested call.
    if (m_bSyncingBars)
        return;
    m_bSyncingBars = true;
    const CDeviceSize doc = GetDocSize();
    // Showing or hiding a bar resizes the viewport, which may call for the other bar: twice settles it.
    for (int nPass = 0; nPass < 2; ++nPass) {
        const QSize client = viewport()->size();
        horizontalScrollBar()->setRange(
            0, ClampToInt(std::max<int64_t>(0, DeviceExtent(doc.cx) - client.width())));
        horizontalScrollBar()->setPageStep(std::max(1, client.width()));
        horizontalScrollBar()->setSingleStep(std::max(1, client.width() / 10));
        verticalScrollBar()->setRange(
            0, ClampToInt(std::max<int64_t>(0, DeviceExtent(doc.cy) - client.height())));
        verticalScrollBar()->setPageStep(std::max(1, client.height()));
        verticalScrollBar()->setSingleStep(std::max(1, client.height() / 10));
    }
    m_bSyncingBars = false;
}

// The image pixel under a client position, not limited to the image, so callers check the bounds
// themselves. Client 15 with scroll 30 at 200 percent gives 4500 / 200, rounded down to 22. The
// zoom must not be zero.
CDevicePoint CMarkView::DevicePixelAt(QPoint ptClient) const {
    const auto pixel = [this](int64_t nClient, const QScrollBar* pBar) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(FloorDiv((nClient + pBar->value()) * 100, m_nZoom), INT32_MIN, INT32_MAX));
    };
    return {pixel(ptClient.x(), horizontalScrollBar()), pixel(ptClient.y(), verticalScrollBar())};
}

std::optional<CDevicePoint> CMarkView::ImagePixelAt(QPoint ptClient) const {
    if (m_nMode == modeNone)
        return std::nullopt;
    const CDevicePoint pixel = DevicePixelAt(ptClient);
    const CDeviceSize doc = GetDocSize();
    if (pixel.x < 0 || pixel.y < 0 || pixel.x >= doc.cx || pixel.y >= doc.cy)
        return std::nullopt;
    return pixel;
}

// Rounding up finds the first screen pixel that DevicePixelAt maps back to this image pixel. At
// 150 percent pixel 1 starts at 2, since position 1 still belongs to pixel 0.
QPoint CMarkView::ClientPointOf(CDevicePoint ptPixel) const {
    const auto client = [this](int32_t nPixel, const QScrollBar* pBar) {
        return ClampToInt((static_cast<int64_t>(nPixel) * m_nZoom + 99) / 100 - pBar->value());
    };
    return {client(ptPixel.x, horizontalScrollBar()), client(ptPixel.y, verticalScrollBar())};
}

void CMarkView::SetMousePosition(QPoint ptClient) {
    const std::optional<CDevicePoint> pixel = ImagePixelAt(ptClient);
    if (!pixel) {
        m_strMousePosition.clear();
        return;
    }
    // Two values of 11 characters with the separators need 26 characters, so the text fits for
    // every int.
    char szText[32];
    std::snprintf(szText, sizeof szText, "%4d , %4d ", pixel->x, pixel->y);
    m_strMousePosition = szText;
}

void CMarkView::ZoomToolClick(QPoint ptClient, bool bIn) {
    // Clicks beside the image are ignored, without a message.
    if (!ImagePixelAt(ptClient))
        return;
    const std::optional<int> next = NextZoom(m_nZoom, bIn, m_nMode == modeImage);
    if (!next) {
        m_context.m_prompter.MessageBox(bIn ? "Weitere Vergrößerung nicht möglich"
                                            : "Weitere Verkleinerung nicht möglich",
                                        PromptButtons::ok, PromptIcon::none);
        return;
    }
    // The clicked point becomes the new centre; it is worked out with the old scale, before
    // ApplyZoom changes it.
    const CPointD clicked{(ptClient.x() + horizontalScrollBar()->value()) / Scale(),
                          (ptClient.y() + verticalScrollBar()->value()) / Scale()};
    ApplyZoom(*next, ZoomMode::fixed, clicked);
}

void CMarkView::mousePressEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    const bool bLeft = pEvent->button() == Qt::LeftButton;
    if (!bLeft && pEvent->button() != Qt::RightButton) {
        QAbstractScrollArea::mousePressEvent(pEvent);
        return;
    }
    // The zoom tool takes precedence in every mode: left zooms in, right zooms out.
    if (m_bZoomTool) {
        ZoomToolClick(pt, bLeft);
        return;
    }
    if (m_nMode == modeOutline) {
        if (bLeft) {
            OutlinePress(pt, pEvent->modifiers());
        } else {
            CancelOutlineOperation();
            UpdateCursor();
        }
        return;
    }
    // Pressing the other button during a stroke is ignored, so the colour cannot change half way.
    if (m_bDrawing || !ImageToolsActive())
        return;
    const CDevicePoint pixel = DevicePixelAt(pt);
    const CDIB& binary = m_conversion.m_binary;
    const bool bInside =
        pixel.x >= 0 && pixel.y >= 0 && pixel.x < binary.GetWidth() && pixel.y < binary.GetHeight();
    switch (m_nImageTool) {
    case toolPoint:
        // A point stroke must begin inside the image; a brush stroke may begin outside, as
        // BrushRect cuts it to the image.
        if (!bInside)
            return;
        PointPress(pixel, !bLeft);
        break;
    case toolBrush:
        // Taken here and not in PaintBrush, which runs many times in a stroke and would make each
        // stamp its own undo step.
        m_imageUndo.Snapshot(binary, m_nUndoDepth);
        PaintBrush(pixel, !bLeft);
        ShowBrushAt(pixel);
        break;
    case toolFill:
        if (bInside)
            FillPress(pixel, !bLeft);
        // A fill is complete with the press, so it returns before the stroke state is set.
        return;
    default:
        return;
    }
    // From here StrokeMove continues from m_ptLast in this colour until m_strokeButton is
    // released.
    m_bDrawing = true;
    m_bWhite = !bLeft;
    m_strokeButton = pEvent->button();
    m_ptLast = pixel;
}

void CMarkView::mouseMoveEvent(QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    SetMousePosition(pt);
    if (m_bDrawing) {
        // The position is passed on even outside the image, so a stroke can leave it and come
        // back.
        StrokeMove(DevicePixelAt(pt));
    } else if (m_nMode == modeImage && m_nImageTool == toolBrush && !m_bZoomTool && ImageToolsActive()) {
        ShowBrushAt(DevicePixelAt(pt));
    } else if (m_nMode == modeOutline && !m_bZoomTool) {
        OutlineMove(pt, pEvent->modifiers());
    }
    QAbstractScrollArea::mouseMoveEvent(pEvent);
}

void CMarkView::resizeEvent(QResizeEvent* pEvent) {
    QAbstractScrollArea::resizeEvent(pEvent);
    // The ranges depend on the viewport's size, so they are worked out again after each resize.
    UpdateScrollBars();
}

void CMarkView::scrollContentsBy(int, int) {
    // The tiles are kept in the document's pixels: a scroll only shows others.
    viewport()->update();
}

} // namespace mark
