#pragma once
// The description of a pending image and the transfer statuses the scan command acts on.

#include <array>
#include <cstdint>

inline constexpr int kScanBlock = 400;       // a block arrived, more follow
inline constexpr int kScanNotStarted = 401;  // the acquisition could not start
inline constexpr int kScanFailed = 402;      // the transfer failed
inline constexpr int kScanCancelled = 403;   // cancelled, or the source closed
inline constexpr int kScanDone = 404;        // the image is complete
inline constexpr int kScanUnsupported = 405; // an image the program cannot take

struct CScanImageInfo {
    enum PixelType { ptBlackWhite = 0, ptGray = 1, ptRgb = 2, ptPalette = 3, ptOther = 4 };
    static constexpr int kMaxPalette = 256;

    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;    // -1 while the source does not know it
    int32_t m_nRowStride = 0; // ((bits per pixel x width + 31) / 32) x 4
    int32_t m_nPreferredBufferSize = 0;
    int32_t m_nPixelType = ptBlackWhite;
    int32_t m_nReserved = 0;
    int32_t m_nXResolution = 0; // dots per inch
    int32_t m_nYResolution = 0;
    int32_t m_nBitsPerPixel = 0;
    int32_t m_nPaletteCount = 0;
    std::array<uint8_t, 4 * kMaxPalette> m_palette{}; // blue, green, red, 0
    bool m_bBlackIsZero = false;                      // 1-bit rows with 0 for black
};

struct CScanFrame;

// The description of a started frame: its kind and depth as the program names them, the row
// stride padded to 4 bytes, grey and two-colour palettes, and at most 256 colours of a palette.
CScanImageInfo DescribeScanFrame(const CScanFrame& frame, int32_t nPreferredBufferSize);

// Line art, eight-bit grey or palette, and 24-bit colour: the kinds the programs' images hold.
bool IsHeldScanKind(const CScanImageInfo& info);
