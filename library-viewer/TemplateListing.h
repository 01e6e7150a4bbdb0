#pragma once
// The templates of the template folder as the grid lists them: by file name, ignoring case.

#include <filesystem>
#include <string>
#include <vector>

// A design's name: its file name without the last extension ("Heart.Big.zvt" gives "Heart.Big").
std::string DesignNameOf(const std::string& strFileName);

// The names of every template (files ending ".zvt" in any case).
std::vector<std::string> ListTemplates(const std::filesystem::path& folder);
// The names of the templates whose name holds the text, taken literally and ignoring case; none
// for an empty text.
std::vector<std::string> SearchTemplates(const std::filesystem::path& folder, const std::string& strText);
