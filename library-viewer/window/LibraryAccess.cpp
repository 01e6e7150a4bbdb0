/*
 * Learns by trying whether the library can be changed: it makes the folder, creates and removes a
 * probe file there, then opens the database for writing.
 */
#include "library-viewer/window/LibraryAccess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

bool FolderTakesFiles(const std::filesystem::path& folder) {
    std::string strTemplate = (folder / ".vistrel-probe-XXXXXX").string();
    // mkstemp writes the chosen name into its argument, hence the mutable, null-terminated copy.
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.data());
    return true;
}

} // namespace

CLibraryAccess ProbeLibraryAccess(const std::filesystem::path& databaseFile) {
    const std::filesystem::path folder = databaseFile.parent_path();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !FolderTakesFiles(folder))
        return {};
    const int fd = ::open(databaseFile.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return {true};
    }
    // Without O_CREAT a missing database is not created; it counts as writable, since its folder
    // takes files.
    return {errno == ENOENT};
}
