/*
 * Looks up command and update handlers by id in two separate maps, where registering an id again
 * replaces its earlier handler.
 */
#include "platform/qt/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(uint32_t nID) {
    const auto found = m_commands.find(nID);
    if (found == m_commands.end())
        return false;
    // A copy, so that a handler may close (and so destroy) its own target.
    const std::function<void()> handler = found->second;
    handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& cmdUI) {
    // An update handler starts from an enabled state, so it only has to speak up to disable the
    // command, and it wins over the plain command handler.
    if (const auto found = m_updates.find(cmdUI.m_nID); found != m_updates.end()) {
        cmdUI.Enable();
        found->second(cmdUI);
        return true;
    }
    if (m_commands.contains(cmdUI.m_nID)) {
        cmdUI.Enable();
        return true;
    }
    return false;
}

void CCmdTarget::OnCommand(uint32_t nID, std::function<void()> handler) {
    m_commands[nID] = std::move(handler);
}

void CCmdTarget::OnUpdateCommand(uint32_t nID, std::function<void(CCmdUI&)> handler) {
    m_updates[nID] = std::move(handler);
}
