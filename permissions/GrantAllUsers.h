#pragma once
// Gives every user read and write access to a folder and everything below it, and to what is made
// there later: the "other" entry of the access lists, and the default list that new files inherit.

#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path kSetfaclProgram = "/usr/bin/setfacl";

// The arguments of setfacl: recursive, without following links, "X" so that only folders and
// programs become executable.
std::vector<std::string> GrantAllUsersArguments(const std::filesystem::path& folder);

// Runs the tool on the folder and waits for its end. Empty when it ran and exited 0, else the reason.
std::string GrantAllUsers(const std::filesystem::path& folder, const std::filesystem::path& setfacl);
