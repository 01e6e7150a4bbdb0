#pragma once
// What the walks of a metafile match pens by, and the pen of a CREATEPEN record.

#include <cstdint>

// A negative style, width or colour (high bit set) matches any; tolerances count by their amounts.
struct CMetaPenCriteria {
    int32_t nStyle = -1;
    double dWidth = -1.0;          // millimetres
    double dWidthTolerance = 0.0;  // millimetres
    uint32_t crColor = 0xFFFFFFFF; // 0x00BBGGRR
    int32_t nColorTolerance = 0;   // per channel
};

struct CMetaPen {
    int32_t nStyle = 0;
    int32_t nWidth = 0; // logical units
    uint32_t crColor = 0;
};

// A window or viewport extent of the walk.
struct CMetaExtent {
    int32_t cx = 1;
    int32_t cy = 1;
};
