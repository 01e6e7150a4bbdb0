#pragma once

#include <cstdint>

// What a drawing surface is and how fine it resolves.
struct CDeviceCaps {
    enum class Technology { screen, printer, image };

    Technology m_technology = Technology::image;
    int32_t m_nDpiX = 96;  // pixels per inch across
    int32_t m_nDpiY = 96;  // pixels per inch down
    int32_t m_nWidth = 0;  // pixels
    int32_t m_nHeight = 0; // pixels
    // Raster capabilities: copying blocks of pixels, stretching them, and stretching bitmaps given
    // as rows.
    bool m_bBlockTransfer = true;
    bool m_bStretch = true;
    bool m_bStretchRows = true;

    bool operator==(const CDeviceCaps&) const = default;
};
