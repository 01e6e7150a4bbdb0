#pragma once
// Writing a Sun raster file, stored (type 1) or byte-encoded (type 2), with the header and colour map
// at the completing close.

#include "filters/PIXFSUN/SunRunCoder.h"
#include "filters/frame/FilterContext.h"

#include <vector>

class CSunWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void WriteRow(const uint8_t* pRow) override;
    void Finish() override;

private:
    bool IsEncoded() const { return record.typeCode == FLT_TYPE_SUN_RLE; }
    void Write(const std::vector<uint8_t>& bytes);

    uint64_t m_nStride = 0;
    CSunRunEncoder m_encoder;
    std::vector<uint8_t> m_bytes;
};
