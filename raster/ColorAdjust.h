#pragma once
// Brightness, contrast and gamma per channel folded into three tables, then the white, black and
// near-grey rules, over rows of 24-bit pixels (blue, green, red).

#include "raster/PixelTransform.h"

#include <array>

class CColorAdjust : public CPixelTransform {
public:
    int Setup(const TransformParams& params) override;
    // dst and src may be the same row.
    int32_t Apply(uint8_t* pDst, const uint8_t* pSrc) override;
    void AdjustPixel(int& r, int& g, int& b) const;
    bool IsActive() const { return m_bActive; }

private:
    std::array<int32_t, 3> m_whitePoint{};
    std::array<int32_t, 3> m_blackPoint{};
    int32_t m_nGreyFloor = 255;
    int32_t m_nGreyTolerance = 0;
    std::array<std::array<int32_t, 256>, 3> m_tables{}; // red, green, blue
    bool m_bActive = false;
};
