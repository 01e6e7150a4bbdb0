#include "app/FrameToolBar.h"

#include "app/ToolBarPictures.h"
#include "common/StringTable.h"
#include "platform/qt/MdiFrame.h"

#include <QAction>

CFrameToolBar::CFrameToolBar(CMdiFrame& frame, int nBarId, uint32_t nCaptionId)
    : QToolBar(QString::fromStdString(LoadString(nCaptionId)), &frame), m_frame(frame) {
    setObjectName(QString::number(nBarId));
    setIconSize(QSize(kToolButtonSize, kToolButtonSize));
    setContentsMargins(1, 1, 1, 1);
}

QAction* CFrameToolBar::AddCommandButton(uint32_t nID) {
    QAction* pAction = m_frame.CommandAction(nID);
    if (pAction->icon().isNull())
        pAction->setIcon(ToolButtonIcon(nID));
    addAction(pAction);
    return pAction;
}

void CFrameToolBar::AddButtons(std::initializer_list<uint32_t> commands) {
    for (const uint32_t nID : commands) {
        if (nID == kSeparator)
            addSeparator();
        else
            AddCommandButton(nID);
    }
}

QAction* CFrameToolBar::AddPlaceholder(QWidget* pControl, uint32_t nID) {
    pControl->setObjectName(QString::number(nID));
    return addWidget(pControl);
}
