#pragma once
// 1-bit rows as they cross the interface: a set bit is black, and the bits past the last pixel are 0.

#include <cstdint>

inline void FinishOneBitRow(uint8_t* pRow, uint64_t nRowBytes, uint32_t nWidth, bool bInvert) {
    if (bInvert) {
        for (uint64_t i = 0; i < nRowBytes; ++i) {
            pRow[i] = static_cast<uint8_t>(~pRow[i]);
        }
    }
    if (const unsigned nUsedBits = nWidth % 8) {
        pRow[nRowBytes - 1] &= static_cast<uint8_t>(0xFF << (8 - nUsedBits));
    }
}
