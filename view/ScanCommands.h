#pragma once
// The editing view's scanner commands.

#include <cstdint>

inline constexpr uint32_t ID_SELECT_SOURCE = 41000;
inline constexpr uint32_t ID_ACQUIRE = 41001;
