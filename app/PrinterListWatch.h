#pragma once
// Tells whether the system's printers have changed since the last look. A look lists the queues
// through the printer service, which asks the spooler, so the looks that the idle updates ask for
// are made at most once in a while; a look asked for now is always made.

#include "platform/PrinterService.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CPrinterListWatch {
public:
    static constexpr std::chrono::seconds kInterval{2};

    // The printers as they are now are the ones seen.
    explicit CPrinterListWatch(CPrinterService& service);

    // True when the printers' names or ports differ from those of the last look.
    bool HasChanged(bool bNow);

private:
    using CQueues = std::vector<std::pair<std::string, std::string>>;
    CQueues ListQueues() const;

    CPrinterService& m_service;
    CQueues m_queues;
    std::chrono::steady_clock::time_point m_lastLook;
};
