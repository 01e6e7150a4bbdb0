#pragma once

#include <cstdint>

// What one path fed to the cut-order optimiser stands for: a drawing object, or one contour of it.
struct CPathTag {
    int32_t nObject = 0;
    int32_t nContour = -1; // -1 the whole object
};
