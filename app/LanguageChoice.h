#pragma once
// The language the program runs in: the user's language when the program has texts for it (its
// translation file "VOLTARI_<suffix>.lang" in the factory data folder), else 2057 with the built-in
// English texts.

#include <filesystem>
#include <string>

inline constexpr int kBuiltInLanguageId = 2057;

// The user's language when the program knows it, else 2057.
int RunLanguageOf(int nUserLanguageId);
// The translation file's name for the user's language; empty for a language without one.
std::string TranslationFileName(int nUserLanguageId);
// False for the Chinese, Japanese and Korean languages, whose texts are double-byte.
bool IsSingleByteLanguage(int nLanguageId);

// Loads the user's language texts into the string table when their file is in the folder, and
// returns the language the program then runs in.
int LoadLanguage(int nUserLanguageId, const std::filesystem::path& dataFolder);
