#pragma once
// The shell's open command, "[Open("path")]".

#include <optional>
#include <string>
#include <string_view>

// The path of an open command (the text after `[Open("` up to the next double quote, exact case);
// nothing for any other command, one without its closing quote, or a path longer than 259 bytes.
std::optional<std::string> ParseDdeOpenCommand(std::string_view command);
