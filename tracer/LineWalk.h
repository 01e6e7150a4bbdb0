#pragma once
// The pixels of a line by Bresenham's steps along the longer axis, both end points included: the
// image holder's lines and the brush strokes of the tracing view walk the same pixels.

#include <cstdint>
#include <cstdlib>

template <class Visit> void WalkLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Visit visit) {
    const int64_t dx = std::abs(static_cast<int64_t>(x1) - x0);
    const int64_t dy = std::abs(static_cast<int64_t>(y1) - y0);
    const int32_t sx = x1 >= x0 ? 1 : -1;
    const int32_t sy = y1 >= y0 ? 1 : -1;
    const bool bAlongX = dx >= dy;
    const int64_t nMajor = bAlongX ? dx : dy;
    const int64_t nMinor = bAlongX ? dy : dx;
    int64_t nError = 2 * nMinor - nMajor;
    int32_t x = x0, y = y0;
    for (int64_t i = 0; i <= nMajor; ++i) {
        visit(x, y);
        if (nError > 0) {
            (bAlongX ? y : x) += bAlongX ? sy : sx;
            nError -= 2 * nMajor;
        }
        nError += 2 * nMinor;
        (bAlongX ? x : y) += bAlongX ? sx : sy;
    }
}
