#pragma once

#include <cstdint>

// The sheet of a printer as its device context sees it, in device pixels: the printable area and
// where it lies on the whole sheet.
struct CPrintPageMetrics {
    int32_t nDpiX = 0;
    int32_t nDpiY = 0;
    int32_t nOffsetX = 0; // the unprintable margin at the left
    int32_t nOffsetY = 0; // and at the top
    int32_t nPrintableWidth = 0;
    int32_t nPrintableHeight = 0;
    int32_t nSheetWidth = 0;
    int32_t nSheetHeight = 0;

    bool operator==(const CPrintPageMetrics&) const = default;
};
