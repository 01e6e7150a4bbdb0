#pragma once
// Images of 8-bit pixels that index a grey palette of 256 entries. Inverting swaps the palette for
// its inverted copy and changes no pixel.

#include "raster/RasterImage.h"
#include "raster/ShearRotatorBase.h"

class CGrayImage : public CRasterImage {
public:
    CGrayImage();

    // The palette (256 entries) is required.
    int Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation, bool bInverted,
               bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) override;
    // The luminance (5 R + 9 G + 2 B) / 16, counted from the white end for a ramp that starts white.
    int32_t NearestIndex(uint32_t nColour) const override;
    int32_t BackgroundIndex() const override { return m_nBackgroundIndex; }
    int32_t SetBackgroundIndex(int32_t nIndex) override;
    bool ToggleInvert() override;
    // A new palette for the pixels as they are (256 entries); 0 for a grey image, or once rows were
    // written in an open session.
    int ReplacePalette(const uint8_t* pPalette);
    virtual bool CanReplacePalette(const uint8_t* pPalette) const;
    // Leading entries equal to this palette's keep their index; the others go to the nearest.
    std::vector<uint32_t> MapPaletteQuads(const uint8_t* pEntries, int nCount) const override;

protected:
    std::unique_ptr<CRasterImage> NewInstance() const override;
    std::unique_ptr<CSpeckFilter> NewSpeckFilter() const override {
        return std::make_unique<CSpeckFilter8>();
    }
    std::unique_ptr<CShearRotator> NewRotator() const override {
        return std::make_unique<CShearRotatorBase>();
    }
    void CopyKindTo(CRasterImage& target) const override;
    WindowStep NewWindowStep(bool bSharpen, int n, int nThreshold) const override;
    void CopyInkTo(CRasterImage& target) const override;
    uint32_t MemoryStoreKind() const override { return 2; }
    int PixelRank(uint32_t nPixel, int nMode) const override;
    uint32_t FileCodec() const override { return 2; }
    bool InvertsOnFiling() const override { return false; }

private:
    std::unique_ptr<CDibInfo> m_pInvertedDibInfo;
    int32_t m_nBackgroundIndex = 0;
};
