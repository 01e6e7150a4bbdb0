/*
 * Gives palette images the smooth mode by sampling in colours. Indices are expanded to three bytes
 * on their way into the window, the base class samples there, and m_pAdjust turns the sampled
 * colour row back into indices. The base setup has to run first, since it settles the sizes, the
 * window and the fill index used here.
 */
#include "raster/ShearRotator8.h"

#include "common/MemoryException.h"
#include "raster/PaletteAnalyser.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cstring>

int CShearRotator8::SetupSmooth(double angle, const RotationParams& params) {
    if (const int nResult = CShearRotatorBase::SetupSmooth(angle, params))
        return nResult;
    if (!params.palette || params.paletteCount < 0 || params.paletteCount > 256)
        return resultNoPalette;
    // Entries past the palette's end stay black, so an index beyond it still reads a defined
    // colour.
    m_colours.fill(0);
    for (int32_t i = 0; i < params.paletteCount; ++i)
        std::memcpy(&m_colours[size_t(i) * 3], params.palette + size_t(i) * 4, 3);
    CPaletteAnalyser analyser;
    if (!analyser.SetPalette(params.height, params.width, params.width, int(params.paletteCount),
                             params.palette))
        throw CMemoryException();
    analyser.Build(1);
    m_pAdjust = std::make_unique<CPaletteColorAdjust>();
    m_pAdjust->SetLookup(analyser.CreateColorMap());
    TransformParams transform;
    transform.rows = params.height;
    transform.width = params.width;
    transform.bitsPerPixel = 8;
    transform.palette = params.palette;
    transform.paletteCount = params.paletteCount;
    if (!m_pAdjust->Setup(transform))
        throw CMemoryException();
    try {
        m_colourRow = ZeroedTable<uint8_t>(size_t(params.width) * 3);
    } catch (const CMemoryException&) {
        return resultNoMemory;
    }
    // The window holds colours, so its fill is the fill index's colour.
    std::memcpy(m_windowFill, &m_colours[size_t(m_fillPattern[0]) * 3], 3);
    // The base setup filled the window while m_windowFill still held the raw fill bytes, so it is
    // filled again with the colour.
    ResetWindow();
    return resultDone;
}

void CShearRotator8::LoadWindowRow(uint8_t* pDst, const uint8_t* pSrc) const {
    for (int32_t x = 0; x < m_nWidth; ++x)
        std::memcpy(pDst + size_t(x) * 3, &m_colours[size_t(pSrc[x]) * 3], 3);
}

void CShearRotator8::SmoothRowInto(uint8_t* pOut, int32_t y) {
    SampleRow(m_colourRow.data(), y);
    m_pAdjust->Apply(pOut, m_colourRow.data());
}
