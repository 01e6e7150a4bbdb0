#pragma once
// A progress sink that adds up how far the work moved it.

#include "platform/HeadlessProgressSink.h"

class CCountingSink : public CHeadlessProgressSink {
public:
    void OffsetPos(int nDelta) override { m_nTotal += nDelta; }
    int m_nTotal = 0;
};
