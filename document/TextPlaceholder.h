#pragma once

#include <string>
#include <string_view>

// The text with its first placeholder ("%s", "%1") replaced by the value. The value is taken as it
// is: a file name never acts as a format.
std::string ReplacePlaceholder(std::string_view text, std::string_view placeholder, std::string_view value);
