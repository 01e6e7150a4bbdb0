#pragma once
// The sink of work that runs without an interface: shows nothing, waits for nothing.

#include "platform/ProgressSink.h"

class CHeadlessProgressSink : public CProgressSink {
public:
    void Pump() override {}
    void Begin(std::string_view, int) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void OffsetPos(int) override {}
    void End() override {}
};
