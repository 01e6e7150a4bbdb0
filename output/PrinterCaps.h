#pragma once
// The capabilities of the current printer that the print layout works from, in device pixels.

#include <cstdint>

struct PrinterCaps {
    int32_t nLogPixelsX = 0; // pixels per inch
    int32_t nLogPixelsY = 0;
    int32_t nPhysicalOffsetX = 0; // unprintable margin at the left
    int32_t nPhysicalOffsetY = 0; // unprintable margin at the top
    int32_t nHorzRes = 0;         // printable width
    int32_t nVertRes = 0;         // printable height
    int32_t nPhysicalWidth = 0;
    int32_t nPhysicalHeight = 0;

    bool operator==(const PrinterCaps&) const = default;
};
