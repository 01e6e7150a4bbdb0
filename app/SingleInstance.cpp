/*
 * Decides at start-up whether this process may run, by trying lock files and handing the record to
 * a running instance over its socket. The result carries the own lock, so the caller must keep the
 * claim for as long as the edition should count as running.
 */
#include "app/SingleInstance.h"

#include "app/Editions.h"
#include "platform/qt/InstanceChannel.h"

#include <string>

std::filesystem::path EditionLockFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".lock");
}

std::filesystem::path EditionSocketFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".socket");
}

CInstanceClaim ClaimSingleInstance(const std::filesystem::path& folder, std::string_view ownName,
                                   const std::optional<CCopyData>& handOver) {
    CInstanceClaim claim;
    if (folder.empty())
        return claim;
    for (const std::string_view name : kEditionNames) {
        // Trying the own lock here would take and drop it before the real claim below.
        if (name == ownName)
            continue;
        // Taken, the other edition's lock is let go again at once.
        const CInstanceLock other(EditionLockFile(folder, name));
        // Both must hold: if the hand-over fails, the search goes on with the next edition.
        if (other.GetState() == CInstanceLock::State::heldByOther &&
            SendToInstance(EditionSocketFile(folder, name), handOver)) {
            claim.m_bRunsAlready = true;
            return claim;
        }
    }
    auto pOwn = std::make_unique<CInstanceLock>(EditionLockFile(folder, ownName));
    switch (pOwn->GetState()) {
    case CInstanceLock::State::held:
        claim.m_pLock = std::move(pOwn);
        break;
    case CInstanceLock::State::heldByOther:
        SendToInstance(EditionSocketFile(folder, ownName), handOver);
        claim.m_bRunsAlready = true;
        break;
    case CInstanceLock::State::unavailable:
        break;
    }
    return claim;
}
