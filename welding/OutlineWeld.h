#pragma once
// The weld: line segments in, the outer outline of every connected group of them out.

#include "welding/CopiedSegments.h"
#include "welding/WeldLoop.h"
#include "welding/WeldSegment.h"

#include <cstdint>
#include <vector>

inline constexpr int32_t kWeldStatusOk = 1;
inline constexpr int32_t kWeldStatusNothing = 0;
inline constexpr int32_t kWeldStatusMemory = -1;
inline constexpr int32_t kWeldStatusInvalid = -2;

// The outlines made so far, in the order they were made, and the status of the call.
struct WeldContext {
    std::vector<WeldLoop> outlines;
    int32_t status = kWeldStatusOk;
};

// True when every group was walked round (even with no outline at all); false with the status 0 or -1.
// One group that cannot be walked round stops the weld.
bool WeldSegments(CopiedSegments segments, WeldContext& context);
