/*
 * Gives each output command its own number as a compile-time constant, which any file may include
 * without causing a second definition.
 */
#pragma once
// The ids of the editing view's output commands.

#include <cstdint>

inline constexpr uint32_t ID_OUTPUT_CUT = 40203;
inline constexpr uint32_t ID_OUTPUT_PLOTTER = 40204;
inline constexpr uint32_t ID_OUTPUT_SETTINGS = 40205;
inline constexpr uint32_t ID_DOCUMENT_SETTINGS = 40201;
inline constexpr uint32_t ID_REG_MARK_SETTINGS = 40413;
inline constexpr uint32_t ID_FILE_PRINT = 57607;
inline constexpr uint32_t ID_FILE_PRINT_DIRECT = 57608;
inline constexpr uint32_t ID_OUTPUT_PREVIEW = 57609;
