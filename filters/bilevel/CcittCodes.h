#pragma once
// The run-length codes of ITU-T T.4: terminating codes 0-63 and make-up codes 64-1728 of each colour,
// the extended make-up codes 1792-2560 that both share, and the codes of the two-dimensional modes.

#include <cstdint>
#include <vector>

struct CcittCode {
    uint16_t nCode; // the bits, right-aligned
    uint8_t nLength;
    int16_t nRun; // run length; for mode codes the mode
};

// Every run code of one colour: terminating, make-up and the shared extended make-up codes.
const std::vector<CcittCode>& CcittRunCodes(bool bBlack);

enum CcittMode : int16_t {
    modePass,
    modeHorizontal,
    modeV0,
    modeVR1,
    modeVR2,
    modeVR3,
    modeVL1,
    modeVL2,
    modeVL3
};
const std::vector<CcittCode>& CcittModeCodes();
