#pragma once
// Images of 1-bit pixels, kept in memory under the row codec whatever their size. Inversion works on
// the pixels: filed bands are inverted, rows read come out inverted, and the ink is the other index.

#include "raster/RasterImage.h"

class CMonoImage : public CRasterImage {
public:
    // The tilt of the ink as shown, from the first ink row of every column; 0 when the rows cannot
    // be held. Progress: the rows read.
    int DetectSkew(double* pAngle, CProgressSink* pProgress = nullptr) override;
    CMonoImage();

    // The palette's two entries are required.
    int Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation, bool bInverted,
               bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) override;
    int32_t ForegroundIndex() const override;
    int32_t SetForegroundIndex(int32_t nIndex) override;
    int32_t BackgroundIndex() const override { return ForegroundIndex() == 0 ? 1 : 0; }
    int32_t SetBackgroundIndex(int32_t nIndex) override { return SetForegroundIndex(nIndex == 0 ? 1 : 0); }

protected:
    std::unique_ptr<CRasterImage> NewInstance() const override;
    std::unique_ptr<CSpeckFilter> NewSpeckFilter() const override { return std::make_unique<CSpeckFilter>(); }
    std::unique_ptr<CShearRotator> NewRotator() const override { return std::make_unique<CShearRotator>(); }
    void CopyInkTo(CRasterImage& target) const override;
    uint32_t MemoryStoreKind() const override { return 1; }
    // Keeping the ink across a change of inversion keeps the other value.
    int ShrinkModeFor(bool bInverted) const override {
        return bInverted != m_bInverted ? OtherExtreme(m_nShrinkMode) : m_nShrinkMode;
    }
    // Reductions for the device keep the ink as the stretch mode says.
    int BlockShrinkMode() const override { return m_nStretchMode == 1 ? 2 : m_nStretchMode == 2 ? 3 : 1; }
    // Mode 2 keeps the pixels of value 1, mode 3 those of value 0.
    int PixelRank(uint32_t nPixel, int nMode) const override {
        return nMode == 2 ? 1 - int(nPixel) : int(nPixel);
    }
    uint32_t FileCodec() const override { return 1; }

private:
    // Reducing keeps the ink: black on white (1) or white on black (2), or plain sampling (3).
    int StretchModeFor(int32_t nStoredForeground) const;
};
