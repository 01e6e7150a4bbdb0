#pragma once
// The editing view's outline command, which sends the selected image to the tracing program and
// brings the traced outlines back, and its messages.

#include <cstdint>

inline constexpr uint32_t ID_GET_OUTLINE = 40412;
inline constexpr uint32_t kIdsOutlineStartFailed = 1647;
inline constexpr uint32_t kIdsOutlineDibFailed = 1648;
// The longest result path the tracing program may send.
inline constexpr size_t kMaxOutlineResultPath = 260;
