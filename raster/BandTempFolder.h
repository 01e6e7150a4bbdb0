#pragma once
// The folder of this process's band files under a base folder: made on first need with a unique
// name (mode 0700) and removed at exit when it is empty, so that a crash leaves one folder behind
// rather than loose files.

#include <filesystem>
#include <string>

// Empty when the folder cannot be made. An empty base means the system's temporary folder.
std::filesystem::path BandTempFolder(const std::string& strBase, const std::string& strPrefix);
