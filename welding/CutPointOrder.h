#pragma once
// Ordering the cut points of one segment along it and thinning them of repeats.

#include "welding/WeldSegment.h"

#include <cstddef>
#include <optional>
#include <span>

// Contacts beyond this many are dropped, and the segment's own ends only fill what room is left.
inline constexpr size_t kMaxCutPoints = 100;

// Orders the points along the dominant axis of their spread, then thins them of repeats, in place; the
// count kept, which lead the span.
size_t OrderAndThin(std::span<WeldPoint> points);
// The same when the points have only one order, whatever order they come in: each key along the axis belongs
// to one point value, and every coordinate is finite. nullopt, leaving the points as they were, otherwise.
std::optional<size_t> OrderAndThinWhateverTheOrder(std::span<WeldPoint> points);
