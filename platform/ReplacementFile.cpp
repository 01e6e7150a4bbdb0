#include "platform/ReplacementFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

bool SyncPath(const std::filesystem::path& path, int nFlags) {
    const int fd = ::open(path.c_str(), nFlags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bSynced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && bSynced;
}

} // namespace

CReplacementFile::~CReplacementFile() {
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
}

bool CReplacementFile::Create(const std::filesystem::path& target) {
    struct stat old {};
    m_target = target;
    if (::lstat(target.c_str(), &old) == 0 && S_ISLNK(old.st_mode)) {
        std::error_code ec;
        m_target = std::filesystem::canonical(target, ec);
        if (ec)
            return false;
    }
    const bool bExists = ::stat(m_target.c_str(), &old) == 0;
    // A rename would replace a read-only file as readily as any other; refuse it as a write would.
    if (bExists && (!S_ISREG(old.st_mode) || ::access(m_target.c_str(), W_OK) != 0))
        return false;

    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
    // Hidden, and named after the target, so that a left-over after a crash says what it was.
    const std::string strPrefix = std::string(".").append(m_target.filename().string()).append(".");
    for (int nAttempt = 0; nAttempt < 100; ++nAttempt) {
        std::filesystem::path candidate =
            folder / std::string(strPrefix).append(std::to_string(random() % 1000000000)).append(".tmp");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return false;
        m_tempPath = std::move(candidate);
        const bool bMode = !bExists || ::fchmod(fd, old.st_mode & 07777) == 0;
        return ::close(fd) == 0 && bMode;
    }
    return false;
}

bool CReplacementFile::Commit() {
    if (m_tempPath.empty() || !SyncPath(m_tempPath, O_RDONLY) ||
        ::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return false;
    m_tempPath.clear();
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = m_target.has_parent_path() ? m_target.parent_path() : ".";
    SyncPath(folder, O_RDONLY | O_DIRECTORY);
    return true;
}
