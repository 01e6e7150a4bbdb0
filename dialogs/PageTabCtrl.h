#pragma once
// A tab control that hosts child dialogs as pages: the pages are children of the tab control's own
// parent, placed over its display area and following it; only the current page is shown and
// enabled. A page that asks
// to close (a dialog page's OK or Cancel) closes the dialog that holds the tab control instead.

#include <QWidget>
#include <vector>

class QTabBar;

class CPageTabCtrl : public QWidget {
public:
    explicit CPageTabCtrl(QWidget* pParent);

    void AddPage(QWidget* pPage, const QString& strText);
    void SelectPage(int nIndex);
    // The page's index, or -1.
    int FindPage(const QWidget* pPage) const;

    int GetCurrentPage() const { return m_nCurrent; }
    int GetPageCount() const { return int(m_pages.size()); }
    QTabBar* TabBar() const { return m_pTabs; }
    // The area under the tabs, in the parent's coordinates.
    QRect DisplayArea() const;

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void moveEvent(QMoveEvent* pEvent) override;

private:
    // The strip across the top, the pages over the area under it.
    void LayOut();
    void ForwardCloseRequest(QWidget* pPage, int nResult);

    QTabBar* m_pTabs;
    std::vector<QWidget*> m_pages;
    int m_nCurrent = 0;
};
