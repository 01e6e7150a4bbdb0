#pragma once
// What long work reports to the interface while it runs: a progress bar with a text, and a pump that
// keeps the interface alive, so that the user's Escape or Cancel can reach the process-wide abort
// flag. The window program installs its own sink; without one, work runs headless.

#include "common/UserAbort.h"

#include <string_view>

class CProgressSink {
public:
    virtual ~CProgressSink() = default;

    // Handles the interface's waiting events.
    virtual void Pump() = 0;

    // Shows the progress bar with its text, from 0 to upper; End removes it.
    virtual void Begin(std::string_view text, int upper) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int pos) = 0;
    virtual void OffsetPos(int delta) = 0;
    virtual void End() = 0;

    bool IsCancelled() const { return g_bUserAbort != 0; }
};

// The sink of the process: the installed one, else one that shows nothing.
CProgressSink& CurrentProgressSink();

// Installs a sink (not owned; nullptr goes back to none) and returns the one installed before.
CProgressSink* InstallProgressSink(CProgressSink* pSink);
