#pragma once
// Reading PCX pages, alone or in a DCX file: plane lines through the byte reader, 1-bit rows with black
// as 1, 24-bit rows as blue, green, red.

#include "filters/frame/ByteReader.h"
#include "filters/frame/FilterContext.h"

#include <memory>
#include <vector>

class CPcxReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;
    void NewPage(FilterFileInfo& next) override;

private:
    void ParsePage(FilterFileInfo& info, size_t nPage);

    std::vector<uint32_t> m_pages; // offsets
    uint32_t m_nLineBytes = 0;     // decoded bytes of one plane line
    std::vector<uint8_t> m_planes;
    std::unique_ptr<CByteReader> m_pBytes;
};
