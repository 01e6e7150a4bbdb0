#pragma once
// The sink of work on a thread of its own: it stops the work from its nth pump on (never with 0),
// whatever the user's abort flag says.

#include "platform/HeadlessProgressSink.h"

class CStoppingSink : public CHeadlessProgressSink {
public:
    explicit CStoppingSink(int nStopAt) : m_nStopAt(nStopAt) {}

    void Pump() override { ++m_nPumps; }
    bool IsCancelled() const override { return m_nStopAt > 0 && m_nPumps >= m_nStopAt; }

    int m_nPumps = 0;

private:
    int m_nStopAt;
};
