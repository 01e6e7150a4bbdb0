#pragma once
// The picture of the tracing tests: 600 x 300 pixels of one bit, black at columns 100 to 499 of
// rows 50 to 249 (counted from the top), white elsewhere.

#include "model/tests/ImageFixtures.h"

inline bool IsInk(int32_t x, int32_t y) {
    return x >= 100 && x < 500 && y >= 50 && y < 250;
}

inline std::unique_ptr<CRasterImage> InkPicture() {
    const std::vector<uint8_t> palette = MonoPalette(); // index 0 black, 1 white
    return MakeImage(std::make_unique<CMonoImage>(), 600, 300, palette.data(), [](int32_t y, int32_t k) {
        uint8_t byte = 0;
        for (int32_t bit = 0; bit < 8; ++bit)
            if (!IsInk(8 * k + bit, y))
                byte = static_cast<uint8_t>(byte | (0x80 >> bit));
        return byte;
    });
}
