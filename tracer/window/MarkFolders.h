#pragma once
// mark's folders: the program's own, and the per-user data and documents folders made below their
// bases as "Mirol Systems/Lintora", or the program folder where one cannot be made.

#include <filesystem>

namespace mark {

struct CMarkFolders {
    std::filesystem::path m_programFolder;
    std::filesystem::path m_dataFolder;
    std::filesystem::path m_documentsFolder;
};

// The folder below the base, made with the levels it lacks; the fallback when that fails.
std::filesystem::path MakeProgramFolder(const std::filesystem::path& base,
                                        const std::filesystem::path& fallback);

// dataBase: the user's data folder ($XDG_DATA_HOME); documentsBase: the user's documents folder.
CMarkFolders MakeMarkFolders(const std::filesystem::path& programFolder,
                             const std::filesystem::path& dataBase,
                             const std::filesystem::path& documentsBase);

} // namespace mark
