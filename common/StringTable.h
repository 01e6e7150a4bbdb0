#pragma once
// The interface texts by string id: the built-in English texts, which a language's texts can replace.

#include <cstdint>
#include <string>
#include <unordered_map>

// The text of an id; an empty string for an id that has none. The reference stays valid until the
// language texts are replaced.
const std::string& LoadString(uint32_t id);

// Texts of a language that take the place of the built-in ones; ids it lacks keep the English text.
// An empty table goes back to English. Call it before other threads look texts up.
void SetLanguageStrings(std::unordered_map<uint32_t, std::string> texts);
