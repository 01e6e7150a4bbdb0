#pragma once
// A lock that a process holds for its whole life in place of a named mutex: a lock file held with
// flock, which the system releases when the holder ends, crashed or not.

#include <filesystem>

class CInstanceLock {
public:
    enum class State {
        held,        // this object holds the lock
        heldByOther, // another open of the file holds it
        unavailable, // the file could not be opened
    };

    // Tries to take the lock at once, without waiting.
    explicit CInstanceLock(const std::filesystem::path& file);
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;
    ~CInstanceLock();

    State GetState() const { return m_state; }

private:
    int m_fd = -1;
    State m_state = State::unavailable;
};
