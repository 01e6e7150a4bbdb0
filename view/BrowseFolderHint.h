#pragma once

#include "platform/qt/UpdateHint.h"

#include <filesystem>

// The folder the browse document's views are to load: the folder tree's choice. An empty path is a
// place outside the file system, which leaves the grid empty.
struct CBrowseFolderHint : CUpdateHint {
    explicit CBrowseFolderHint(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    std::filesystem::path m_folder;
};
