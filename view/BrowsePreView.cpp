/*
 * Shows the focus item's drawing, with painting and reading kept apart. A paint that finds the
 * wanted item not yet read draws nothing and schedules a read; the read runs later from the event
 * loop, records which item and scan it served, and asks for another paint. The document's busy
 * flag is raised around both the drawing and the read.
 */
#include "view/BrowsePreView.h"

#include "common/UserAbort.h"
#include "platform/qt/QtPainterDC.h"
#include "view/BrowseCommands.h"
#include "view/BrowseDoc.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

CBrowsePreView::CBrowsePreView(QWidget* pParent) : QAbstractScrollArea(pParent) {
    setObjectName(QString::number(ID_BROWSE_PREVIEW_PANE));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = viewport()->palette();
    const uint32_t crBack = m_brBack.m_crColor;
    palette.setColor(QPalette::Window, QColor(GetRValue(crBack), GetGValue(crBack), GetBValue(crBack)));
    viewport()->setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::ArrowCursor);
}

CBrowseDoc* CBrowsePreView::GetBrowseDoc() const {
    return dynamic_cast<CBrowseDoc*>(GetDocument());
}

void CBrowsePreView::OnUpdate(CView*, const CUpdateHint*) {
    viewport()->update();
}

// Each call needs its EndReading: override cursors stack up, and the mouse stays grabbed until it
// is released.
void CBrowsePreView::BeginReading() {
    grabMouse();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void CBrowsePreView::EndReading() {
    QGuiApplication::restoreOverrideCursor();
    releaseMouse();
}

// The index alone is not enough: after a new scan, item 3 can be another file.
bool CBrowsePreView::NeedsRead(const CBrowseDoc& doc) const {
    return doc.m_nFocus != m_nLastItem || doc.GetScanNumber() != m_nLastScan;
}

void CBrowsePreView::paintEvent(QPaintEvent*) {
    CBrowseDoc* pDoc = GetBrowseDoc();
    // The background is already silver.
    if (!pDoc || pDoc->IsBusy())
        return;
    const QSize client = viewport()->size();
    CBrowseItem* pItem = pDoc->GetItem(pDoc->m_nFocus);
    if (client.width() <= m_nMinSize || client.height() <= m_nMinSize || !pItem)
        return;
    if (NeedsRead(*pDoc)) {
        ScheduleRead();
        return;
    }
    pDoc->m_bBusy = 1;
    CQtPainterDC dc(*viewport(), CDeviceCaps::Technology::screen);
    const CDeviceRect rcClient{0, 0, client.width(), client.height()};
    dc.FillRegion(std::span<const CDeviceRect>(&rcClient, 1), m_brBack);
    pItem->DrawPreview(*this, dc, 0, 0, client.width(), client.height(), false);
    pDoc->m_bBusy = 0;
}

void CBrowsePreView::ScheduleRead() {
    // Several paints before the timer fires lead to one read. The timer is bound to the pane and
    // does not fire once the pane is destroyed.
    if (m_bReadScheduled)
        return;
    m_bReadScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_bReadScheduled = false;
        ReadFocusItem();
    });
}

void CBrowsePreView::ReadFocusItem() {
    CBrowseDoc* pDoc = GetBrowseDoc();
    // Tested again because the document may have become busy, or the item may have been read,
    // since the paint.
    if (!pDoc || pDoc->IsBusy() || !NeedsRead(*pDoc))
        return;
    // Noted before the read, whose events can move the focus. If it goes from 3 to 5 meanwhile, 3
    // is recorded and the next paint schedules a read of 5.
    const int nFocus = pDoc->m_nFocus;
    const uint64_t nScan = pDoc->GetScanNumber();
    // Kept alive should the read's events bring another folder.
    const std::shared_ptr<CBrowseItem> pItem = pDoc->ShareItem(nFocus);
    if (!pItem)
        return;
    pDoc->m_bBusy = 1;
    pItem->LoadContents(*this);
    // A scan may have begun during the read, and the document must then stay busy.
    pDoc->m_bBusy = pDoc->IsScanning() ? 1 : 0;
    // Recorded even when the read failed, or every paint would schedule the same read again.
    m_nLastItem = nFocus;
    m_nLastScan = nScan;
    // A cancelled read must not stop the next one.
    g_bUserAbort = 0;
    viewport()->update();
}
