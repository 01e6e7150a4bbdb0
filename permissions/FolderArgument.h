#pragma once
// The folder that the permission tool is given: trailing separators dropped, and only an existing
// directory that is no link (the grant goes below it, and a link could lead anywhere).

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

struct CFolderRefusal {
    std::string m_strReason; // one line for the user
};

std::variant<std::filesystem::path, CFolderRefusal> ParseFolderArgument(std::string_view argument);
