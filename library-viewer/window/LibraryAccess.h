#pragma once
// Whether the user may change the library: its database file opens for writing, and its folder
// takes a new file (where the database keeps its journal). A missing folder is made.

#include <filesystem>

struct CLibraryAccess {
    bool m_bWritable = false;
};

CLibraryAccess ProbeLibraryAccess(const std::filesystem::path& databaseFile);
