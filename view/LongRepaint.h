#pragma once
// A repaint of the page that the page's drawing asks, every so many objects, whether to stop: past
// 100 ms it shows the wait cursor until it ends, and from then on Escape held down stops it. The
// Escape that stopped it is kept from the view when its key events arrive after the paint.

#include <QObject>
#include <cstdint>
#include <functional>

class CLongRepaint {
public:
    static constexpr int64_t kWaitCursorMs = 100;

    // Where the repaint takes its time and the key from: a clock started with it and the keyboard,
    // unless a test gives its own.
    struct CSources {
        std::function<int64_t()> elapsedMs;
        std::function<bool()> isEscapeDown;
    };
    static CSources StartedNow();

    explicit CLongRepaint(QObject& view, CSources sources = StartedNow());
    ~CLongRepaint();
    CLongRepaint(const CLongRepaint&) = delete;
    CLongRepaint& operator=(const CLongRepaint&) = delete;

    // True from when Escape was seen down after the first 100 ms.
    bool ShouldStop();
    bool WasStopped() const { return m_bStopped; }

private:
    QObject& m_view;
    CSources m_sources;
    bool m_bWaitCursor = false;
    bool m_bStopped = false;
};
