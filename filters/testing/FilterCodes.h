#pragma once
// The result code of a plug-in step called directly: FLT_OK, or the code it raised.

#include "filters/frame/FilterError.h"

template <class Step> int32_t CodeOf(Step&& step) {
    try {
        step();
        return FLT_OK;
    } catch (const CFilterError& error) {
        return error.GetCode();
    }
}

// What a writing context's check makes of a record of this type and size.
template <class Writer> int32_t CheckWriteCode(int16_t nTypeCode, uint32_t nWidth, uint32_t nHeight) {
    FilterFileInfo info{};
    info.typeCode = nTypeCode;
    info.width = nWidth;
    info.height = nHeight;
    info.bitsPerPixel = 1;
    return CodeOf([&] { Writer().CheckWrite(info); });
}
