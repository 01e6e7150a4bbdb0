#pragma once
// Writing a PCX file, or a DCX file of up to 1024 pages: rows as coded plane lines, each page's header
// (and its 256-colour palette) when the page is finished.

#include "filters/frame/FilterContext.h"

#include <vector>

class CPcxWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void WriteRow(const uint8_t* pRow) override;
    void NewPage(FilterFileInfo& next) override;
    void Finish() override;

private:
    bool IsDcx() const { return record.typeCode == FLT_TYPE_DCX; }
    void WriteLine(const uint8_t* pLine, size_t nBytes);
    void FinishPage();

    uint32_t m_nPage = 1;
    uint64_t m_nHeaderAt = 0; // where the page's header goes
    uint64_t m_nPageEnd = 0;  // DCX: the end of the finished page
    std::vector<uint8_t> m_line;
    std::vector<uint8_t> m_coded;
};
