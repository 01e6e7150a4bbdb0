/*
 * Opens print queues by name and lists the scheduler's destinations, each listing over a
 * short-lived connection of its own.
 */
#include "platform/CupsSpooler.h"

#include "platform/CupsConnection.h"
#include "platform/CupsQueue.h"

namespace {

// Returns a copy, because the option's text belongs to the destination list, which is freed before
// the caller uses the result; a missing option gives an empty text.
std::string OptionText(const cups_dest_t& dest, const char* pszName) {
    const char* pszValue = cupsGetOption(pszName, dest.num_options, dest.options);
    return pszValue ? pszValue : "";
}

} // namespace

std::unique_ptr<CPrintQueue> CCupsSpooler::OpenQueue(const std::string& strName) {
    return CCupsQueue::Open(strName);
}

std::vector<CPrintQueueInfo> CCupsSpooler::ListSpoolerQueues() {
    std::vector<CPrintQueueInfo> queues;
    CCupsConnection connection;
    // An unreachable scheduler gives the same empty list as one without queues.
    if (!connection.Open())
        return queues;
    cups_dest_t* pDests = nullptr;
    const int nDests = cupsGetDests2(connection.Get(), &pDests);
    for (int i = 0; i < nDests; ++i) {
        const cups_dest_t& dest = pDests[i];
        if (dest.instance) // an instance is the same queue with other options
            continue;
        queues.push_back({dest.name, OptionText(dest, "device-uri"), OptionText(dest, "printer-info"),
                          OptionText(dest, "printer-make-and-model")});
    }
    cupsFreeDests(nDests, pDests);
    return queues;
}
