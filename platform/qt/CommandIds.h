#pragma once
// The ids of the commands that the framework itself knows.

#include <cstdint>

inline constexpr uint32_t ID_FILE_NEW = 57600;
inline constexpr uint32_t ID_FILE_OPEN = 57601;
inline constexpr uint32_t ID_FILE_CLOSE = 57602;
inline constexpr uint32_t ID_FILE_SAVE = 57603;
inline constexpr uint32_t ID_FILE_SAVE_AS = 57604;
inline constexpr uint32_t ID_WINDOW_ARRANGE = 57649;
inline constexpr uint32_t ID_WINDOW_CASCADE = 57650;
inline constexpr uint32_t ID_WINDOW_TILE_HORZ = 57651;
inline constexpr uint32_t ID_WINDOW_TILE_VERT = 57652;
inline constexpr uint32_t ID_APP_ABOUT = 57664;
inline constexpr uint32_t ID_APP_EXIT = 57665;
inline constexpr uint32_t ID_VIEW_STATUS_BAR = 59393;
// The next child frame of the multi-document area (Ctrl+F6, Ctrl+Tab).
inline constexpr uint32_t ID_NEXT_WINDOW = 57680;
// The child frames in the Window menu, in the order they were made.
inline constexpr uint32_t ID_FIRST_MDICHILD = 65280;
