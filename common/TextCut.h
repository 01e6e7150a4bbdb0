#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The first nMaxChars characters of a UTF-8 text: a cut never splits a character.
std::string CutToCharacters(std::string_view text, size_t nMaxChars);
