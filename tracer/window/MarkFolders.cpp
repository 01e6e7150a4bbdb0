/*
 * Makes the per-user folders and puts the program folder in place of one whose base is empty or
 * that cannot be made.
 */
#include "tracer/window/MarkFolders.h"

#include "tracer/window/MarkNames.h"

#include <system_error>

namespace mark {

std::filesystem::path MakeProgramFolder(const std::filesystem::path& base,
                                        const std::filesystem::path& fallback) {
    if (base.empty())
        return fallback;
    const std::filesystem::path folder = base / kFolderMaker / kAppName;
    std::error_code error;
    // An existing folder is no error but makes the call return false, so the outcome is judged by
    // error and is_directory instead.
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error) ? folder : fallback;
}

CMarkFolders MakeMarkFolders(const std::filesystem::path& programFolder,
                             const std::filesystem::path& dataBase,
                             const std::filesystem::path& documentsBase) {
    return {programFolder, MakeProgramFolder(dataBase, programFolder),
            MakeProgramFolder(documentsBase, programFolder)};
}

} // namespace mark
