#pragma once
// A language's texts for the string table, in a text file beside the program: UTF-8 lines
// "id=text", where "\n", "\t" and "\\" stand for a line break, a tab and a backslash; empty lines
// and lines that begin with ';' or '#' are comments, and lines without a decimal id are skipped.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

// Nothing when the file cannot be read.
std::optional<std::unordered_map<uint32_t, std::string>>
ReadTranslationFile(const std::filesystem::path& file);
