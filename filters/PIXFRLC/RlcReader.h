#pragma once
// Reading a CAD overlay run-length file: a 4-byte size, then one run list per row.

#include "filters/PIXFRLC/RlcRows.h"
#include "filters/frame/FilterContext.h"

#include <memory>

class CRlcReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;

private:
    std::unique_ptr<CRlcRowDecoder> m_pRows;
};
