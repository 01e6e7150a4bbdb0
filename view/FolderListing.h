#pragma once
// The files of one folder as the browser lists them.

#include <filesystem>
#include <string>
#include <vector>

// The names of the folder's regular files (links followed, so that a link to a file counts and a
// pipe or device never does), by name without regard to ASCII case, equal ones by their bytes.
// Entries that cannot be looked at are passed over; a folder that cannot be opened lists nothing.
std::vector<std::string> ListRegularFiles(const std::filesystem::path& folder);
