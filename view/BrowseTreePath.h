#pragma once
// The folder tree's way to an item, as "Browse Tree" keeps it: the item texts from the top item
// down, joined by "|". A "\" or "|" inside a text is written after a "\", so that any folder name
// comes back as it was.

#include <QString>
#include <string>
#include <vector>

std::string JoinTreePath(const std::vector<QString>& texts);
// A "\" takes the character after it as it is; one at the very end stands for itself.
std::vector<QString> SplitTreePath(const std::string& strTreePath);
