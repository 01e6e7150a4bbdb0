/*
 * Shows one of several pages under a tab bar. The entries of m_pages match the tabs by index, and
 * m_nCurrent names the page that is visible and enabled. Clicks on the bar and the keyboard
 * shortcuts both end in SelectPage, which keeps bar, pages and m_nCurrent in step. Pages are
 * placed in the coordinates of this control's parent, not of the control itself.
 */
#include "dialogs/PageTabCtrl.h"

#include <QDialog>
#include <QShortcut>
#include <QTabBar>
#include <algorithm>
#include <utility>

CPageTabCtrl::CPageTabCtrl(QWidget* pParent) : QWidget(pParent), m_pTabs(new QTabBar(this)) {
    m_pTabs->setDrawBase(true);
    connect(m_pTabs, &QTabBar::currentChanged, this, [this](int nIndex) {
        if (nIndex >= 0 && nIndex != m_nCurrent)
            SelectPage(nIndex);
    });
    // Ctrl+Tab and Ctrl+Shift+Tab step through the pages from anywhere in the holder.
    const std::pair<QList<QKeySequence>, int> steps[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1},
        {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
         -1}};
    for (const auto& [keys, nStep] : steps) {
        auto* pShortcut = new QShortcut(pParent ? pParent : this);
        pShortcut->setKeys(keys);
        // Adding the page count keeps the remainder from going negative: from page 0 of 3, a step
        // of -1 gives (0 - 1 + 3) % 3 = 2, the last page.
        connect(pShortcut, &QShortcut::activated, this, [this, nStep = nStep] {
            if (GetPageCount() > 0)
                SelectPage((m_nCurrent + nStep + GetPageCount()) % GetPageCount());
        });
    }
}

void CPageTabCtrl::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    LayOut();
}

// The page positions are relative to the parent, so the pages have to follow when this control
// moves.
void CPageTabCtrl::moveEvent(QMoveEvent* pEvent) {
    QWidget::moveEvent(pEvent);
    LayOut();
}

void CPageTabCtrl::LayOut() {
    m_pTabs->setGeometry(0, 0, width(), m_pTabs->sizeHint().height());
    const QRect area = DisplayArea();
    for (QWidget* pPage : m_pages) {
        pPage->move(area.topLeft());
        pPage->resize(area.size());
    }
}

// The area below the tabs in parent coordinates. With a bar 30 high, a control at (10, 80) sized
// 465 by 380 gives (10, 110) and 465 by 350. A control lower than its bar yields height 0, not a
// negative one.
QRect CPageTabCtrl::DisplayArea() const {
    const int nTabHeight = m_pTabs->sizeHint().height();
    return QRect(mapToParent(QPoint(0, nTabHeight)), QSize(width(), std::max(0, height() - nTabHeight)));
}

void CPageTabCtrl::AddPage(QWidget* pPage, const QString& strText) {
    // QTabBar makes its first tab current and signals it at once, when m_pages does not hold the
    // page yet.
    m_pTabs->blockSignals(true);
    m_pTabs->addTab(strText);
    m_pTabs->blockSignals(false);
    m_pages.push_back(pPage);
    LayOut();
    const bool bFirst = m_pages.size() == 1;
    pPage->setVisible(bFirst);
    pPage->setEnabled(bFirst);
    if (auto* pDialog = qobject_cast<QDialog*>(pPage))
        connect(pDialog, &QDialog::finished, this,
                [this, pPage](int nResult) { ForwardCloseRequest(pPage, nResult); });
}

// Does nothing for an index out of range.
void CPageTabCtrl::SelectPage(int nIndex) {
    if (nIndex < 0 || nIndex >= GetPageCount())
        return;
    if (m_nCurrent < GetPageCount()) {
        m_pages[size_t(m_nCurrent)]->hide();
        m_pages[size_t(m_nCurrent)]->setEnabled(false);
    }
    // Without the block, the bar would call back into SelectPage while m_nCurrent still names the
    // old page.
    m_pTabs->blockSignals(true);
    m_pTabs->setCurrentIndex(nIndex);
    m_pTabs->blockSignals(false);
    QWidget* pPage = m_pages[size_t(nIndex)];
    pPage->show();
    pPage->setEnabled(true);
    // Comes after show and setEnabled because a disabled widget does not accept the focus.
    pPage->setFocus();
    m_nCurrent = nIndex;
}

int CPageTabCtrl::FindPage(const QWidget* pPage) const {
    const auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

void CPageTabCtrl::ForwardCloseRequest(QWidget* pPage, int nResult) {
    // The page hid itself when it finished; it stays as long as it is the current page.
    pPage->setVisible(FindPage(pPage) == m_nCurrent);
    // A page that is a dialog and finishes, for example by Esc, closes the surrounding dialog with
    // the same result. The comparison with pPage stops a page that is its own window from
    // finishing itself again.
    if (auto* pHolder = qobject_cast<QDialog*>(window()); pHolder && pHolder != pPage)
        pHolder->done(nResult);
}
