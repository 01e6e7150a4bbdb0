#pragma once
// The Insert menu's template commands: Templates and Shapes open the picker on the program's
// templates folder (Insert My Library, in TemplateInsertTarget.h, places a handed-over template).

#include <cstdint>

inline constexpr uint32_t ID_INSERT_TEMPLATE = 40813;
inline constexpr uint32_t ID_INSERT_SHAPES = 40814;
