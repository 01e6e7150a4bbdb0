#pragma once
// Small helpers of the document's sets of working copies and undo records.

#include <cstddef>
#include <cstdint>
#include <vector>

class CDrawSelection;

// The group id a working copy or undo record carries: position + group count, or -1.
inline int32_t EncodeGroupId(int32_t nPosition, size_t nGroups) {
    return nPosition == -1 ? -1 : nPosition + static_cast<int32_t>(nGroups);
}
inline int32_t PositionAt(const std::vector<int32_t>& positions, int32_t nIndex) {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < positions.size() ? positions[nIndex] : -1;
}

// Exchanges the objects, the frame and the order mode of two sets.
void SwapSetContents(CDrawSelection& a, CDrawSelection& b) noexcept;

// Where the write-back inserts a copy of the source index when the page holds nCount objects: at
// the index, or at the end for an index outside the page.
inline int32_t InsertPosition(int32_t nSource, int32_t nCount) {
    return nSource < 0 || nSource > nCount ? nCount : nSource;
}
