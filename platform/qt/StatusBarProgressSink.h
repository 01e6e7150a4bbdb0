#pragma once
// The progress sink of the window program: progress shows in the status bar's progress control,
// and the pump handles the interface's waiting events.

#include "platform/ProgressSink.h"
#include "platform/qt/ProgressBar.h"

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
    std::unique_ptr<CProgressBar> m_pBar;
};
