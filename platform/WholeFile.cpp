#include "platform/WholeFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The file that a write to `target` must replace: the target itself, or what its link names.
bool ResolveTarget(const std::filesystem::path& target, std::filesystem::path& resolved) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        resolved = target;
        return true;
    }
    char buf[PATH_MAX];
    if (!::realpath(target.c_str(), buf))
        return false;
    resolved = buf;
    return true;
}

// Creates a file of a name no one else uses beside the target; the mode is filtered by the umask.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder / std::string(".")
                                .append(target.filename().string())
                                .append(".")
                                .append(std::to_string(generator() % 1000000000))
                                .append(".tmp");
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    CFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    CFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno == ENOENT ? WholeFileRead::missing : WholeFileRead::failed;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
        if (n == 0)
            return WholeFileRead::ok;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return WholeFileRead::failed;
        }
        out.append(buf, static_cast<size_t>(n));
    }
}

bool WriteWholeFileSafely(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path resolved;
    if (!ResolveTarget(target, resolved))
        return false;
    struct stat old {};
    const bool bExists = ::stat(resolved.c_str(), &old) == 0;
    // Rename would replace a read-only file as readily as any other; refuse it as a write would.
    if (bExists && (!S_ISREG(old.st_mode) || ::access(resolved.c_str(), W_OK) != 0))
        return false;

    std::filesystem::path tempPath;
    CFd fd(CreateTemporaryBeside(resolved, tempPath));
    if (fd.Get() < 0)
        return false;
    const bool bWritten = (!bExists || ::fchmod(fd.Get(), old.st_mode & 07777) == 0) &&
                          WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    if (!fd.Close() || !bWritten || ::rename(tempPath.c_str(), resolved.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(resolved);
    return true;
}
