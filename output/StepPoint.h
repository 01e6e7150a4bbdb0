#pragma once

#include <cstdint>

// A point in plotter steps, as the cut-order optimiser works on them.
struct CStepPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const CStepPoint&) const = default;
};
