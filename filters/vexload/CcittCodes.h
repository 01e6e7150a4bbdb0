#pragma once
// The run-length code tables of the CCITT fax codings (ITU-T T.4): white and black terminating
// codes 0-63, make-up codes 64-1728, the extended make-up codes 1792-2560 shared by both colours,
// and the end-of-line code, looked up by code length and value.

#include <cstdint>

namespace CcittCodes {

constexpr int kMaxLength = 13;
constexpr int kNoCode = -1;
constexpr int kEndOfLine = -2;

// The run length of a code of nLength bits, kEndOfLine, or kNoCode.
int Lookup(bool bBlack, int nLength, uint32_t nCode);

} // namespace CcittCodes
