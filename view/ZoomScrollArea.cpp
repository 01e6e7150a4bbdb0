/*
 * Ties a Qt scroll area to the zoom and scroll state of CZoomView. Mouse, wheel, resize and bar
 * events are passed to that state, and its changes come back through OnScrollStateChanged, which
 * sets the bars and marks the page and the overlay for renewal. paintEvent then redraws what is no
 * longer valid and lays the overlay over the page. m_bSyncing keeps the bar changes made here from
 * returning as scrolls or resizes.
 */
#include "view/ZoomScrollArea.h"

#include "platform/HeadlessProgressSink.h"
#include "platform/qt/QtPainterDC.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace {

constexpr int kInvalidateInflate = 11;

CDevicePoint ClientPoint(const QMouseEvent* pEvent) {
    const QPoint pt = pEvent->position().toPoint();
    return {pt.x(), pt.y()};
}

} // namespace

// Both bars start off and are switched only by OnScrollStateChanged, so that Qt never decides by
// itself whether a bar is needed.
CZoomScrollArea::CZoomScrollArea(QWidget* pParent) : QAbstractScrollArea(pParent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

CZoomScrollArea::~CZoomScrollArea() = default;

// The context paints straight on m_overlay, so it must be gone before the overlay is made anew.
// The event handlers below use it as a temporary that ends with the call.
std::unique_ptr<CQtPainterDC> CZoomScrollArea::FeedbackDC() {
    if (m_bOverlayStale || m_overlay.size() != viewport()->size())
        ResetOverlay();
    viewport()->update();
    return std::make_unique<CQtPainterDC>(m_overlay);
}

void CZoomScrollArea::InvalidatePage() {
    m_bPageValid = false;
    viewport()->update();
}

void CZoomScrollArea::InvalidateDocRect(const CDeviceRect* pRect) {
    m_bPageValid = false;
    if (!pRect) {
        viewport()->update();
        return;
    }
    // With a scroll of 40, a rectangle from 100 to 200 updates the client pixels from 49 to 171.
    // This limits only what reaches the screen: the page image is drawn again as a whole.
    const CDevicePoint scroll = GetDeviceScrollPosition();
    viewport()->update(QRect(
        QPoint(pRect->left - scroll.x - kInvalidateInflate, pRect->top - scroll.y - kInvalidateInflate),
        QPoint(pRect->right - scroll.x + kInvalidateInflate, pRect->bottom - scroll.y + kInvalidateInflate)));
}

void CZoomScrollArea::ClearFeedback() {
    m_bOverlayStale = true;
    InvalidatePage();
}

// Hands over the size with no bar taken off, because CZoomView subtracts the bars itself; the
// viewport's size would count them twice. The bar size goes first, since the new client size is
// worked out with it.
void CZoomScrollArea::TakeClientSize() {
    const int nBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    SetScrollBarSize({nBar, nBar});
    const QSize client = contentsRect().size();
    SetTrueClientSize({client.width(), client.height()});
}

void CZoomScrollArea::OnScrollStateChanged() {
    if (m_bSyncing)
        return;
    // Switching a policy can resize the viewport and setting a value calls scrollContentsBy; both
    // handlers leave the state alone while this is set.
    m_bSyncing = true;
    setHorizontalScrollBarPolicy(HasHorzBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(HasVertBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const CDevicePoint limit = GetScrollLimit();
    const CDeviceSize page = GetScrollPage();
    const CDevicePoint pos = GetScrollPos();
    // The range is set before the value, which Qt would otherwise cut to the old range.
    horizontalScrollBar()->setRange(0, limit.x);
    horizontalScrollBar()->setPageStep(page.cx);
    horizontalScrollBar()->setSingleStep(std::max(1, GetLineStep().cx));
    horizontalScrollBar()->setValue(pos.x);
    verticalScrollBar()->setRange(0, limit.y);
    verticalScrollBar()->setPageStep(page.cy);
    verticalScrollBar()->setSingleStep(std::max(1, GetLineStep().cy));
    verticalScrollBar()->setValue(pos.y);
    m_bSyncing = false;
    // A feedback context may still paint on the overlay: it is made again before its next use.
    m_bOverlayStale = true;
    InvalidatePage();
}

void CZoomScrollArea::ResetOverlay() {
    m_bOverlayStale = false;
    m_overlay = QImage(viewport()->size(), QImage::Format_RGB32);
    m_overlay.fill(Qt::white);
    if (m_overlay.isNull())
        return;
    // A band being dragged has to be on the fresh overlay, or the next mouse move, which first
    // draws the old band again to erase it, would leave it visible.
    CQtPainterDC dc(m_overlay);
    if (IsZoomDragging())
        DrawZoomRect(dc);
    OnDrawFeedback(dc);
}

void CZoomScrollArea::paintEvent(QPaintEvent*) {
    const QSize size = viewport()->size();
    if (!m_bPageValid || m_page.size() != size) {
        bool bStopped = false;
        m_page = QImage(size, QImage::Format_RGB32);
        // The background of the view's window class.
        m_page.fill(Qt::white);
        if (!m_page.isNull()) {
            CQtPainterDC dc(m_page);
            // Work that reports progress while the page is drawn (a picture's screen image being made,
            // say) shows none: a progress bar repainted now paints the window again, this view with it.
            CHeadlessProgressSink quiet;
            CProgressSink* const pBefore = InstallProgressSink(&quiet);
            const QScopeGuard restore([pBefore] { InstallProgressSink(pBefore); });
            CLongRepaint repaint(*this, m_makeRepaintSources());
            m_pRepaint = &repaint;
            // The guards run in reverse order: m_pRepaint is cleared before the repaint object
            // goes, and the former sink is back before the quiet one goes.
            const QScopeGuard done([this] { m_pRepaint = nullptr; });
            OnDraw(dc);
            bStopped = repaint.WasStopped();
        }
        // A stopped repaint still shows its partial image, but the page stays invalid and is drawn
        // again at the next paint.
        m_bPageValid = !bStopped;
    }
    if (m_bOverlayStale)
        ResetOverlay();
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_page);
    if (m_overlay.size() == size) {
        // White leaves the page as it is; what the feedback drew inverts it.
        painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        painter.drawImage(0, 0, m_overlay);
    }
}

void CZoomScrollArea::resizeEvent(QResizeEvent* pEvent) {
    QAbstractScrollArea::resizeEvent(pEvent);
    // A resize caused by switching a bar changes the viewport but not the size TakeClientSize
    // reads.
    if (!m_bSyncing)
        TakeClientSize();
}

void CZoomScrollArea::scrollContentsBy(int, int) {
    if (m_bSyncing)
        return;
    const CDevicePoint pos = GetScrollPos();
    const int32_t nX = horizontalScrollBar()->value();
    // Both values are read before any scrolling, because the first OnScroll can end in
    // OnScrollStateChanged, which sets both bars back to the stored position.
    const int32_t nY = verticalScrollBar()->value();
    if (nX != pos.x)
        OnScroll(true, ScrollCode::thumbTrack, nX);
    if (nY != pos.y)
        OnScroll(false, ScrollCode::thumbTrack, nY);
    // The snapped position may differ from the bar's.
    OnScrollStateChanged();
}

void CZoomScrollArea::wheelEvent(QWheelEvent* pEvent) {
    const bool bShiftOrCtrl = pEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    OnMouseWheel(pEvent->angleDelta().y(), QApplication::wheelScrollLines(), bShiftOrCtrl);
    pEvent->accept();
}

void CZoomScrollArea::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::RightButton)
        OnRButtonDown(*FeedbackDC(), ClientPoint(pEvent));
    QAbstractScrollArea::mousePressEvent(pEvent);
}

void CZoomScrollArea::mouseMoveEvent(QMouseEvent* pEvent) {
    // Mouse tracking sends moves without a button too; the test saves them a feedback context and
    // a repaint.
    if (IsZoomDragging())
        CZoomView::OnMouseMove(*FeedbackDC(), ClientPoint(pEvent));
    QAbstractScrollArea::mouseMoveEvent(pEvent);
}

void CZoomScrollArea::mouseReleaseEvent(QMouseEvent* pEvent) {
    // Whether the band zoomed is not passed on from here; an override that needs to know has to
    // call OnRButtonUp itself.
    if (pEvent->button() == Qt::RightButton)
        OnRButtonUp(*FeedbackDC(), ClientPoint(pEvent));
    QAbstractScrollArea::mouseReleaseEvent(pEvent);
}

void CZoomScrollArea::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Escape && IsZoomDragging())
        CancelZoomDrag(*FeedbackDC());
    QAbstractScrollArea::keyPressEvent(pEvent);
}
