#pragma once
// What a shear rotator is told about the rows it turns.

#include <cstdint>

struct RotationParams {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t alignment = 4; // rows of the caller's buffers are padded to a multiple of this many bytes
    // Uncovered pixels: 1 bit all zeros for 0 and all ones otherwise; 8 bits the low byte; 24 bits
    // the three low bytes in pixel byte order.
    uint32_t fill = 0;
    int32_t rowsPerChunk = 128; // the most rows a Rotate call is given
    int smooth = 0;
    const uint8_t* palette = nullptr; // paletteCount entries of blue, green, red, reserved
    int32_t paletteCount = 0;
};
