#pragma once
// The base folders of the XDG layout that the settings, the user's data files and caches live under.

#include <filesystem>
#include <vector>

// $XDG_CONFIG_HOME when it is an absolute path, else the home folder's ".config".
std::filesystem::path XdgConfigHome();

// $XDG_DATA_HOME when it is an absolute path, else the home folder's ".local/share".
std::filesystem::path XdgDataHome();

// $XDG_CACHE_HOME when it is an absolute path, else the home folder's ".cache".
std::filesystem::path XdgCacheHome();

// The absolute entries of $XDG_CONFIG_DIRS in order of preference, else "/etc/xdg".
std::vector<std::filesystem::path> XdgConfigDirs();
