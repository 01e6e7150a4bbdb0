#pragma once
// One running instance across all editions: each edition holds the lock file of its name for its
// life and listens on the socket of its name (both in the user's run-time folder). A start that
// finds another edition's, or its own edition's, lock held hands its file to that instance and ends.

#include "platform/CopyData.h"
#include "platform/InstanceLock.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

struct CInstanceClaim {
    bool m_bRunsAlready = false;            // another instance runs: this start ends
    std::unique_ptr<CInstanceLock> m_pLock; // the own edition's lock when this start holds it
};

std::filesystem::path EditionLockFile(const std::filesystem::path& folder, std::string_view name);
std::filesystem::path EditionSocketFile(const std::filesystem::path& folder, std::string_view name);

// The other editions are asked first, then the own one; the running instance found is activated
// and given the record (none: activated only). A running own edition without its socket still
// ends this start. Without a run-time folder or lock file the program runs on its own, unguarded.
CInstanceClaim ClaimSingleInstance(const std::filesystem::path& folder, std::string_view ownName,
                                   const std::optional<CCopyData>& handOver);
