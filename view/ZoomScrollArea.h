#pragma once
// The window of a zoom view: a scroll area whose bars follow the zoom state, with the wheel and
// the right-button zoom rectangle. The page is painted by OnDraw into a cached image; feedback
// (the zoom band, and later rubber bands and drag outlines) is drawn not-xor into an overlay image
// outside painting, so that drawing it twice erases it, and both are shown in the paint event.

#include "view/LongRepaint.h"
#include "view/ZoomView.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>

class CDeviceContext;
class CQtPainterDC;

class CZoomScrollArea : public QAbstractScrollArea, public CZoomView {
public:
    explicit CZoomScrollArea(QWidget* pParent = nullptr);
    ~CZoomScrollArea() override;

    // A context on the feedback overlay; what it draws shows at the next paint.
    std::unique_ptr<CQtPainterDC> FeedbackDC();
    // The committed page is painted again at the next paint.
    void InvalidatePage();
    // A rectangle in logical pixels (none: the whole client area), moved to client pixels and
    // widened by 11 pixels.
    void InvalidateDocRect(const CDeviceRect* pRect = nullptr);
    // The overlay starts again from what OnDrawFeedback draws, and the page is painted again.
    void ClearFeedback();
    // Where each repaint of the page takes its time and the Escape key from.
    void SetRepaintSources(std::function<CLongRepaint::CSources()> makeSources) {
        m_makeRepaintSources = std::move(makeSources);
    }

protected:
    // Paints the page in client pixels.
    virtual void OnDraw(CDeviceContext& dc) = 0;
    // Asked while OnDraw draws the page's objects: whether the repaint was stopped. A stopped
    // repaint shows what it drew, and the page is painted again at the next paint.
    bool RepaintShouldStop() { return m_pRepaint && m_pRepaint->ShouldStop(); }
    // What a fresh overlay shows besides the zoom band: the feedback that lives there between
    // changes.
    virtual void OnDrawFeedback(CDeviceContext& /*dc*/) {}

    void OnScrollStateChanged() override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void TakeClientSize();
    // The overlay holds only what is being dragged now: after a change of the view it starts
    // again with the zoom band, if one is being dragged, and the view's own feedback.
    void ResetOverlay();

    QImage m_page;
    QImage m_overlay;
    bool m_bPageValid = false;
    bool m_bSyncing = false;
    bool m_bOverlayStale = false;
    std::function<CLongRepaint::CSources()> m_makeRepaintSources = CLongRepaint::StartedNow;
    CLongRepaint* m_pRepaint = nullptr; // while the page is painted
};
