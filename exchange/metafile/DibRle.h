#pragma once
// Run-length compressed rows of a device-independent bitmap (8 or 4 bits a pixel), widened to one
// byte a pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the runs into nHeight rows of nStride bytes, bottom row first as the runs give them; the
// pixels no run reaches stay 0. A run past the end of its row or past the last row is cut, and
// bytes that end before the end-of-bitmap escape leave the rest unset. False for a bit count other
// than 4 or 8 or a stride shorter than the width.
bool DecodeDibRle(const uint8_t* pRuns, size_t nRuns, int nBitCount, int32_t nWidth, int32_t nHeight,
                  int32_t nStride, std::vector<uint8_t>& rows);
