#pragma once
// The printer service on the system's CUPS scheduler (the one CUPS_SERVER names, else the default).

#include "platform/PrintSpooler.h"

class CCupsSpooler : public CPrintSpooler {
public:
    std::unique_ptr<CPrintQueue> OpenQueue(const std::string& strName) override;

protected:
    std::vector<CPrintQueueInfo> ListSpoolerQueues() override;
};
