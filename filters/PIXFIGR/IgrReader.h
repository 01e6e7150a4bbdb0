#pragma once
// Reading a bilevel Intergraph raster file in any of its four row codings.

#include "filters/PIXFIGR/IgrRunCoder.h"
#include "filters/bilevel/T6Page.h"
#include "filters/frame/FilterContext.h"

#include <memory>
#include <vector>

class CIgrReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;

private:
    std::vector<uint8_t> m_words; // a row of coding 28 as stored
    std::unique_ptr<CT6PageReader> m_pGroup4;
    std::unique_ptr<CIgrRunDecoder> m_pRuns;
};
