#pragma once
// A string value of the installation's machine-wide settings, as the registry reader of the main
// frame gave it: at most 259 bytes (its buffer held 260 with the terminating zero).

#include "platform/ProfileStore.h"

#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kRegStringBytes = 260;

// Nothing when the value is not there.
std::optional<std::string> ReadRegString(const CProfileStore& store, std::string_view section,
                                         std::string_view value);
