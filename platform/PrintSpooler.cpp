/*
 * Adds the program's own file destination to the queues that a derived spooler lists, and searches
 * those queues by driver.
 */
#include "platform/PrintSpooler.h"

#include "platform/FilePortQueue.h"

std::vector<CPrintQueueInfo> CPrintSpooler::ListQueues() {
    std::vector<CPrintQueueInfo> queues = ListSpoolerQueues();
    queues.push_back({std::string(kFilePort), std::string(kFilePort), {}, {}});
    return queues;
}

std::optional<CPrintQueueInfo> CPrintSpooler::FindQueueByDriver(std::string_view driverName) {
    for (CPrintQueueInfo& queue : ListSpoolerQueues()) {
        // Moving out is fine because the list is a temporary that lives until the loop ends.
        if (queue.HasDriver(driverName))
            return std::move(queue);
    }
    return std::nullopt;
}

std::unique_ptr<CPrintQueue> CPrintSpooler::OpenFilePort() {
    return std::make_unique<CFilePortQueue>();
}
