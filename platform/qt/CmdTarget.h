#pragma once
// An object that handles commands by their numeric id: the command handlers run them, the update
// handlers give their enabled and check state. The frames route a command along their targets.

#include "platform/qt/CmdUI.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs this target's handler of the command; false when it has none.
    bool OnCmdMsg(uint32_t nID);
    // Sets the command's state through this target's update handler; a target with only a command
    // handler enables the command. False when this target handles the command in no way.
    bool OnUpdateCmdUI(CCmdUI& cmdUI);

protected:
    void OnCommand(uint32_t nID, std::function<void()> handler);
    void OnUpdateCommand(uint32_t nID, std::function<void(CCmdUI&)> handler);

private:
    std::unordered_map<uint32_t, std::function<void()>> m_commands;
    std::unordered_map<uint32_t, std::function<void(CCmdUI&)>> m_updates;
};
