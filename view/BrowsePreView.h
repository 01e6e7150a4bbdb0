#pragma once
// The preview pane of a browse document: the focus item's whole drawing, as large as the pane
// allows, on silver. The item's file is read again only when the focus moves to another item or the
// list is new, and never inside a paint: the read runs the event loop.

#include "platform/Brush.h"
#include "platform/ColorRef.h"
#include "platform/qt/View.h"
#include "view/ReadingWindow.h"

#include <QAbstractScrollArea>
#include <cstdint>

class CBrowseDoc;

class CBrowsePreView : public QAbstractScrollArea, public CView, public CReadingWindow {
public:
    explicit CBrowsePreView(QWidget* pParent = nullptr);

    QWidget* GetWidget() override { return this; }
    void OnUpdate(CView* pSender, const CUpdateHint* pHint) override;
    CBrowseDoc* GetBrowseDoc() const;

    // The pane holds the mouse with the wait cursor while it reads.
    void BeginReading() override;
    void EndReading() override;

    const CBrush m_brBack = CBrush::Solid(RgbColor(192, 192, 192));
    // An item is drawn only when the pane is wider and higher than this.
    const int32_t m_nMinSize = 5;
    int32_t m_nLastItem = -1;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // The focus item is not the one read last.
    bool NeedsRead(const CBrowseDoc& doc) const;
    // Reads the focus item once the current event is done, then paints again.
    void ScheduleRead();
    void ReadFocusItem();

    uint64_t m_nLastScan = 0;
    bool m_bReadScheduled = false;
};
