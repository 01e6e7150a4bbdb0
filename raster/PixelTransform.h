#pragma once
// Row transforms, set up once from a parameter record and applied row by row while an image is
// copied into a new one.

#include <cstdint>

struct TransformParams {
    int32_t rows = 0;
    int32_t width = 0;
    int32_t bitsPerPixel = 0;
    int32_t paletteCount = 0;
    int32_t brightness[3] = {50, 50, 50}; // red, green, blue
    int32_t contrast[3] = {50, 50, 50};
    int32_t gamma[3] = {100, 100, 100};
    const uint8_t* palette = nullptr; // paletteCount entries of blue, green, red, reserved
    int32_t whitePoint[3] = {255, 255, 255};
    int32_t blackPoint[3] = {0, 0, 0};
    int32_t greyFloor = 255;
    int32_t greyTolerance = 0;
};

class CPixelTransform {
public:
    virtual ~CPixelTransform() = default;
    // 1 when the transform is ready, 0 when it is not.
    virtual int Setup(const TransformParams& params) = 0;
    virtual int32_t Apply(uint8_t* pDst, const uint8_t* pSrc) = 0;

protected:
    int32_t m_nRows = 0;
    int32_t m_nWidth = 0;
    int m_bEnabled = 1;
};
