/*
 * Sets up 1-bit images and translates the ink index between stored and shown pixels. The member
 * holds the stored index; the getter and setter flip it while m_bInvertedWorking is set, so
 * callers work with shown values.
 */
#include "raster/MonoImage.h"

#include "raster/MonoBandBuffer.h"

CMonoImage::CMonoImage() {
    m_pPrototype = std::make_unique<CMonoBandBuffer>();
    m_nForegroundIndex = 1;
    m_nCapabilities = 0x7F;
    m_nPixelKind = pixelMono;
}

std::unique_ptr<CRasterImage> CMonoImage::NewInstance() const {
    return std::make_unique<CMonoImage>();
}

int CMonoImage::Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation,
                       bool bInverted, bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) {
    if (!pPalette || !CRasterImage::Create(nWidth, nHeight, pPalette, nRotation, bInverted, bMirrored,
                                           nShrinkMode, bCellPreviews, nRowOrder))
        return 0;
    m_pDibInfo = std::make_unique<CDibInfo>();
    m_pDibInfo->Init(nWidth, nHeight, pPalette, 1, 0);
    SetUpCellTables();
    // The base setter is called directly because this index is already the stored one.
    // StretchModeFor reads it next, along with the palette filled above.
    CRasterImage::SetForegroundIndex(m_nShrinkMode == 3 ? 0 : 1);
    m_nStretchMode = StretchModeFor(m_nForegroundIndex);
    m_bUseTempFiles = false;
    return 1;
}

// With white as entry 0, stored ink 1 gives mode 1 and ink 0 gives mode 2; a palette without white
// first reverses them.
int CMonoImage::StretchModeFor(int32_t f) const {
    if (f > 1 || m_nShrinkMode == 1)
        return 3;
    const uint8_t* pWhite = m_pDibInfo->ColourTable();
    const bool bWhiteFirst = pWhite[0] == 0xFF && pWhite[1] == 0xFF && pWhite[2] == 0xFF && pWhite[3] == 0;
    return (f == 1) == bWhiteFirst ? 1 : 2;
}

int32_t CMonoImage::ForegroundIndex() const {
    return m_bInvertedWorking ? (m_nForegroundIndex == 0 ? 1 : 0) : m_nForegroundIndex;
}

int32_t CMonoImage::SetForegroundIndex(int32_t nIndex) {
    return CRasterImage::SetForegroundIndex(m_bInvertedWorking ? (nIndex == 0 ? 1 : 0) : nIndex);
}

void CMonoImage::CopyInkTo(CRasterImage& target) const {
    target.SetForegroundIndex(ForegroundIndex());
}
