/*
 * Turns the tool's argument into a folder path or a one-line refusal. The text is checked first,
 * for empty and root, and then one lstat result decides the rest.
 */
#include "permissions/FolderArgument.h"

#include <sys/stat.h>

std::variant<std::filesystem::path, CFolderRefusal> ParseFolderArgument(std::string_view argument) {
    if (argument.empty())
        return CFolderRefusal{"no folder given"};
    std::string_view trimmed = argument;
    // Stopping at one character turns "///" into "/", which the root check then meets. The slashes
    // must go before lstat, which would follow "link/" to its target.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.remove_suffix(1);
    const std::string folder(trimmed);
    // The whole file system is never granted, as the drive root was not.
    if (folder == "/")
        return CFolderRefusal{"refusing the root folder"};
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        return CFolderRefusal{"no such folder: " + folder};
    if (S_ISLNK(info.st_mode))
        return CFolderRefusal{"a link, not a folder: " + folder};
    if (!S_ISDIR(info.st_mode))
        return CFolderRefusal{"not a folder: " + folder};
    return std::filesystem::path(folder);
}
