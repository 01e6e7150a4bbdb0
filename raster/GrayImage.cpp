/*
 * Keeps an inverted twin beside the shown palette, so inverting an 8-bit image swaps two palettes
 * and leaves the pixels alone. Create builds the pair and picks the ink and background indexes;
 * ToggleInvert and ReplacePalette then keep the pair in step with m_bInverted. NearestIndex turns
 * colours into indexes by arithmetic on a grey ramp, without searching the table, and both the
 * background choice and MapPaletteQuads rest on it.
 */
#include "raster/GrayImage.h"

#include "raster/GrayBandBuffer.h"
#include "raster/WindowFilter.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Index 255 is a starting value; Create asks for ink index 0 instead.
CGrayImage::CGrayImage() {
    m_pPrototype = std::make_unique<CGrayBandBuffer>();
    m_nForegroundIndex = 255;
    m_nCapabilities = 0x3FB;
    m_nStretchMode = 3;
    m_nPixelKind = pixelGray;
    m_nShrinkMode = m_nDefaultShrinkMode = 1;
}

std::unique_ptr<CRasterImage> CGrayImage::NewInstance() const {
    return std::make_unique<CGrayImage>();
}

int CGrayImage::Create(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nRotation,
                       bool bInverted, bool bMirrored, int nShrinkMode, bool bCellPreviews, int nRowOrder) {
    if (!pPalette || !CRasterImage::Create(nWidth, nHeight, pPalette, nRotation, bInverted, bMirrored,
                                           nShrinkMode, bCellPreviews, nRowOrder))
        return 0;
    m_pDibInfo = std::make_unique<CDibInfo>();
    m_pDibInfo->Init(nWidth, nHeight, pPalette, 8, 0);
    m_pInvertedDibInfo = m_pDibInfo->CloneInverted();
    SetUpCellTables();
    SetForegroundIndex(0);
    // The background is the ink's complement: black ink gives 0xFFFFFF, hence index 255 on a ramp
    // that starts black. The mask drops the top byte that the complement sets. This must come
    // before the swap below, so that the index is measured on the palette as passed in.
    const uint32_t nInk = uint32_t(PaletteColour(ForegroundIndex()));
    m_nBackgroundIndex = NearestIndex(~nInk & 0xFFFFFF);
    // Shown inverted from the start through the palette: no pixel is ever inverted.
    if (m_bInvertedWorking && m_pDibInfo->ColourCount()) {
        // The palette now carries the inversion, so the working flag is cleared to keep it from
        // being applied a second time.
        std::swap(m_pDibInfo, m_pInvertedDibInfo);
        m_bInvertedWorking = false;
    }
    return 1;
}

// Takes red in the low byte. The weights add up to 16, so white gives 255 exactly; pure red gives
// 1275 >> 4 = 79, or 176 on a ramp that starts white. Without a palette the colour itself comes
// back.
int32_t CGrayImage::NearestIndex(uint32_t nColour) const {
    if (!m_pDibInfo || m_pDibInfo->ColourCount() == 0)
        return int32_t(nColour);
    const uint32_t r = nColour & 0xFF;
    const uint32_t g = (nColour >> 8) & 0xFF;
    const uint32_t b = (nColour >> 16) & 0xFF;
    const int32_t nLuminance = int32_t((5 * r + 9 * g + 2 * b) >> 4);
    const bool bWhiteFirst = ((m_pDibInfo->Colour(0) >> 16) & 0xFF) == 255;
    return bWhiteFirst ? 255 - nLuminance : nLuminance;
}

// Returns the previous index, or -1 with nothing changed when there is no palette or the index
// lies outside it.
int32_t CGrayImage::SetBackgroundIndex(int32_t nIndex) {
    if (!m_pDibInfo || nIndex < 0 || nIndex >= m_pDibInfo->ColourCount())
        return -1;
    return std::exchange(m_nBackgroundIndex, nIndex);
}

// Returns the state before the call. Flag and palettes must change together, because
// ReplacePalette decides from the flag which table is the shown one.
bool CGrayImage::ToggleInvert() {
    const bool bWas = m_bInverted;
    m_bInverted = !m_bInverted;
    std::swap(m_pDibInfo, m_pInvertedDibInfo);
    SwapScreenImages();
    SwapShrinkExtremes();
    return bWas;
}

// The target must really be a CGrayImage, since the cast is unchecked.
void CGrayImage::CopyKindTo(CRasterImage& target) const {
    auto& gray = static_cast<CGrayImage&>(target);
    if (m_pInvertedDibInfo)
        gray.m_pInvertedDibInfo = m_pInvertedDibInfo->Clone();
    gray.m_nBackgroundIndex = m_nBackgroundIndex;
}

void CGrayImage::CopyInkTo(CRasterImage& target) const {
    target.SetForegroundIndex(ForegroundIndex());
    target.SetBackgroundIndex(BackgroundIndex());
}

std::vector<uint32_t> CGrayImage::MapPaletteQuads(const uint8_t* pEntries, int nCount) const {
    if (!pEntries || nCount <= 0 || !m_pDibInfo)
        return {};
    const uint8_t* pOwn = m_pDibInfo->ColourTable();
    const int nCompared = std::min(nCount, m_pDibInfo->ColourCount());
    int m = 0;
    while (m < nCompared && std::memcmp(pEntries + 4 * m, pOwn + 4 * m, 4) == 0)
        ++m;
    // An empty result means that no pixel needs remapping, or that the input was unusable.
    if (m >= nCount)
        return {};
    std::vector<uint32_t> table(256, 0);
    for (int i = 0; i < nCount && i < 256; ++i) {
        const uint8_t* e = pEntries + 4 * i;
        // Entries are stored blue, green, red, so byte 2 goes to the low end of the colour.
        table[size_t(i)] =
            i < m ? uint32_t(i)
                  : uint32_t(NearestIndex(uint32_t(e[2]) | uint32_t(e[1]) << 8 | uint32_t(e[0]) << 16));
    }
    return table;
}

// Needs a palette. With 256 colours, rank 10 stays 10 in mode 2 and becomes 245 in other modes.
int CGrayImage::PixelRank(uint32_t nPixel, int nMode) const {
    const std::vector<int>& ranks = m_pDibInfo->BrightnessRank();
    const int nRank = nPixel < ranks.size() ? ranks[nPixel] : int(nPixel);
    return nMode == 2 ? nRank : m_pDibInfo->ColourCount() - 1 - nRank;
}

bool CGrayImage::CanReplacePalette(const uint8_t*) const {
    return false;
}

int CGrayImage::ReplacePalette(const uint8_t* pPalette) {
    if (!CanReplacePalette(pPalette) || !m_pDibInfo || (IsWriting() && RowsPut() > 0))
        return 0;
    if (std::memcmp(m_pDibInfo->ColourTable(), pPalette, m_pDibInfo->TableSize()) == 0)
        return 1;
    // Both palettes are complete before a member changes, so an exception here leaves the old pair
    // in place.
    auto pInfo = std::make_unique<CDibInfo>();
    pInfo->Init(m_nWidth, m_nHeight, pPalette, 8, 0);
    auto pInverted = pInfo->CloneInverted();
    if (m_bInverted)
        std::swap(pInfo, pInverted);
    m_pDibInfo = std::move(pInfo);
    m_pInvertedDibInfo = std::move(pInverted);
    return 1;
}

CRasterImage::WindowStep CGrayImage::NewWindowStep(bool bSharpen, int n, int nThreshold) const {
    const CDibInfo* pInfo = GetDibInfo();
    const uint8_t* pPalette = pInfo ? pInfo->ColourTable() : nullptr;
    const int nCount = pInfo ? pInfo->ColourCount() : 0;
    if (bSharpen) {
        auto pFilter = std::make_shared<CIndexSharpenFilter>();
        if (!pFilter->Setup(m_nWidth, m_nHeight, m_nRowStride, pPalette, nCount, n, 5, nThreshold))
            return {};
        // The step shares ownership of the filter, which therefore keeps its state between rows
        // while a copy of the step exists.
        return [pFilter](uint8_t* pRow) { return pFilter->SharpenRows(pRow, 1); };
    }
    auto pFilter = std::make_shared<CIndexSmoothFilter>();
    if (!pFilter->Init(m_nWidth, m_nHeight, m_nRowStride, pPalette, nCount, n))
        return {};
    return [pFilter](uint8_t* pRow) { return pFilter->Process(pRow, 1); };
}
