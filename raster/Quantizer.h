#pragma once
// The palette builders' interface: rows in, a palette of up to 256 entries and an inverse map out.
// AddRows feeds the builder; it is not the row transfer of the images.

#include "raster/ColorLookup.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQuantizer {
public:
    virtual ~CQuantizer() = default;
    // 1, or 0 for a colour count the builder refuses.
    virtual int Init(int32_t nRows, int32_t nWidth, int32_t nStride, int nColours) = 0;
    // nCount rows of 24-bit pixels, row k at pFirst + k x stride.
    virtual int AddRows(const uint8_t* pFirst, int32_t nCount) = 0;
    virtual int Build(int nRun) = 0;
    // Entries as blue, green, red; -1 before Build.
    virtual int GetPaletteRGB(uint8_t* pDst) = 0;
    // Entries as blue, green, red, 0 (nothing written for a null dst); -1 while the target is 0.
    virtual int GetPaletteQuad(uint8_t* pDst) = 0;
    // A copy of the 7-bit table and its cell count; none and 0 here.
    virtual std::unique_ptr<std::vector<int32_t>> GetTable(int32_t& nCount);
    // No builder remaps.
    virtual std::unique_ptr<std::vector<int32_t>> GetRemap(int32_t& nCount);
    virtual std::unique_ptr<CColorLookup> CreateColorMap();
    virtual void Quantize() = 0;
    virtual int Allocate() = 0;
    virtual void Release(bool bAll) = 0;

protected:
    int32_t m_nWidth = 0;
    int64_t m_nRowsAdded = 0;
    int32_t m_nStride = 0;
    int m_nTarget = 0;
    bool m_bBuilt = false;
};
