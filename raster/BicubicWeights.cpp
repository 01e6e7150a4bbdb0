/*
 * Looks up two-dimensional cubic weights in a table of kernel products that is built on the first
 * call.
 */
#include "raster/BicubicWeights.h"

#include <cstddef>
#include <vector>

namespace {

// Distances 0 to 512 with both ends included.
constexpr int kSteps = 513;

double Kernel(double t) {
    if (t < 0 || t >= 2)
        return 0;
    if (t < 1)
        return t * t * t - 2 * t * t + 1;
    return -t * t * t + 5 * t * t - 8 * t + 4;
}

const std::vector<int32_t>& Table() {
    static const std::vector<int32_t> table = [] {
        std::vector<int32_t> t(size_t(kSteps) * kSteps);
        for (int i = 0; i < kSteps; ++i)
            for (int j = 0; j < kSteps; ++j)
                t[size_t(i) * kSteps + size_t(j)] = int32_t(Kernel(i / 256.0) * Kernel(j / 256.0) * 256.0);
        return t;
    }();
    return table;
}

} // namespace

// Distances 128 and 384 are 0.5 and 1.5 pixels, with kernel values 0.625 and -0.125, so the weight
// is 0.625 x -0.125 x 256 = -20.
int32_t BicubicWeight(int nRowDistance, int nColumnDistance) {
    return Table()[size_t(nRowDistance) * kSteps + size_t(nColumnDistance)];
}
