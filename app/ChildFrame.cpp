/*
 * Keeps a design's child frame at a minimum size, shows its modified mark and fits it to the
 * document area once.
 */
#include "app/ChildFrame.h"

#include <QMdiArea>

CChildFrame::CChildFrame() {
    setMinimumSize(kMinWidth, kMinHeight);
}

void CChildFrame::UpdateFrameTitle(const std::string& strTitle, bool bModified) {
    const QString strText = QString::fromStdString(bModified ? strTitle + " *" : strTitle);
    if (windowTitle() != strText)
        setWindowTitle(strText);
}

void CChildFrame::showEvent(QShowEvent* pEvent) {
    // Without an MDI area the flag stays clear, so a later show can still place the frame.
    if (!m_bPlaced && mdiArea()) {
        m_bPlaced = true;
        setGeometry(QRect(QPoint(0, 0), mdiArea()->viewport()->size()));
    }
    CMdiChild::showEvent(pEvent);
}
