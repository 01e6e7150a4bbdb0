#pragma once
// The state that an update handler gives a command before it is shown or run.

#include <cstdint>
#include <optional>
#include <string>

class CCmdUI {
public:
    explicit CCmdUI(uint32_t nID) : m_nID(nID) {}

    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    // 0 clears the check, any other value sets it; commands never checked keep no check state.
    void SetCheck(int nCheck = 1) { m_check = nCheck != 0; }
    // The text of a status-bar indicator.
    void SetText(std::string strText) { m_text = std::move(strText); }

    uint32_t m_nID;
    bool m_bEnabled = false; // a command that no target handles stays disabled
    std::optional<bool> m_check;
    std::optional<std::string> m_text;
};
