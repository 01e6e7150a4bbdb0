#pragma once
// Reading a Sun raster file, stored or byte-encoded, rows always blue, green, red and black as 1.

#include "filters/PIXFSUN/SunRunCoder.h"
#include "filters/frame/ByteReader.h"
#include "filters/frame/FilterContext.h"

#include <memory>
#include <vector>

class CSunReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;

private:
    uint64_t m_nStride = 0;
    bool m_bEncoded = false;
    bool m_bRgb = false;    // type 3: red, green, blue in the file
    bool m_bInvert = false; // 1 bit with a map whose first colour is not white
    std::vector<uint8_t> m_stride;
    std::unique_ptr<CByteReader> m_pCoded;
    CSunRunDecoder m_decoder;
};
