#pragma once
// Images of 8-bit pixels that index any palette of 256 entries; colours map to the nearest entry.

#include "raster/GrayImage.h"
#include "raster/ShearRotator8.h"

#include <vector>

class CPaletteImage : public CGrayImage {
public:
    CPaletteImage();

    int32_t NearestIndex(uint32_t nColour) const override { return CRasterImage::NearestIndex(nColour); }
    bool CanReplacePalette(const uint8_t* pPalette) const override { return pPalette != nullptr; }
    // A colour image of the same pixels. Progress: 1 per row.
    std::unique_ptr<CRasterImage> ToColorImage(CProgressSink* pProgress = nullptr);
    // Interpolating indices means nothing: these go through a colour copy, resized and reduced back to
    // a palette. Progress: the range 0 .. height + 2 x the new height.
    std::unique_ptr<CRasterImage> ResizeBicubic(int32_t nWidth, int32_t nHeight, uint32_t nFill, bool bCentre,
                                                CProgressSink* pProgress = nullptr) override;
    std::unique_ptr<CRasterImage> ResizeBilinear(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                 bool bCentre, CProgressSink* pProgress = nullptr) override;
    // Specks go in a colour copy, reduced back to a palette. Progress: the range 0 .. 3 x height,
    // reset to 0 .. height after.
    std::unique_ptr<CRasterImage> RemoveSpecks(int nSize, CProgressSink* pProgress = nullptr,
                                               int nOption = 0) override;

    // The palette colours of the taps interpolated, then the nearest entry.
    void ResampleRowBicubic(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[4], int32_t nSrcCount,
                            const int yDistances[4], int32_t nLastIndex) const override;
    void ResampleRowBilinear(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[2],
                             int32_t nSrcCount, int nWeight0, int nWeight1) const override;

protected:
    std::unique_ptr<CRasterImage> NewInstance() const override;
    std::unique_ptr<CShearRotator> NewRotator() const override { return std::make_unique<CShearRotator8>(); }

private:
    template <typename ColourResize>
    std::unique_ptr<CRasterImage> ResizeThroughColour(int32_t nHeight, uint32_t nFill,
                                                      CProgressSink* pProgress, ColourResize resize);
    // Source rows of indices as rows of blue, green, red.
    std::vector<uint8_t> ExpandedRow(const uint8_t* pIndices, int32_t nCount) const;
    void MapToIndices(uint8_t* pDst, const uint8_t* pColours, int32_t nCount) const;
};
