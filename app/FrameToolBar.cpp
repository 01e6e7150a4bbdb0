/*
 * Gives the bars their shared setup and fills them with the frame's own actions, so enabling or
 * checking a command shows on each bar and menu that holds it.
 */
#include "app/FrameToolBar.h"

#include "common/StringTable.h"
#include "icons/IconSet.h"
#include "platform/qt/MdiFrame.h"

#include <QAction>

CFrameToolBar::CFrameToolBar(CMdiFrame& frame, int nBarId, uint32_t nCaptionId)
    : QToolBar(QString::fromStdString(LoadString(nCaptionId)), &frame), m_frame(frame) {
    // Qt saves and restores a main window's bar layout by object name, so the id must be unique
    // and stay the same between runs.
    setObjectName(QString::number(nBarId));
    setIconSize(QSize(kToolIconSize, kToolIconSize));
    setContentsMargins(1, 1, 1, 1);
}

QAction* CFrameToolBar::AddCommandButton(uint32_t nID) {
    QAction* pAction = m_frame.CommandAction(nID);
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
    const CCommandTips tips = CommandTips(nID);
    pControl->setStatusTip(tips.m_strStatus);
    pControl->setToolTip(tips.m_strTip);
    // The bar takes ownership of the control; the returned action is what shows or hides it.
    return addWidget(pControl);
}
