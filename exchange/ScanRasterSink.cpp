/*
 * Receives a scan as a header and then single rows, and builds the matching raster image from
 * them. Begin creates the image and a row buffer and must succeed before PutRow is called. Running
 * out of memory is reported as false, not thrown.
 */
#include "exchange/ScanRasterSink.h"

#include "common/MemoryException.h"
#include "common/SettingsContext.h"
#include "raster/ColorImage.h"
#include "raster/GrayImage.h"
#include "raster/MonoImage.h"
#include "raster/PaletteImage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace {

std::unique_ptr<CRasterImage> NewImageOfType(int nPixelType) {
    switch (nPixelType) {
    case CScanImageInfo::ptPalette:
        return std::make_unique<CPaletteImage>();
    case CScanImageInfo::ptGray:
        return std::make_unique<CGrayImage>();
    case CScanImageInfo::ptRgb:
        return std::make_unique<CColorImage>();
    // Any other pixel type becomes a 1-bit style CMonoImage, so the caller has to refuse unwanted
    // kinds beforehand.
    default:
        return std::make_unique<CMonoImage>();
    }
}

} // namespace

bool CScanRasterSink::Begin(const CScanImageInfo& info) {
    // Four bytes per entry, zero-filled: entries past the clamped palette count stay 0, and so
    // does index 1 of the two-colour case.
    std::array<uint8_t, 4 * 256> palette{};
    if (info.m_nBitsPerPixel == 8)
        std::copy_n(info.m_palette.begin(), 4 * std::clamp(info.m_nPaletteCount, 0, 256), palette.begin());
    else if (info.m_nBitsPerPixel < 8)
        palette[0] = palette[1] = palette[2] = 255; // index 0 white, 1 black
    try {
        m_pImage = NewImageOfType(info.m_nPixelType);
        const CSettingsContext& settings = GetSettingsContext();
        if (!m_pImage->Create(info.m_nWidth, info.m_nHeight,
                              info.m_nBitsPerPixel == 24 ? nullptr : palette.data(), 0, false, false,
                              settings.m_nPromote, settings.m_nRapidView != 0, 0))
            return false;
        m_row.assign(size_t(m_pImage->RowStride()), 0);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const CMemoryException&) {
        return false;
    }
    // Set last, so a failure at any earlier step leaves the sink not begun.
    m_bBegun = true;
    return true;
}

bool CScanRasterSink::PutRow(const uint8_t* pRow) {
    try {
        // pRow must supply RowBytes() bytes. The buffer is RowStride() long, so any padding behind
        // them keeps the zeros from Begin.
        std::memcpy(m_row.data(), pRow, size_t(m_pImage->RowBytes()));
        m_pImage->AppendRows(m_row.data(), 1);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const CException&) {
    }
    return false;
}
