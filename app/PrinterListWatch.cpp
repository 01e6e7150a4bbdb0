/*
 * Keeps the last seen list of queue names and ports and compares a fresh one with it, so a change
 * is reported once.
 */
#include "app/PrinterListWatch.h"

CPrinterListWatch::CPrinterListWatch(CPrinterService& service)
    : m_service(service), m_queues(ListQueues()), m_lastLook(std::chrono::steady_clock::now()) {}

CPrinterListWatch::CQueues CPrinterListWatch::ListQueues() const {
    CQueues queues;
    for (const CPrintQueueInfo& queue : m_service.EnumPrinters())
        queues.emplace_back(queue.m_strName, queue.m_strPort);
    return queues;
}

bool CPrinterListWatch::HasChanged(bool bNow) {
    const auto now = std::chrono::steady_clock::now();
    // An early call leaves m_lastLook alone, so frequent polling cannot postpone the next look.
    if (!bNow && now - m_lastLook < kInterval)
        return false;
    m_lastLook = now;
    CQueues queues = ListQueues();
    // The comparison includes the order: the same queues listed differently count as a change.
    if (queues == m_queues)
        return false;
    m_queues = std::move(queues);
    return true;
}
