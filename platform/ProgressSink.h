#pragma once
// What long work reports to the interface while it runs: a progress bar with a text, and a pump that
// keeps the interface alive, so that the user's Escape or Cancel can reach the process-wide abort
// flag. The window program installs its own sink; without one, work runs headless. Work on another
// thread installs a sink of its own there, which says when that work is to stop.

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

    // The work is to stop: by default when the user aborted.
    virtual bool IsCancelled() const { return g_bUserAbort != 0; }
};

// The sink of the calling thread: the one installed there, else one that shows nothing.
CProgressSink& CurrentProgressSink();

// Installs a sink for the calling thread (not owned; nullptr goes back to none) and returns the one
// installed there before.
CProgressSink* InstallProgressSink(CProgressSink* pSink);
