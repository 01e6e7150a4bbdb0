#pragma once
// The progress sink of the window program: progress shows in the status bar's progress control,
// and the pump handles the interface's waiting events.

#include "platform/ProgressSink.h"
#include "platform/qt/ProgressBar.h"

#include <chrono>
#include <memory>

class CStatusBarProgressSink : public CProgressSink {
public:
    void Pump() override;
    void Begin(std::string_view text, int upper) override;
    void SetRange(int lower, int upper) override;
    void SetPos(int pos) override;
    void OffsetPos(int delta) override;
    void End() override;

private:
    // Readers pump before every item; handling the events every few milliseconds keeps the window
    // live at a fraction of the cost. The first pump always handles them.
    static constexpr std::chrono::milliseconds kPumpInterval{5};

    std::unique_ptr<CProgressBar> m_pBar;
    std::chrono::steady_clock::time_point m_lastPump;
};
