#pragma once
// The suite's pictures as Qt icons. Our own drawings come from the SVG resource compiled into the
// program, read when first shown and rendered at the size and pixel ratio asked for; the style
// derives the disabled look.

#include <QIcon>
#include <cstdint>

// The grid the drawings are made for: the tool bars show them at this size.
inline constexpr int kToolIconSize = 24;

// The resource path of one of our drawings: ":/icons/<name>.svg".
QString DrawnIconPath(const char* pszName);
QIcon DrawnIcon(const char* pszName);

// A command of VOLTARI's picture: the desktop theme's for a standard action when the theme has it, else our
// own drawing; a null icon for a command without a picture.
QIcon CommandIcon(uint32_t nID);
// The same for mark's commands.
QIcon MarkCommandIcon(uint32_t nID);
