#pragma once
// One-bit test images drawn as text, top row first: '#' black, anything else white.

#include "tracer/Dib.h"

#include <string>
#include <vector>

inline CDIB MonoPicture(const std::vector<std::string>& rows) {
    const auto nHeight = static_cast<int32_t>(rows.size());
    const auto nWidth = static_cast<int32_t>(rows.front().size());
    std::vector<uint8_t> block = CDIB::CreateMask(nWidth, nHeight);
    CDIB dib;
    dib.Attach(block);
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x)
            dib.SetPixel(x, y, rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#');
    return dib;
}

// A blank white image with black filled where the predicate holds (x, y from the top).
template <class Black> CDIB MonoImage(int32_t nWidth, int32_t nHeight, Black isBlack) {
    std::vector<std::string> rows(static_cast<size_t>(nHeight),
                                  std::string(static_cast<size_t>(nWidth), '.'));
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x)
            if (isBlack(x, y))
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return MonoPicture(rows);
}
