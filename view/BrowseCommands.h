#pragma once
// The commands and window ids of the thumbnail browser's panes.

#include <cstdint>

// F5: the folder is scanned again.
inline constexpr uint32_t ID_THUMBNAIL_CHANGE = 57610;
inline constexpr const char* kThumbnailChangeText = "Thum&bnail Change\tF5";

// The panes' window ids, their object names.
inline constexpr uint32_t ID_BROWSE_TREE_PANE = 59648;
inline constexpr uint32_t ID_BROWSE_GRID_PANE = 59649;
inline constexpr uint32_t ID_BROWSE_PREVIEW_PANE = 59664;
