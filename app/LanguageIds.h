#pragma once
// The user's language as the Windows language identifier that the program's rules are written in.

#include <string_view>

// From a locale name such as "de_CH.UTF-8" or "ja_JP": the language and territory, else the
// language's main identifier; 0 for a language the table does not know.
int WindowsLanguageId(std::string_view localeName);
