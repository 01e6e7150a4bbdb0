#pragma once
// Where a picture of a size shows in a preview area: as large as the area lets it keep its
// proportions, in the middle, with the sizes rounded as the system's multiply-and-divide rounds.

#include "platform/DeviceRect.h"

#include <cstdint>
#include <cstdlib>

namespace mark {

// a x b / c rounded to the nearest, halves away from zero; -1 for c = 0.
inline int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    const int64_t nProduct = static_cast<int64_t>(a) * b;
    const int64_t nQuotient =
        (std::abs(nProduct) + std::abs(static_cast<int64_t>(c)) / 2) / std::abs(int64_t(c));
    return static_cast<int32_t>((nProduct < 0) != (c < 0) ? -nQuotient : nQuotient);
}

inline CDeviceRect FitPreview(const CDeviceRect& rcArea, int32_t nWidth, int32_t nHeight) {
    const int32_t w = rcArea.right - rcArea.left, h = rcArea.bottom - rcArea.top;
    int32_t nShownWidth = MulDiv(h, nWidth, nHeight), nShownHeight = h;
    if (w < nShownWidth) {
        nShownWidth = w;
        nShownHeight = MulDiv(w, nHeight, nWidth);
    }
    const int32_t nLeft = rcArea.left + (w - nShownWidth) / 2, nTop = rcArea.top + (h - nShownHeight) / 2;
    return {nLeft, nTop, nLeft + nShownWidth, nTop + nShownHeight};
}

} // namespace mark
