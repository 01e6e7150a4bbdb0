#pragma once

// The window a long read on the interface thread runs for: it holds the mouse and shows the wait
// cursor from BeginReading to EndReading.
class CReadingWindow {
public:
    virtual ~CReadingWindow() = default;

    virtual void BeginReading() = 0;
    virtual void EndReading() = 0;
};
