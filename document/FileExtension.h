#pragma once

#include <cstdint>
#include <string_view>

// True when the path's extension is the string table's text of the id (".ZVD" ...), compared
// without regard to case.
bool HasExtension(std::string_view strPath, uint32_t nExtensionId);
