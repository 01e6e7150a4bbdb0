#pragma once
// File-type filters of the form the program's texts use, "Label (*.EXT)|*.EXT|...||", as the
// filter list of a Qt file dialog. File names here are case-sensitive while the program's types
// are written in capitals, so each pattern also matches its lower-case spelling.

#include <QString>
#include <string_view>

QString FileDialogFilter(std::string_view filter);
