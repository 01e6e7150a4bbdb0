#pragma once
// Which names a memory-card file may have: the plotter reads them in single bytes.

#include <string_view>

// The file's name without folder and extension, as the file system spells it (UTF-8). Refused: any
// of / : * ? \ " < > |, and any character that is not one byte of the interface's code page.
bool IsUsableCardName(std::string_view strName);
