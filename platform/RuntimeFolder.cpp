/*
 * Picks a per-user folder path from the environment, makes the folder, and returns the path only
 * once its type, owner and mode have been checked.
 */
#include "platform/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::filesystem::path AbsoluteFromEnvironment(const char* pszName) {
    const char* pszValue = std::getenv(pszName);
    if (!pszValue)
        return {};
    const std::filesystem::path path = pszValue;
    // A relative value counts as unset, as it would change meaning with the working directory.
    return path.is_absolute() ? path : std::filesystem::path();
}

bool IsOwnPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    // Group and other bits are taken away, so 0755 becomes 0700.
    return (info.st_mode & 077) == 0 || chmod(folder.c_str(), 0700) == 0;
}

} // namespace

std::filesystem::path UserRuntimeFolder(std::string_view maker) {
    std::filesystem::path folder = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!folder.empty()) {
        folder /= maker;
    } else {
        folder = AbsoluteFromEnvironment("TMPDIR");
        if (folder.empty())
            folder = "/tmp";
        folder /= std::string(maker) + '-' + std::to_string(getuid());
    }
    // A folder left by an earlier run is accepted here and goes through the same check.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsOwnPrivateFolder(folder) ? folder : std::filesystem::path();
}
