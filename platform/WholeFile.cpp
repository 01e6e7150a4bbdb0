/*
 * Reads a file to its end into a string, and replaces one by filling the temporary file of a
 * CReplacementFile and then committing it. Reads and writes interrupted by a signal are tried
 * again.
 */
#include "platform/WholeFile.h"

#include "platform/ReplacementFile.h"
#include "platform/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// write may take fewer bytes than it is given, so the rest is offered again until nothing is left.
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

} // namespace

WholeFileRead ReadWholeFile(const std::filesystem::path& path, std::string& out) {
    out.clear();
    CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno == ENOENT ? WholeFileRead::missing : WholeFileRead::failed;
    // A regular file is read straight into its room; what it gains meanwhile is read in chunks after.
    struct stat info {};
    size_t nFilled = 0;
    if (::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        out.resize(static_cast<size_t>(info.st_size));
    for (;;) {
        // The string's size is the room and nFilled what has been read. A file of 100 bytes fills
        // its room, which grows to 16484; the next read returns 0 and the string is cut back to
        // 100.
        if (nFilled == out.size())
            out.resize(out.size() + 16384);
        const ssize_t n = ::read(fd.Get(), out.data() + nFilled, out.size() - nFilled);
        if (n == 0) {
            out.resize(nFilled);
            return WholeFileRead::ok;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return WholeFileRead::failed;
        }
        nFilled += static_cast<size_t>(n);
    }
}

bool WriteWholeFileSafely(const std::filesystem::path& target, std::string_view bytes) {
    CReplacementFile replacement;
    if (!replacement.Create(target))
        return false;
    CUniqueFd fd(::open(replacement.GetTempPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    // The close comes before the commit because it can still report a write error, and the target
    // must then stay untouched.
    return fd.Get() >= 0 && WriteAll(fd.Get(), bytes) && fd.Close() && replacement.Commit();
}
