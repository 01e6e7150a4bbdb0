/*
 * Gives palette images the operations that need real colours, since indices cannot be averaged.
 * Whole-image resizing and speck removal expand the image to 24 bits, let the colour image do the
 * work and convert the result back to a palette image. The row resamplers do the same on a small
 * scale: they expand the source rows, interpolate three channels and map each pixel to the nearest
 * index of the current palette. Expansion and mapping of rows rely on m_pDibInfo and NearestIndex.
 */
#include "raster/PaletteImage.h"

#include "common/MemoryException.h"
#include "raster/ColorImage.h"
#include "raster/PaletteExpander.h"
#include "raster/RowStream.h"
#include "raster/ZeroedTable.h"

#include <algorithm>

CPaletteImage::CPaletteImage() {
    m_nPixelKind = pixelPalette;
    m_nCapabilities = 0x2027B;
}

std::unique_ptr<CRasterImage> CPaletteImage::NewInstance() const {
    return std::make_unique<CPaletteImage>();
}

std::unique_ptr<CRasterImage> CPaletteImage::ToColorImage(CProgressSink* pProgress) {
    auto pImage = std::make_unique<CColorImage>();
    if (!pImage->Create(m_nWidth, m_nHeight, nullptr, 0, false, false, m_nShrinkMode, false, 0))
        throw CMemoryException();
    // Room for 256 entries, so that every index byte finds one. The expander keeps only a pointer
    // to this buffer, which therefore has to live until TransformRows is done.
    std::vector<uint8_t> palette = ZeroedTable<uint8_t>(1024);
    GetPaletteEntries(palette.data());
    CPaletteExpander expander;
    TransformParams params;
    params.rows = m_nHeight;
    params.width = m_nWidth;
    params.bitsPerPixel = 8;
    params.paletteCount = 256;
    params.palette = palette.data();
    if (!expander.Setup(params))
        throw CMemoryException();
    TransformRows(*this, *pImage, expander, pProgress);
    return pImage;
}

template <typename ColourResize>
std::unique_ptr<CRasterImage> CPaletteImage::ResizeThroughColour(int32_t nHeight, uint32_t nFill,
                                                                 CProgressSink* pProgress,
                                                                 ColourResize resize) {
    // Allows for the source rows expanded once and the target rows passed over twice, by the
    // resize and the conversion: from 100 rows to 50 the range is 200.
    if (pProgress)
        pProgress->SetRange(0, m_nHeight + 2 * nHeight);
    // The colour image fills with pixel values (0x00RRGGBB), which the colour table holds.
    const uint32_t nFillPixel =
        m_pDibInfo && int(nFill) < m_pDibInfo->ColourCount() ? m_pDibInfo->Colour(int(nFill)) : 0;
    std::unique_ptr<CRasterImage> pResized;
    {
        // The inner scope frees the expanded source image before the conversion starts, so the two
        // do not take up memory together.
        auto pColour = ToColorImage(pProgress);
        pResized = resize(static_cast<CColorImage&>(*pColour), nFillPixel);
    }
    if (!pResized)
        return nullptr;
    return static_cast<CColorImage&>(*pResized).ConvertToPalette(pProgress);
}

std::unique_ptr<CRasterImage> CPaletteImage::ResizeBicubic(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                           bool bCentre, CProgressSink* pProgress) {
    return ResizeThroughColour(nHeight, nFill, pProgress, [&](CColorImage& colour, uint32_t nPixel) {
        return colour.ResizeBicubic(nWidth, nHeight, nPixel, bCentre, pProgress);
    });
}

std::unique_ptr<CRasterImage> CPaletteImage::RemoveSpecks(int nSize, CProgressSink* pProgress, int nOption) {
    // The height does not change and the fill value is ignored by the callback, so 0 serves. The
    // shared routine stretches the progress range to three times the height, which is why it is
    // set back afterwards, even when no image results.
    auto pImage = ResizeThroughColour(m_nHeight, 0, pProgress, [&](CColorImage& colour, uint32_t) {
        return colour.RemoveSpecks(nSize, pProgress, nOption);
    });
    if (pProgress)
        pProgress->SetRange(0, m_nHeight);
    return pImage;
}

std::unique_ptr<CRasterImage> CPaletteImage::ResizeBilinear(int32_t nWidth, int32_t nHeight, uint32_t nFill,
                                                            bool bCentre, CProgressSink* pProgress) {
    return ResizeThroughColour(nHeight, nFill, pProgress, [&](CColorImage& colour, uint32_t nPixel) {
        return colour.ResizeBilinear(nWidth, nHeight, nPixel, bCentre, pProgress);
    });
}

std::vector<uint8_t> CPaletteImage::ExpandedRow(const uint8_t* pIndices, int32_t nCount) const {
    std::vector<uint8_t> row = ZeroedTable<uint8_t>(size_t(nCount) * 3);
    for (int32_t i = 0; i < nCount; ++i) {
        // The lowest byte of the pixel value is blue: 0x00112233 is stored as 0x33, 0x22, 0x11.
        const uint32_t nPixel = m_pDibInfo->Colour(pIndices[i]);
        row[size_t(i) * 3] = uint8_t(nPixel);
        row[size_t(i) * 3 + 1] = uint8_t(nPixel >> 8);
        row[size_t(i) * 3 + 2] = uint8_t(nPixel >> 16);
    }
    return row;
}

void CPaletteImage::MapToIndices(uint8_t* pDst, const uint8_t* pColours, int32_t nCount) const {
    for (int32_t i = 0; i < nCount; ++i) {
        const uint8_t* p = pColours + size_t(i) * 3;
        // NearestIndex is given red in the lowest byte, the reverse of the value Colour returns:
        // the bytes 0x33, 0x22, 0x11 become 0x00332211.
        pDst[i] = uint8_t(NearestIndex(uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16));
    }
}

void CPaletteImage::ResampleRowBicubic(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[4],
                                       int32_t nSrcCount, const int yDistances[4], int32_t nLastIndex) const {
    std::vector<uint8_t> expanded[4];
    const uint8_t* colourRows[4];
    for (int j = 0; j < 4; ++j) {
        // nLastIndex is the last source pixel that may be read, so nLastIndex + 1 pixels are
        // expanded. The vectors in expanded own the bytes that colourRows points to and must
        // outlast the interpolation.
        expanded[j] = ExpandedRow(rows[j], nLastIndex + 1);
        colourRows[j] = expanded[j].data();
    }
    std::vector<uint8_t> colours = ZeroedTable<uint8_t>(size_t(nDstCount) * 3);
    InterpolateBicubic(colours.data(), nDstCount, colourRows, nSrcCount, yDistances, nLastIndex, 3);
    MapToIndices(pDst, colours.data(), nDstCount);
}

void CPaletteImage::ResampleRowBilinear(uint8_t* pDst, int32_t nDstCount, const uint8_t* const rows[2],
                                        int32_t nSrcCount, int nWeight0, int nWeight1) const {
    const std::vector<uint8_t> expanded[2] = {ExpandedRow(rows[0], nSrcCount),
                                              ExpandedRow(rows[1], nSrcCount)};
    const uint8_t* colourRows[2] = {expanded[0].data(), expanded[1].data()};
    std::vector<uint8_t> colours = ZeroedTable<uint8_t>(size_t(nDstCount) * 3);
    InterpolateBilinear(colours.data(), nDstCount, colourRows, nSrcCount, nWeight0, nWeight1, 3);
    MapToIndices(pDst, colours.data(), nDstCount);
}
