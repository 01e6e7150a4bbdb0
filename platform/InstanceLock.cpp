#include "platform/InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CInstanceLock::CInstanceLock(const std::filesystem::path& file) {
    // Close-on-exec: a program this one starts must not keep the lock after this one has ended.
    m_fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    int result;
    do {
        result = flock(m_fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::heldByOther : State::unavailable;
    close(m_fd);
    m_fd = -1;
}

CInstanceLock::~CInstanceLock() {
    if (m_fd >= 0)
        close(m_fd);
}
