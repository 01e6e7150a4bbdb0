#pragma once
// The window filters on 24-bit rows: each row split into its blue, green and red planes, every
// plane through a plain 8-bit filter, and the finished planes joined again.

#include "raster/WindowFilter.h"

#include <array>
#include <vector>

template <typename PlaneFilter> class CPlaneFilters {
public:
    std::array<PlaneFilter, 3>& Filters() { return m_filters; }
    void Reset(int32_t nWidth, int32_t nStride);
    // One plain filter step per plane and row; the number of rows finished.
    template <typename Step> int32_t Run(uint8_t* pRows, int32_t nCount, Step step);

private:
    std::array<PlaneFilter, 3> m_filters;
    std::array<std::vector<uint8_t>, 3> m_planes;
    int32_t m_nWidth = 0;
    int32_t m_nStride = 0;
};

class CRgbSmoothFilter : public CWindowFilter {
public:
    // Plain only: no palette.
    int Init(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette, int nCount,
             int n) override;
    int32_t Process(uint8_t* pRows, int32_t nCount) override;

private:
    CPlaneFilters<CIndexSmoothFilter> m_planes;
};

class CColorSharpenFilter : public CWindowFilter {
public:
    int32_t Process(uint8_t*, int32_t) override { return 0; }
    int Setup(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette, int nCount, int n,
              int nAmount, int nThreshold);
    int32_t SharpenRows(uint8_t* pRows, int32_t nCount);

private:
    CPlaneFilters<CIndexSharpenFilter> m_planes;
};
