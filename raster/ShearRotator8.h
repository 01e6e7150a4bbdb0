#pragma once
// The shear rotator of 8-bit palette indices. Plain mode moves the indices; smooth mode samples the
// palette colours of the neighbours and maps each sample back to an index through the inverse map
// a palette analyser builds for the palette.

#include "raster/PaletteColorAdjust.h"
#include "raster/ShearRotatorBase.h"

#include <array>
#include <memory>
#include <vector>

class CShearRotator8 : public CShearRotatorBase {
public:
    CShearRotator8() : CShearRotatorBase(1, 3) {}

protected:
    // 3 without a palette or with more than 256 entries; a palette the analyser refuses raises
    // CMemoryException.
    int SetupSmooth(double angle, const RotationParams& params) override;
    void LoadWindowRow(uint8_t* pDst, const uint8_t* pSrc) const override;
    void SmoothRowInto(uint8_t* pOut, int32_t y) override;

private:
    std::array<uint8_t, 256 * 3> m_colours{}; // blue, green, red of every index
    std::unique_ptr<CPaletteColorAdjust> m_pAdjust;
    std::vector<uint8_t> m_colourRow;
};
