/*
 * Works out the XDG base folders from the environment, with fallbacks under the home folder or at
 * /etc/xdg. Nothing is cached, so a changed variable shows at the next call.
 */
#include "platform/XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// An unset or empty HOME leads to the user database, and a failure there to the root folder, so
// the result is never empty for lack of an entry.
std::filesystem::path HomeFolder() {
    if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome)
        return pszHome;
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* pFound = nullptr;
    // pw_dir points into the buffer; the returned path takes its own copy before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &pFound) == 0 && pFound &&
        pFound->pw_dir)
        return pFound->pw_dir;
    return "/";
}

std::filesystem::path BaseFolder(const char* pszVariable, const std::filesystem::path& underHome) {
    if (const char* pszDir = std::getenv(pszVariable)) {
        const std::filesystem::path dir = pszDir;
        if (dir.is_absolute())
            return dir;
    }
    return HomeFolder() / underHome;
}

} // namespace

std::filesystem::path XdgConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path XdgDataHome() {
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path XdgCacheHome() {
    return BaseFolder("XDG_CACHE_HOME", ".cache");
}

std::vector<std::filesystem::path> XdgConfigDirs() {
    std::vector<std::filesystem::path> dirs;
    if (const char* pszDirs = std::getenv("XDG_CONFIG_DIRS")) {
        std::string_view list = pszDirs;
        // Empty and relative entries are dropped: "/a::b:/c" gives /a and /c.
        while (!list.empty()) {
            const size_t colon = list.find(':');
            const std::filesystem::path dir = list.substr(0, colon);
            if (dir.is_absolute())
                dirs.push_back(dir);
            list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
        }
    }
    if (dirs.empty())
        dirs.push_back("/etc/xdg");
    return dirs;
}
