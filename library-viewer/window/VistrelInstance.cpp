/*
 * Uses a lock file to decide whether this start becomes the running viewer or only signals the one
 * that already is.
 */
#include "library-viewer/window/VistrelInstance.h"

CVistrelInstance ClaimVistrelInstance(const std::filesystem::path& folder, std::function<void()> onRaise) {
    CVistrelInstance instance;
    if (folder.empty())
        return instance;
    const std::filesystem::path socket = folder / "Vistrel.socket";
    auto pLock = std::make_unique<CInstanceLock>(folder / "Vistrel.lock");
    switch (pLock->GetState()) {
    case CInstanceLock::State::heldByOther:
        SendToInstance(socket, std::nullopt);
        instance.m_bRunsAlready = true;
        break;
    case CInstanceLock::State::held:
        // The lock and the channel move into the result, so the caller has to keep it while the
        // viewer runs.
        instance.m_pLock = std::move(pLock);
        instance.m_pChannel = std::make_unique<CInstanceChannel>(std::move(onRaise), [](const CCopyData&) {});
        instance.m_pChannel->Listen(socket);
        break;
    // The start goes on as if it were the first, without a channel.
    case CInstanceLock::State::unavailable:
        break;
    }
    return instance;
}
