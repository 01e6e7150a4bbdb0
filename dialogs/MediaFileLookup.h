#pragma once
// The file of a name in a folder, found without regard to case, as the media lists match names.

#include <filesystem>
#include <optional>
#include <string_view>

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view strFileName);
