#pragma once
// Starts a program that lives on by itself: neither waited for nor watched, never a zombie of the
// one who started it, and not ended when that one ends.

#include <filesystem>
#include <string>
#include <vector>

// Starts the program at that path with the arguments (never through a shell), in a session of its
// own. 0 once it runs, else the errno of the failed start (ENOENT, EACCES, ENOEXEC, ...).
int StartDetached(const std::filesystem::path& program, const std::vector<std::string>& args);
