#pragma once
// Writing a CALS type 1 file: the T.6 stream from offset 2048, the text header at the completing close.

#include "filters/bilevel/T6Page.h"
#include "filters/frame/FilterContext.h"

#include <memory>

class CCalsWriter : public CFilterContext {
public:
    void CheckWrite(const FilterFileInfo& info) override;
    void PrepareWrite() override;
    void WriteRow(const uint8_t* pRow) override;
    void Finish() override;

private:
    std::unique_ptr<CT6PageWriter> m_pPage;
};
