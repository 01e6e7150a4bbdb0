#pragma once
// Writing a CAD overlay run-length file: one run list per row from offset 4, the size at the
// completing close.

#include "filters/bilevel/BlackRuns.h"
#include "filters/frame/FilterContext.h"

#include <vector>

class CRlcWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void WriteRow(const uint8_t* pRow) override;
    void Finish() override;

private:
    std::vector<BlackRun> m_runs;
    std::vector<uint8_t> m_bytes;
};
