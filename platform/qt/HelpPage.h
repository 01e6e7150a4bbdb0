#pragma once
// A help page of the suite, a local HTML file, in the desktop's browser, with the wait cursor while
// the browser is asked.

#include <cstdint>
#include <filesystem>
#include <optional>

// At the anchor when one is given; false when the file is missing or no browser takes it.
bool ShowHelpPage(const std::filesystem::path& file, std::optional<uint32_t> anchor);
