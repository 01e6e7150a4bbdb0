/*
 * Lays out and paints a scrolling grid of thumbnails and turns clicks into changes of the
 * document's selection and focus. The items, the cell size and the margins belong to the document;
 * the view works out columns, rows and scroll sizes from them. RecalcLayout does this on a resize
 * or an update, and painting and hit testing rely on its column count. Mouse handlers add the
 * scroll position before HitTest, and ClickItem passes its changes on with UpdateAllViews so that
 * the other views follow.
 */
#include "view/BrowseFileView.h"

#include "platform/qt/QtPainterDC.h"
#include "raster/ScreenSettings.h"
#include "view/BrowseCommands.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFolderHint.h"
#include "view/BrowseHost.h"
#include "view/CellPainting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <vector>

CBrowseFileView::CBrowseFileView(QWidget* pParent) : QAbstractScrollArea(pParent) {
    setObjectName(QString::number(ID_BROWSE_GRID_PANE));
    setFocusPolicy(Qt::StrongFocus);
    OnCommand(ID_THUMBNAIL_CHANGE, [this] { OnThumbnailChange(); });
}

CBrowseDoc* CBrowseFileView::GetBrowseDoc() const {
    return dynamic_cast<CBrowseDoc*>(GetDocument());
}

void CBrowseFileView::OnInitialUpdate() {
    SetScrollSizes({}, {}, {});
}

void CBrowseFileView::SetScrollSizes(CDeviceSize total, CDeviceSize page, CDeviceSize line) {
    m_sizeTotal = total;
    m_sizePage = page;
    m_sizeLine = line;
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.cx - client.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.cx));
    horizontalScrollBar()->setSingleStep(std::max(1, line.cx));
    verticalScrollBar()->setRange(0, std::max(0, total.cy - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.cy));
    verticalScrollBar()->setSingleStep(std::max(1, line.cy));
}

QPoint CBrowseFileView::ScrollPosition() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CBrowseFileView::RecalcLayout() {
    const CBrowseDoc* pDoc = GetBrowseDoc();
    if (!pDoc)
        return;
    m_nColumns = std::max(1, viewport()->width() / pDoc->m_nCellWidth);
    // Rounds up, so that a partly filled last row counts: 10 items in 4 columns give (10 + 3) / 4
    // = 3 rows.
    m_nRows = std::max(1, (pDoc->GetItemCount() + m_nColumns - 1) / m_nColumns);
    const CDeviceSize page{pDoc->m_nCellWidth, pDoc->m_nCellHeight};
    SetScrollSizes({pDoc->m_nCellWidth * m_nColumns + pDoc->m_nMarginX,
                    pDoc->m_nCellHeight * m_nRows + pDoc->m_nMarginY},
                   page, {page.cx / 10, page.cy / 10});
}

bool CBrowseFileView::HitTest(int x, int y, int& nIndex) const {
    const CBrowseDoc* pDoc = GetBrowseDoc();
    if (!pDoc || x < 0 || y < 0)
        return false;
    const int nColumns = std::max(1, m_nColumns);
    // The division ignores the margins, so it only proposes an index, and the cell's real
    // rectangle decides below. With cells 120 wide and a margin of 10, x = 125 gives column 1,
    // whose cell starts at 130: a miss.
    nIndex = (y / pDoc->m_nCellHeight) * nColumns + (x / pDoc->m_nCellWidth);
    if (nIndex >= pDoc->GetItemCount())
        return false;
    // Taking the column back from the index rejects points right of the last column: with 3 such
    // columns, x = 365 in the top row gives index 3, which is column 0 of the next row, and that
    // cell ends at 130.
    const int c = nIndex % nColumns;
    const int r = nIndex / nColumns;
    const int nLeft = c * pDoc->m_nCellWidth + pDoc->m_nMarginX;
    const int nTop = r * pDoc->m_nCellHeight + pDoc->m_nMarginY;
    return x >= nLeft && x < nLeft + pDoc->m_nCellWidth && y >= nTop && y < nTop + pDoc->m_nCellHeight;
}

void CBrowseFileView::paintEvent(QPaintEvent* pEvent) {
    CQtPainterDC dc(*viewport(), CDeviceCaps::Technology::screen);
    const QPoint ptScroll = ScrollPosition();
    CWorldTransform scrolled;
    // Items are drawn at grid coordinates, so the painter is shifted back by the scroll position
    // and the clip rectangle moved forward by it.
    scrolled.dx = -ptScroll.x();
    scrolled.dy = -ptScroll.y();
    dc.SetWorldTransform(scrolled);
    const QRect rcPaint = pEvent->region().rectCount() == 1 ? pEvent->rect() : viewport()->rect();
    // QRect's right and bottom are the last pixels inside, so 1 is added to make the clip's far
    // edges exclusive.
    const CDeviceRect rcClip{rcPaint.left() + ptScroll.x(), rcPaint.top() + ptScroll.y(),
                             rcPaint.right() + 1 + ptScroll.x(), rcPaint.bottom() + 1 + ptScroll.y()};
    FillSolidRect(dc, rcClip, CScreenSettings::Get().m_crWorkSpace);
    if (CBrowseDoc* pDoc = GetBrowseDoc())
        pDoc->DrawItems(dc, rcClip, m_nColumns);
}

void CBrowseFileView::resizeEvent(QResizeEvent* pEvent) {
    QAbstractScrollArea::resizeEvent(pEvent);
    RecalcLayout();
}

void CBrowseFileView::scrollContentsBy(int, int) {
    viewport()->update();
}

void CBrowseFileView::mousePressEvent(QMouseEvent* pEvent) {
    CBrowseDoc* pDoc = GetBrowseDoc();
    if (pEvent->button() != Qt::LeftButton || !pDoc || pDoc->IsBusy())
        return;
    const QPoint pt = pEvent->position().toPoint() + ScrollPosition();
    int nHit = 0;
    if (HitTest(pt.x(), pt.y(), nHit))
        ClickItem(nHit, pEvent->modifiers().testFlag(Qt::ShiftModifier),
                  pEvent->modifiers().testFlag(Qt::ControlModifier));
}

void CBrowseFileView::ClickItem(int nHit, bool bShift, bool bCtrl) {
    CBrowseDoc& doc = *GetBrowseDoc();
    // The focus is the fixed end of the range and does not move here: with focus 5, a click on 2
    // selects 2 to 5, and a later Shift click on 8 selects 5 to 8.
    if (!doc.m_bSingleSelect && bShift) {
        const int nAnchor = doc.m_nFocus;
        doc.DeselectAll();
        for (int i = std::min(nHit, nAnchor); i <= std::max(nHit, nAnchor); ++i)
            doc.SelectItem(i, true);
        doc.UpdateAllViews(nullptr);
        return;
    }
    if (!doc.m_bSingleSelect && bCtrl) {
        if (doc.m_nSelected < 2) {
            // The focused item cannot be toggled off while fewer than two are selected, so this
            // click changes nothing.
            if (nHit == doc.m_nFocus)
                return;
            doc.SelectItem(nHit, true);
            doc.SetFocusItem(nHit);
        } else {
            doc.SelectItem(nHit, !doc.GetItem(nHit)->m_bSelected);
            if (doc.m_nSelected >= 2) {
                doc.SetFocusItem(nHit);
            } else {
                // The click took the selection from two items to one, so the focus goes to the
                // item that is left.
                for (int i = 0; i < doc.GetItemCount(); ++i) {
                    if (doc.GetItem(i)->m_bSelected) {
                        doc.SetFocusItem(i);
                        break;
                    }
                }
            }
        }
        doc.UpdateAllViews(nullptr);
        return;
    }
    if (doc.m_nSelected > 1) {
        doc.DeselectAll();
        // Dropping the focus keeps the test below from returning early when the clicked item had
        // it, which would leave nothing selected.
        doc.SetFocusItem(-1);
    }
    if (nHit == doc.m_nFocus)
        return;
    doc.SelectItem(doc.m_nFocus, false);
    doc.SelectItem(nHit, true);
    doc.SetFocusItem(nHit);
    doc.UpdateAllViews(nullptr);
}

void CBrowseFileView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    CBrowseDoc* pDoc = GetBrowseDoc();
    if (pEvent->button() != Qt::LeftButton || !pDoc || pDoc->IsBusy())
        return;
    const QPoint pt = pEvent->position().toPoint() + ScrollPosition();
    int nHit = 0;
    // Qt delivers a press before the double click, so ClickItem has already set the selection; the
    // hit only rules out margins and empty space.
    if (!HitTest(pt.x(), pt.y(), nHit))
        return;
    // Opening a file runs the event loop, which may bring another folder meanwhile.
    std::vector<std::shared_ptr<CBrowseItem>> selected;
    for (int i = 0; i < pDoc->GetItemCount(); ++i)
        if (pDoc->GetItem(i)->m_bSelected)
            selected.push_back(pDoc->ShareItem(i));
    OpenSelectedItems(selected);
}

void CBrowseFileView::OpenSelectedItems(const std::vector<std::shared_ptr<CBrowseItem>>& selected) {
    if (!m_pHost)
        return;
    for (const std::shared_ptr<CBrowseItem>& pItem : selected)
        pItem->Open(*m_pHost);
}

void CBrowseFileView::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Escape)
        if (CBrowseDoc* pDoc = GetBrowseDoc(); pDoc && pDoc->IsBusy())
            pDoc->OnEscape();
    QAbstractScrollArea::keyPressEvent(pEvent);
}

void CBrowseFileView::OnThumbnailChange() {
    if (CBrowseDoc* pDoc = GetBrowseDoc())
        pDoc->Refresh();
    RecalcLayout();
    viewport()->update();
}

void CBrowseFileView::LoadFolder(const std::filesystem::path& folder) {
    CBrowseDoc& doc = *GetBrowseDoc();
    doc.OnOpenDocument(folder);
    if (m_pHost && !doc.m_strFolder.empty())
        m_pHost->SetBrowseFolder(doc.m_strFolder);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void CBrowseFileView::OnUpdate(CView*, const CUpdateHint* pHint) {
    if (!GetBrowseDoc())
        return;
    // The folder is loaded before the layout, which needs the new item count.
    if (const auto* pFolder = dynamic_cast<const CBrowseFolderHint*>(pHint))
        LoadFolder(pFolder->m_folder);
    RecalcLayout();
    viewport()->update();
}
