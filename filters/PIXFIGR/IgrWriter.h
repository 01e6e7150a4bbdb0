#pragma once
// Writing a bilevel Intergraph raster file in any of its four row codings, the header at the
// completing close.

#include "filters/PIXFIGR/IgrRunCoder.h"
#include "filters/bilevel/T6Page.h"
#include "filters/frame/FilterContext.h"

#include <memory>
#include <vector>

class CIgrWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void PrepareWrite() override;
    void WriteRow(const uint8_t* pRow) override;
    void Finish() override;

private:
    void Write(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> m_words;
    std::unique_ptr<CT6PageWriter> m_pGroup4;
    std::unique_ptr<CIgrRunEncoder> m_pRuns;
};
