#include "platform/qt/EventPump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

bool PumpEventsUntil(const std::function<bool()>& done, int nTimeoutMs) {
    const QDeadlineTimer deadline(nTimeoutMs);
    // Wakes the wait for events at the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(nTimeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
