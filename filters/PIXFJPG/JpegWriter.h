#pragma once
// Writing a JFIF file: the header's space is reserved at open and filled at the completing close.

#include "filters/frame/FilterContext.h"
#include "filters/jpeg/JpegEncoder.h"

#include <memory>

class CJpegWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void PrepareWrite() override;
    void WriteRow(const uint8_t* pRow) override;
    void Finish() override;

private:
    bool m_bColour = true;
    std::unique_ptr<CJpegEncoder> m_pEncoder;
};
