/*
 * Finds a regular file by name, trying the exact spelling before scanning the folder for one that
 * differs only in case. File system errors, such as a folder that does not exist, end the search
 * with no result.
 */
#include "dialogs/MediaFileLookup.h"

#include "platform/NoCase.h"

#include <system_error>

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view strFileName) {
    std::error_code error;
    if (const std::filesystem::path exact = folder / strFileName;
        std::filesystem::is_regular_file(exact, error))
        return exact;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (EqualsNoCase(it->path().filename().native(), strFileName) && it->is_regular_file(error))
            return it->path();
    return std::nullopt;
}
