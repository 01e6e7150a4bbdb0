#pragma once
// The printer service: the queues it knows, the file destination of the program itself, and the
// opening of either.

#include "platform/PrintQueue.h"
#include "platform/PrintQueueInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The port of the file destination; a port that begins with it sends each job into a file.
inline constexpr std::string_view kFilePort = "FILE:";

inline bool IsFilePort(std::string_view port) {
    return port.starts_with(kFilePort);
}

class CPrintSpooler {
public:
    virtual ~CPrintSpooler() = default;

    // The spooler's queues, then the file destination.
    std::vector<CPrintQueueInfo> ListQueues();
    // The first queue whose info or make-and-model is the driver name, ignoring case.
    std::optional<CPrintQueueInfo> FindQueueByDriver(std::string_view driverName);

    // Null when the spooler has no such queue or cannot be reached.
    virtual std::unique_ptr<CPrintQueue> OpenQueue(const std::string& strName) = 0;
    // The file destination: each job names its own file.
    std::unique_ptr<CPrintQueue> OpenFilePort();

protected:
    virtual std::vector<CPrintQueueInfo> ListSpoolerQueues() = 0;
};
