#pragma once
// PackBits rows (TIFF 6.0): a control byte n of 0-127 copies the next n + 1 bytes, -127 to -1 repeats
// the next byte 1 - n times, -128 is nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

// Fills nRowBytes of pRow from the source (anything with bool Take(uint8_t&)); 101 when the input ends
// first, 106 for a run that reaches past the row, which is never written beyond.
template <class Source> int32_t DecodePackBitsRow(Source& source, uint8_t* pRow, size_t nRowBytes) {
    size_t nFilled = 0;
    while (nFilled < nRowBytes) {
        uint8_t control = 0;
        if (!source.Take(control)) {
            return 101;
        }
        const auto n = static_cast<int8_t>(control);
        if (n == -128) {
            continue;
        }
        const size_t nCount = n >= 0 ? size_t(n) + 1 : size_t(1 - n);
        if (nCount > nRowBytes - nFilled) {
            return 106;
        }
        uint8_t value = 0;
        for (size_t i = 0; i < nCount; ++i) {
            if ((n >= 0 || i == 0) && !source.Take(value)) {
                return 101;
            }
            pRow[nFilled++] = value;
        }
    }
    return 0;
}

// Codes one row: replicate runs from three equal bytes (two when no literal bytes wait), never from the
// row's last two bytes; literal runs of at most 128. The coded bytes replace those in coded.
void EncodePackBitsRow(const uint8_t* pRow, size_t nRowBytes, std::vector<uint8_t>& coded);
