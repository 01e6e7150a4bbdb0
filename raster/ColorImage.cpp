/*
 * Gives raster images their 24-bit behaviour: ink and background values, brightness ranking,
 * window filters and conversion to a palette image. Ink and background go through Shown both when
 * stored and when read, and because its complement undoes itself, a caller reads back the value it
 * set as long as the inversion state stays the same. ConvertToPalette reads the image twice, first
 * to choose colours and then to map the rows to them.
 */
#include "raster/ColorImage.h"

#include "common/MemoryException.h"
#include "raster/ColorBandBuffer.h"
#include "raster/ColorQuantizer.h"
#include "raster/PaletteColorAdjust.h"
#include "raster/PaletteImage.h"
#include "raster/RgbWindowFilter.h"
#include "raster/RowStream.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <utility>

CColorImage::CColorImage() {
    m_pPrototype = std::make_unique<CColorBandBuffer>();
    m_nForegroundIndex = 0xFFFFFF;
    m_nCapabilities = 0x2027B;
    m_nStretchMode = 3;
    m_nPixelKind = pixelColor;
    m_nShrinkMode = m_nDefaultShrinkMode = 1;
}

std::unique_ptr<CRasterImage> CColorImage::NewInstance() const {
    return std::make_unique<CColorImage>();
}

int CColorImage::Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation,
                        bool bInverted, bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) {
    if (!CRasterImage::Create(nWidth, nHeight, pPalette, nRotation, bInverted, bMirrored, nShrinkMode,
                              bCellPreviews, nRowOrder))
        return 0;
    m_pDibInfo = std::make_unique<CDibInfo>();
    m_pDibInfo->Init(nWidth, nHeight, nullptr, 24, 0);
    SetUpCellTables();
    // The foreground goes first because the background is derived from it: 0 reads back as 0 and
    // its complement 0xFFFFFF becomes the background, whether or not the image is inverted.
    SetForegroundIndex(0);
    SetBackgroundIndex(int32_t(~uint32_t(ForegroundIndex()) & 0xFFFFFF));
    return 1;
}

int32_t CColorImage::PaletteColour(int32_t nValue) const {
    const uint32_t v = uint32_t(nValue);
    return int32_t(((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF));
}

int32_t CColorImage::BackgroundIndex() const {
    return Shown(m_nBackgroundIndex);
}

int32_t CColorImage::SetBackgroundIndex(int32_t nValue) {
    // The result is the previous value as a caller would have read it. On an inverted image,
    // setting 0x0000FF stores 0xFFFF00, which reads as 0x0000FF again.
    return Shown(std::exchange(m_nBackgroundIndex, Shown(nValue)));
}

int32_t CColorImage::ForegroundIndex() const {
    return Shown(m_nForegroundIndex);
}

int32_t CColorImage::SetForegroundIndex(int32_t nValue) {
    return Shown(std::exchange(m_nForegroundIndex, Shown(nValue)));
}

bool CColorImage::ToggleInvert() {
    // The stored ink and background values stay as they are; Shown gives their complement once the
    // image counts as inverted.
    const bool bWas = CRasterImage::ToggleInvert();
    SwapShrinkExtremes();
    return bWas;
}

void CColorImage::CopyKindTo(CRasterImage& target) const {
    // The cast is unchecked, so the target must be a CColorImage; the same holds for CopyInkTo.
    // The raw stored value is copied, without Shown.
    static_cast<CColorImage&>(target).m_nBackgroundIndex = m_nBackgroundIndex;
}

void CColorImage::CopyInkTo(CRasterImage& target) const {
    auto& colour = static_cast<CColorImage&>(target);
    colour.m_nForegroundIndex = m_nForegroundIndex;
    colour.m_nBackgroundIndex = m_nBackgroundIndex;
}

int CColorImage::PixelRank(uint32_t nPixel, int nMode) const {
    // The weights 5, 9 and 2 for red, green and blue add up to 16, so white gives 255. Pure red,
    // 0xFF0000, gives 1275 / 16 = 79, ranked 79 in mode 2 and 176 in any other mode.
    const int nLuminance =
        int((5 * ((nPixel >> 16) & 0xFF) + 9 * ((nPixel >> 8) & 0xFF) + 2 * (nPixel & 0xFF)) / 16);
    return nMode == 2 ? nLuminance : 255 - nLuminance;
}

std::unique_ptr<CRasterImage> CColorImage::ConvertToPalette(CProgressSink* pProgress) {
    CColorQuantizer quantizer;
    // Height comes before width here. 256 colours lie within the range that Init accepts.
    if (!quantizer.Init(m_nHeight, m_nWidth, m_nRowStride, 256))
        throw CMemoryException();
    std::vector<uint8_t> row = ZeroedTable<uint8_t>(size_t(m_nRowStride));
    {
        // The counting pass has a stream of its own, which ends with this block before
        // TransformRows reads the image again. It reports no progress.
        CRowStream stream(*this);
        for (int32_t y = 0; y < m_nHeight; ++y) {
            stream.Read(row.data());
            quantizer.AddRows(row.data(), 1);
        }
    }
    // A non-zero argument runs the quantization. Build then frees its work space but keeps the
    // palette and the index table needed below.
    quantizer.Build(1);
    std::vector<uint8_t> palette = ZeroedTable<uint8_t>(1024);
    for (size_t i = 0; i < 256; ++i)
        std::fill_n(&palette[i * 4], 3, uint8_t(255));
    // The count is 256 even for an image with fewer colours; the entries left over are white,
    // because Init fills the quantizer's palette with 255.
    const int nCount = quantizer.GetPaletteQuad(palette.data());

    CPaletteColorAdjust adjust;
    // The map owns its own table, so it does not depend on the quantizer's storage.
    adjust.SetLookup(quantizer.CreateColorMap());
    TransformParams params;
    params.rows = m_nHeight;
    params.width = m_nWidth;
    params.bitsPerPixel = BitsPerPixel();
    params.paletteCount = nCount;
    params.palette = palette.data();
    if (!adjust.Setup(params))
        throw CMemoryException();

    auto pImage = std::make_unique<CPaletteImage>();
    if (!pImage->Create(m_nWidth, m_nHeight, palette.data(), 0, false, false, m_nShrinkMode, false, 0))
        throw CMemoryException();
    TransformRows(*this, *pImage, adjust, pProgress);
    return pImage;
}

CRasterImage::WindowStep CColorImage::NewWindowStep(bool bSharpen, int n, int nThreshold) const {
    if (bSharpen) {
        auto pFilter = std::make_shared<CColorSharpenFilter>();
        // An empty step reports that the filter could not be set up.
        if (!pFilter->Setup(m_nWidth, m_nHeight, m_nRowStride, nullptr, 0, n, 5, nThreshold))
            return {};
        // The lambda shares ownership of the filter, so the filter and its state last as long as
        // the step or a copy of it. Each call passes one row.
        return [pFilter](uint8_t* pRow) { return pFilter->SharpenRows(pRow, 1); };
    }
    auto pFilter = std::make_shared<CRgbSmoothFilter>();
    if (!pFilter->Init(m_nWidth, m_nHeight, m_nRowStride, nullptr, 0, n))
        return {};
    return [pFilter](uint8_t* pRow) { return pFilter->Process(pRow, 1); };
}
