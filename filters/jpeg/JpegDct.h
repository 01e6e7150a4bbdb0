#pragma once
// The 8 x 8 transforms of the codec: the integer LL&M factorisation with 13-bit constants.

#include <cstddef>
#include <cstdint>

// Dequantises the coefficients (natural order), transforms them columns first and stores the samples,
// level-shifted and clamped to 0-255, row after row nStride bytes apart.
void InverseDct(const int16_t* pCoefficients, const uint16_t* pQuantisation, uint8_t* pOut, size_t nStride);

// The one sample value of a block whose AC coefficients are all 0, as InverseDct computes it.
uint8_t InverseDcOnly(int16_t nDc, uint16_t nQuantisation);

// Transforms 64 level-shifted samples (row after row) into coefficients scaled by 8, natural order.
void ForwardDct(const int32_t* pSamples, int32_t* pCoefficients);
