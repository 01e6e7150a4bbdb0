#pragma once
// mark's help: the page mark.html of the factory data folder in the desktop's browser, a help context
// as the page's fragment; a missing page is reported with its path.

#include <cstdint>
#include <filesystem>
#include <optional>

class CPrompter;

namespace mark {

// The topic of a context, or the page's start for the contents and index.
void ShowHelp(const std::filesystem::path& programFolder, std::optional<uint32_t> context,
              CPrompter& prompter);

std::filesystem::path HelpFile(const std::filesystem::path& programFolder);

} // namespace mark
