#pragma once
// The thumbnail grid of a browse document: as many columns of cells as the pane is wide, scrolled in
// pixels; clicks select by the grid's rules, a double click opens every selected file, F5 scans the
// folder again, Escape stops a running scan, and a folder hint from the tree loads that folder.

#include "platform/DeviceSize.h"
#include "platform/qt/View.h"

#include <QAbstractScrollArea>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class CBrowseDoc;
class CBrowseItem;
class CBrowseHost;

class CBrowseFileView : public QAbstractScrollArea, public CView {
public:
    explicit CBrowseFileView(QWidget* pParent = nullptr);

    QWidget* GetWidget() override { return this; }
    void OnInitialUpdate() override;
    // A folder hint loads the folder; every update lays the grid out again and repaints it.
    void OnUpdate(CView* pSender, const CUpdateHint* pHint) override;

    // Where a double click opens files and the folder loaded last is kept; none: neither happens.
    void SetHost(CBrowseHost* pHost) { m_pHost = pHost; }
    CBrowseDoc* GetBrowseDoc() const;

    // Columns and rows for the pane's width and the item count, and the scroll sizes.
    void RecalcLayout();
    // The item whose cell holds the point (scrolled pixels); false in the margins and beyond.
    bool HitTest(int x, int y, int& nIndex) const;
    // Scroll sizes in pixels: the whole grid, a page (one cell) and a line (a tenth of a page).
    CDeviceSize GetTotalSize() const { return m_sizeTotal; }
    CDeviceSize GetPageSize() const { return m_sizePage; }
    CDeviceSize GetLineSize() const { return m_sizeLine; }

    // One column at least from the start, so that a click before the first layout hits correctly.
    int32_t m_nColumns = 1;
    int32_t m_nRows = 0;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void scrollContentsBy(int dx, int dy) override;

    void OnThumbnailChange();
    // A double click on an item: every selected item, kept alive while the event loop runs, is
    // opened as a document of the host's.
    virtual void OpenSelectedItems(const std::vector<std::shared_ptr<CBrowseItem>>& selected);

private:
    void SetScrollSizes(CDeviceSize total, CDeviceSize page, CDeviceSize line);
    QPoint ScrollPosition() const;
    // The selection rules of a click on the item.
    void ClickItem(int nHit, bool bShift, bool bCtrl);
    void LoadFolder(const std::filesystem::path& folder);

    CBrowseHost* m_pHost = nullptr;
    CDeviceSize m_sizeTotal;
    CDeviceSize m_sizePage;
    CDeviceSize m_sizeLine;
};
