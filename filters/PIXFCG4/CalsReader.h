#pragma once
// Reading a CALS type 1 file: its text header, then one T.6 stream in the normal bit order.

#include "filters/bilevel/T6Page.h"
#include "filters/frame/FilterContext.h"

#include <memory>

class CCalsReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;

private:
    std::unique_ptr<CT6PageReader> m_pPage;
};
