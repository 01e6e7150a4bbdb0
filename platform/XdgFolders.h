#pragma once
// The base folders of the XDG layout that the settings and the user's data files live under.

#include <filesystem>
#include <vector>

// $XDG_CONFIG_HOME when it is an absolute path, else the home folder's ".config".
std::filesystem::path XdgConfigHome();

// $XDG_DATA_HOME when it is an absolute path, else the home folder's ".local/share".
std::filesystem::path XdgDataHome();

// The absolute entries of $XDG_CONFIG_DIRS in order of preference, else "/etc/xdg".
std::vector<std::filesystem::path> XdgConfigDirs();
