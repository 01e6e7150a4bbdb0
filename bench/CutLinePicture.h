#pragma once
// A picture of 100,000 records: a pen selection and a polyline each time, every fifth polyline
// drawn with the solid cut-line pen (10,000 cut lines), the others with a black pen.

#include "exchange/metafile/tests/EmfBuilder.h"

#include <cstdint>
#include <vector>

inline constexpr int kCutLinePictureRecords = 100000;
inline constexpr int kCutLinePictureCutLines = 10000;

inline std::vector<uint8_t> CutLinePictureBytes() {
    CEmfBuilder emf;
    emf.Pen(1, 0, 1, 0xFAFAF9).Pen(2, 0, 1, 0x000000);
    for (int i = 0; 2 * i + 2 < kCutLinePictureRecords; ++i)
        emf.Select(i % 5 == 0 ? 1 : 2).Poly16(87, {{i % 200, 0}, {i % 200 + 5, 7}, {i % 200 + 9, 2}});
    return emf.Bytes();
}
