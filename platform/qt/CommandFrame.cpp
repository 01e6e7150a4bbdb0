/*
 * Ties actions, bar controls and status panes to command ids and keeps them in step with the
 * command targets. A click or shortcut goes through DispatchCommand, which asks the route for the
 * state before it runs anything. In the other direction UpdateCommandUI queries the same route for
 * each registered item, whenever the event loop is about to wait or a menu opens.
 */
#include "platform/qt/CommandFrame.h"

#include "common/StringTable.h"
#include "platform/qt/ControlId.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

CCommandTips CommandTips(uint32_t nID) {
    const QString strPrompt = QString::fromStdString(LoadString(nID));
    // Only the first line break splits the string: "Open file\nOpen" breaks at 9, giving the
    // prompt "Open file" and the tip "Open". Further breaks stay in the tip.
    const qsizetype nBreak = strPrompt.indexOf(QLatin1Char('\n'));
    if (nBreak < 0)
        return {strPrompt, {}};
    return {strPrompt.left(nBreak), strPrompt.mid(nBreak + 1)};
}

CCommandFrame::CCommandFrame() {
    // The dispatcher exists only once the Qt application object does, so that must be made before
    // any frame.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { UpdateCommandUI(); });
}

QLabel* CCommandFrame::AddIndicator(uint32_t nID, const QString& strSizingText) {
    auto* pLabel = new QLabel(statusBar());
    pLabel->setObjectName(QString::number(nID));
    pLabel->setMinimumWidth(pLabel->fontMetrics().horizontalAdvance(strSizingText));
    statusBar()->addPermanentWidget(pLabel);
    m_indicators.emplace_back(nID, pLabel);
    return pLabel;
}

void CCommandFrame::AddBarControl(uint32_t nID, QWidget* pControl) {
    SetControlId(*pControl, static_cast<int>(nID));
    m_barControls.emplace_back(nID, pControl);
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        connect(pButton, &QAbstractButton::clicked, this, [this, nID] { DispatchCommand(nID); });
}

QAction* CCommandFrame::CommandAction(uint32_t nID) {
    // A reference into the map: a new id gets a null entry here, which the code below fills in.
    QAction*& pAction = m_actions[nID];
    if (!pAction) {
        pAction = new QAction(this);
        pAction->setObjectName(QString::number(nID));
        ApplyLook(nID, *pAction);
        addAction(pAction); // shortcuts work without a menu
        connect(pAction, &QAction::triggered, this, [this, nID] { DispatchCommand(nID); });
    }
    return pAction;
}

void CCommandFrame::SetCommandLook(CommandIconSource pfnIcon, CommandTipsSource pfnTips) {
    m_pfnIcon = pfnIcon;
    m_pfnTips = pfnTips;
    for (const auto& [nID, pAction] : m_actions)
        ApplyLook(nID, *pAction);
}

void CCommandFrame::ApplyLook(uint32_t nID, QAction& action) const {
    if (m_pfnIcon)
        action.setIcon(m_pfnIcon(nID));
    if (!m_pfnTips)
        return;
    const CCommandTips tips = m_pfnTips(nID);
    action.setStatusTip(tips.m_strStatus);
    // Without a tip the tooltip is left alone, and Qt falls back to the action's text if none was
    // ever set.
    if (!tips.m_strTip.isEmpty())
        action.setToolTip(tips.m_strTip);
}

QAction* CCommandFrame::AddCommand(uint32_t nID, const QString& strText, const QKeySequence& shortcut) {
    QAction* pAction = CommandAction(nID);
    pAction->setText(strText);
    pAction->setShortcut(shortcut);
    return pAction;
}

QMenu* CCommandFrame::AddMenu(const QString& strTitle) {
    QMenu* pMenu = menuBar()->addMenu(strTitle);
    connect(pMenu, &QMenu::aboutToShow, this, [this] { UpdateCommandUI(); });
    return pMenu;
}

bool CCommandFrame::DispatchCommand(uint32_t nID) {
    return DispatchAlong(nID, CommandRoute());
}

bool CCommandFrame::DispatchAlong(uint32_t nID, const std::vector<CCmdTarget*>& route) {
    CCmdUI state(nID);
    // The first target that knows the command settles its state, even when it disables it; later
    // targets are not asked. The state starts disabled, so an id unknown to all stops at the check
    // below.
    for (CCmdTarget* pTarget : route)
        if (pTarget->OnUpdateCmdUI(state))
            break;
    if (!state.m_bEnabled)
        return false;
    // The target that runs the command need not be the one that gave the state. Nothing touches
    // the route after a handler has run, as the handler may have destroyed targets.
    for (CCmdTarget* pTarget : route)
        if (pTarget->OnCmdMsg(nID))
            return true;
    return false;
}

CCmdUI CCommandFrame::QueryCommand(uint32_t nID) {
    CCmdUI state(nID);
    for (CCmdTarget* pTarget : CommandRoute())
        if (pTarget->OnUpdateCmdUI(state))
            break;
    return state;
}

void CCommandFrame::UpdateCommandUI() {
    // Update handlers must not create new command actions: an insertion into m_actions could
    // invalidate this loop's iterator.
    for (const auto& [nID, pAction] : m_actions) {
        const CCmdUI state = QueryCommand(nID);
        pAction->setEnabled(state.m_bEnabled);
        if (state.m_check) {
            pAction->setCheckable(true);
            // setChecked emits neither triggered nor clicked, so showing a check state does not
            // run the command again.
            pAction->setChecked(*state.m_check);
        }
    }
    for (const auto& [nID, pControl] : m_barControls) {
        // The QPointer turns null when the control is deleted elsewhere.
        if (!pControl)
            continue;
        const CCmdUI state = QueryCommand(nID);
        pControl->setEnabled(state.m_bEnabled);
        auto* pButton = qobject_cast<QAbstractButton*>(pControl.data());
        if (state.m_check && pButton && pButton->isCheckable())
            pButton->setChecked(*state.m_check);
    }
    for (const auto& [nID, pLabel] : m_indicators) {
        const CCmdUI state = QueryCommand(nID);
        const QString strText = QString::fromStdString(state.m_text.value_or(std::string()));
        if (pLabel->text() != strText)
            pLabel->setText(strText);
    }
}
