#pragma once
// Reading a Windows bitmap: rows reach the caller top row first, or bottom row first when the record
// asks for it, whatever the file's own order; stored rows are read in place, RLE8 rows either as they
// stream or, against the file's order, through an index of where each coded row starts.

#include "filters/frame/ByteReader.h"
#include "filters/frame/FilterContext.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBmpReader : public CFilterContext {
public:
    void ParseHeader(FilterFileInfo& info) override;
    void PrepareRead() override;
    void ReadRow(uint8_t* pRow) override;

private:
    void ReadStoredRow(uint8_t* pRow, uint32_t nFileRow) const;
    void ReadIndexedRow(uint8_t* pRow, uint32_t nFileRow);
    void BuildLineIndex();

    uint32_t m_nDataOffset = 0;
    uint32_t m_nImageSize = 0;
    uint64_t m_nStride = 0;
    bool m_bTopDown = false;
    bool m_bRle8 = false;
    bool m_bInvert = false;     // 1 bit: the table's first colour is not white
    bool m_bSequential = false; // the rows are delivered in file order
    std::unique_ptr<CByteReader> m_pStream;
    std::vector<uint64_t> m_lineIndex; // start of each coded row in file order, then the last one's end
    std::vector<uint8_t> m_coded;
};
