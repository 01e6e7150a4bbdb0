#include "platform/PrintSpooler.h"

#include "platform/FilePortQueue.h"
#include "platform/NoCase.h"

std::vector<CPrintQueueInfo> CPrintSpooler::ListQueues() {
    std::vector<CPrintQueueInfo> queues = ListSpoolerQueues();
    queues.push_back({std::string(kFilePort), std::string(kFilePort), {}, {}});
    return queues;
}

std::optional<CPrintQueueInfo> CPrintSpooler::FindQueueByDriver(std::string_view driverName) {
    // The file destination has no driver; an empty name must not pick it.
    if (driverName.empty())
        return std::nullopt;
    for (CPrintQueueInfo& queue : ListSpoolerQueues()) {
        if (EqualsNoCase(queue.m_strInfo, driverName) || EqualsNoCase(queue.m_strMakeAndModel, driverName))
            return std::move(queue);
    }
    return std::nullopt;
}

std::unique_ptr<CPrintQueue> CPrintSpooler::OpenFilePort() {
    return std::make_unique<CFilePortQueue>();
}
