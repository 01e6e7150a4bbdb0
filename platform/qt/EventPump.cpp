#include "platform/qt/EventPump.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

bool PumpEventsUntil(const std::function<bool()>& done, int nTimeoutMs) {
    const QDeadlineTimer deadline(nTimeoutMs, Qt::PreciseTimer);
    // Wakes the wait for events by the deadline; armed again should it come early.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        const qint64 nLeft = deadline.remainingTime();
        if (nLeft <= 0)
            return false;
        if (!wake.isActive())
            wake.start(static_cast<int>(nLeft));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
