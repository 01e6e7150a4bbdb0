/*
 * Turns the frame a driver reports into the image description that transfers and sinks work from,
 * and decides which descriptions can be held. The pixel type and depth are settled first, since
 * the row stride and the palette both derive from them. IsHeldScanKind then needs nothing but the
 * finished description.
 */
#include "platform/scanner/ScanImageInfo.h"

#include "platform/scanner/ScanBackend.h"

#include <algorithm>

namespace {

void SetPixelKind(const CScanFrame& frame, CScanImageInfo& info) {
    switch (frame.m_nFormat) {
    case CScanFrame::gray:
        if (!frame.m_palette.empty()) {
            info.m_nPixelType = CScanImageInfo::ptPalette;
            info.m_nBitsPerPixel = frame.m_nDepth;
        } else {
            info.m_nPixelType = frame.m_nDepth == 1 ? CScanImageInfo::ptBlackWhite : CScanImageInfo::ptGray;
            info.m_nBitsPerPixel = frame.m_nDepth;
        }
        return;
    case CScanFrame::rgb:
        info.m_nPixelType = CScanImageInfo::ptRgb;
        info.m_nBitsPerPixel = 3 * frame.m_nDepth;
        return;
    case CScanFrame::red:
    case CScanFrame::green:
    case CScanFrame::blue:
        // One colour of a three-pass scan: a colour image of one channel, which nobody takes.
        info.m_nPixelType = CScanImageInfo::ptRgb;
        // One sample per pixel: at depth 8 this gives 8 bits, and IsHeldScanKind, which wants 24
        // for ptRgb, refuses it.
        info.m_nBitsPerPixel = frame.m_nDepth;
        return;
    case CScanFrame::other:
        break;
    }
    info.m_nPixelType = CScanImageInfo::ptOther;
    info.m_nBitsPerPixel = frame.m_nDepth;
}

void SetPalette(const CScanFrame& frame, CScanImageInfo& info) {
    switch (info.m_nPixelType) {
    case CScanImageInfo::ptBlackWhite:
        info.m_nPaletteCount = 2;
        return;
    case CScanImageInfo::ptGray:
        info.m_nPaletteCount = CScanImageInfo::kMaxPalette;
        for (int i = 0; i < CScanImageInfo::kMaxPalette; ++i)
            info.m_palette[size_t(4 * i)] = info.m_palette[size_t(4 * i + 1)] =
                info.m_palette[size_t(4 * i + 2)] = uint8_t(i);
        return;
    case CScanImageInfo::ptPalette: {
        // A table of more colours than an 8-bit image holds keeps its first 256.
        const int nCount = int(std::min<size_t>(frame.m_palette.size(), CScanImageInfo::kMaxPalette));
        info.m_nPaletteCount = nCount;
        for (int i = 0; i < nCount; ++i) {
            const uint32_t c = frame.m_palette[size_t(i)];
            // Frame colours have red in the low byte, entries start with blue: 0x102030 is stored
            // as 0x10, 0x20, 0x30, and the fourth byte stays 0.
            info.m_palette[size_t(4 * i)] = uint8_t(c >> 16);
            info.m_palette[size_t(4 * i + 1)] = uint8_t(c >> 8);
            info.m_palette[size_t(4 * i + 2)] = uint8_t(c);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace

CScanImageInfo DescribeScanFrame(const CScanFrame& frame, int32_t nPreferredBufferSize) {
    CScanImageInfo info;
    info.m_nWidth = frame.m_nPixelsPerLine;
    info.m_nHeight = frame.m_nLines;
    SetPixelKind(frame, info);
    // Widened to 64 bits so that the product cannot overflow. At 24 bits and width 5, (120 + 31) /
    // 32 * 4 gives 16 bytes for 15 bytes of pixels.
    info.m_nRowStride = int32_t((int64_t(info.m_nBitsPerPixel) * info.m_nWidth + 31) / 32 * 4);
    info.m_nPreferredBufferSize = nPreferredBufferSize;
    info.m_nXResolution = frame.m_nXResolution;
    info.m_nYResolution = frame.m_nYResolution;
    info.m_bBlackIsZero = frame.m_bBlackIsZero;
    SetPalette(frame, info);
    return info;
}

// Line art needs no depth check, as SetPixelKind gives that type to depth 1 alone. Grey of 16 bits
// and colour of 48 are refused, and so is a palette image of fewer than 8 bits.
bool IsHeldScanKind(const CScanImageInfo& info) {
    switch (info.m_nPixelType) {
    case CScanImageInfo::ptBlackWhite:
        return true;
    case CScanImageInfo::ptGray:
    case CScanImageInfo::ptPalette:
        return info.m_nBitsPerPixel == 8;
    case CScanImageInfo::ptRgb:
        return info.m_nBitsPerPixel == 24;
    default:
        return false;
    }
}
