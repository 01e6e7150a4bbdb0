/*
 * Runs an 8-bit window filter over 24-bit rows by giving each colour channel its own filter
 * instance and scratch row. Init or Setup readies the three filters and sizes the scratch rows, so
 * one of them must succeed before rows are processed. Run then feeds the filters row by row and
 * packs the finished rows at the front of the caller's buffer.
 */
#include "raster/RgbWindowFilter.h"

#include "raster/ZeroedTable.h"

template <typename PlaneFilter> void CPlaneFilters<PlaneFilter>::Reset(int32_t nWidth, int32_t nStride) {
    m_nWidth = nWidth;
    m_nStride = nStride;
    for (auto& plane : m_planes)
        plane = ZeroedTable<uint8_t>(size_t(nWidth));
}

template <typename PlaneFilter>
template <typename Step>
int32_t CPlaneFilters<PlaneFilter>::Run(uint8_t* pRows, int32_t nCount, Step step) {
    int32_t nFinished = 0;
    for (int32_t k = 0; k < nCount; ++k) {
        const uint8_t* pSrc = pRows + size_t(k) * size_t(m_nStride);
        int32_t nDone = 0;
        for (size_t c = 0; c < 3; ++c) {
            for (int32_t x = 0; x < m_nWidth; ++x)
                m_planes[c][size_t(x)] = pSrc[size_t(x) * 3 + c];
            // The step filters the scratch row in place. The three filters share their settings
            // and see equally many rows, so the count kept from the last one stands for all.
            nDone = step(m_filters[c], m_planes[c].data());
        }
        if (nDone == 0)
            continue;
        // At most one row is finished per row read, so nFinished never passes k and no unread row
        // is overwritten.
        uint8_t* pDst = pRows + size_t(nFinished++) * size_t(m_nStride);
        for (size_t c = 0; c < 3; ++c)
            for (int32_t x = 0; x < m_nWidth; ++x)
                pDst[size_t(x) * 3 + c] = m_planes[c][size_t(x)];
    }
    return nFinished;
}

int CRgbSmoothFilter::Init(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette,
                           int nCount, int n) {
    if (pPalette || nCount != 0 || nStride < nWidth * 3)
        return 0;
    // The scratch rows hold one byte per pixel without padding, so each filter's stride is nWidth.
    for (CIndexSmoothFilter& filter : m_planes.Filters())
        if (!filter.Init(nWidth, nHeight, nWidth, nullptr, 0, n))
            return 0;
    m_planes.Reset(nWidth, nStride);
    return 1;
}

int32_t CRgbSmoothFilter::Process(uint8_t* pRows, int32_t nCount) {
    return m_planes.Run(
        pRows, nCount, [](CIndexSmoothFilter& filter, uint8_t* pPlane) { return filter.Process(pPlane, 1); });
}

int CColorSharpenFilter::Setup(int32_t nWidth, int32_t nHeight, int32_t nStride, const uint8_t* pPalette,
                               int nCount, int n, int nAmount, int nThreshold) {
    if (pPalette || nCount != 0 || nStride < nWidth * 3)
        return 0;
    for (CIndexSharpenFilter& filter : m_planes.Filters())
        if (!filter.Setup(nWidth, nHeight, nWidth, nullptr, 0, n, nAmount, nThreshold))
            return 0;
    m_planes.Reset(nWidth, nStride);
    return 1;
}

int32_t CColorSharpenFilter::SharpenRows(uint8_t* pRows, int32_t nCount) {
    return m_planes.Run(pRows, nCount, [](CIndexSharpenFilter& filter, uint8_t* pPlane) {
        return filter.SharpenRows(pPlane, 1);
    });
}
