#pragma once
// One running viewer per user: the first start holds the lock and listens; a later one raises it
// and ends.

#include "platform/InstanceLock.h"
#include "platform/qt/InstanceChannel.h"

#include <filesystem>
#include <functional>
#include <memory>

struct CVistrelInstance {
    bool m_bRunsAlready = false;
    std::unique_ptr<CInstanceLock> m_pLock;
    std::unique_ptr<CInstanceChannel> m_pChannel;
};

// In the run-time folder; without one the viewer runs unguarded.
CVistrelInstance ClaimVistrelInstance(const std::filesystem::path& folder, std::function<void()> onRaise);
