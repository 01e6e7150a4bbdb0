#pragma once
// The permission tool's run: its one argument is the folder; the exit code says whether the grant
// was made, and a failure's reason goes to the error stream in one line.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

int RunOrlindo(const std::vector<std::string>& args, const std::filesystem::path& setfacl,
               std::ostream& errors);
