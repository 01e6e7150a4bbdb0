#pragma once
// Images of 24-bit pixels, blue, green, red. An index of the colour operations is a pixel value
// 0x00RRGGBB.

#include "raster/RasterImage.h"
#include "raster/ShearRotator24.h"

class CColorImage : public CRasterImage {
public:
    CColorImage();

    int Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation, bool bInverted,
               bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) override;
    // Pixel value and colour value into each other (the low and high bytes exchanged).
    int32_t PaletteColour(int32_t nValue) const override;
    int32_t BackgroundIndex() const override;
    int32_t SetBackgroundIndex(int32_t nValue) override;
    int32_t BackgroundColour() const override { return PaletteColour(BackgroundIndex()); }
    int32_t SetBackgroundColour(uint32_t nColour) override {
        return SetBackgroundIndex(PaletteColour(int32_t(nColour)));
    }
    int32_t ForegroundIndex() const override;
    int32_t SetForegroundIndex(int32_t nValue) override;
    int32_t SetForegroundColour(uint32_t nColour) override {
        return SetForegroundIndex(PaletteColour(int32_t(nColour)));
    }
    bool ToggleInvert() override;
    // A palette image of up to 256 colours chosen by median cut. Progress: 1 per row mapped.
    std::unique_ptr<CRasterImage> ConvertToPalette(CProgressSink* pProgress = nullptr);

protected:
    std::unique_ptr<CRasterImage> NewInstance() const override;
    std::unique_ptr<CSpeckFilter> NewSpeckFilter() const override {
        return std::make_unique<CSpeckFilter24>();
    }
    std::unique_ptr<CShearRotator> NewRotator() const override { return std::make_unique<CShearRotator24>(); }
    void CopyKindTo(CRasterImage& target) const override;
    void CopyInkTo(CRasterImage& target) const override;
    uint32_t MemoryStoreKind() const override { return 0; }
    int PixelRank(uint32_t nPixel, int nMode) const override;
    uint32_t FileCodec() const override { return 4; }
    WindowStep NewWindowStep(bool bSharpen, int n, int nThreshold) const override;

private:
    // Stored values are what shows normally; while the image shows inverted they read inverted.
    int32_t Shown(int32_t nValue) const {
        return IsInverted() ? int32_t(~uint32_t(nValue) & 0xFFFFFF) : nValue;
    }

    int32_t m_nBackgroundIndex = 0;
};
