#include "app/ChildFrame.h"

CChildFrame::CChildFrame() {
    setMinimumSize(kMinWidth, kMinHeight);
}

void CChildFrame::UpdateFrameTitle(const std::string& strTitle, bool bModified) {
    const QString strText = QString::fromStdString(bModified ? strTitle + " *" : strTitle);
    if (windowTitle() != strText)
        setWindowTitle(strText);
}
