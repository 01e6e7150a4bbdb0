/*
 * Derives the folders of the shipped files from the program folder by going one level up and
 * appending a fixed subfolder.
 */
#include "platform/ProgramFolders.h"

#include <system_error>

namespace {

// The folder that holds bin/: the build folder or the installation's prefix.
std::filesystem::path PrefixOf(const std::filesystem::path& programFolder) {
    std::filesystem::path folder = programFolder.lexically_normal();
    // A trailing separator leaves an empty file name that must go first: "/opt/v/bin/" becomes
    // "/opt/v/bin", then "/opt/v". Otherwise the result would be bin itself.
    if (!folder.has_filename())
        folder = folder.parent_path();
    return folder.parent_path();
}

} // namespace

std::filesystem::path LibraryFolderOf(const std::filesystem::path& programFolder) {
    if (programFolder.empty())
        return {};
    const std::filesystem::path installed = PrefixOf(programFolder) / VOLTARI_LIBRARY_SUBDIR;
    std::error_code error;
    return std::filesystem::is_directory(installed, error) ? installed : programFolder;
}

std::filesystem::path DataFolderOf(const std::filesystem::path& programFolder) {
    if (programFolder.empty())
        return {};
    return PrefixOf(programFolder) / VOLTARI_DATA_SUBDIR;
}
