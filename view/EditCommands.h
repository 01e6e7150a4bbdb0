#pragma once
// The editing view's commands that edit the selection.

#include <cstdint>

inline constexpr uint32_t ID_EDIT_GROUP = 40405;
