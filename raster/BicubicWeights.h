#pragma once
// The cubic convolution weights (a = -1) of two distances in 1/256 pixel, 0..512 each, computed once
// for the process: weight[i][j] = trunc(K(i / 256) x K(j / 256) x 256).

#include <cstdint>

int32_t BicubicWeight(int nRowDistance, int nColumnDistance);
