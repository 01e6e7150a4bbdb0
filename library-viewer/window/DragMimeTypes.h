#pragma once
// What a drag inside the viewer carries: the chosen designs of the grid, or the tree's selected
// folder. Both stand for the sender's selection, which the drop reads.

inline constexpr const char* kDesignsMimeType = "application/x-vistrel-designs";
inline constexpr const char* kFolderMimeType = "application/x-vistrel-folder";
