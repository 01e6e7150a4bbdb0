#pragma once
// The rows of a scan into mark's packed bitmap: one-bit rows with white as entry 0 and black as
// entry 1, eight bits with a grey ramp or the source's palette, colour without a table; the rows
// turned bottom-up at the end, and an image of unknown height taken as long as it came.

#include "platform/scanner/ScanRowSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mark {

class CScanDibSink : public CScanRowSink {
public:
    // Only what the image holder keeps: one bit, eight bits and 24-bit colour.
    static bool Takes(const CScanImageInfo& info);

    bool Begin(const CScanImageInfo& info) override;
    bool PutRow(const uint8_t* pRow) override;

    // The packed bitmap of the rows put; empty when none came. The sink is empty afterwards.
    std::vector<uint8_t> TakeBitmap();

private:
    std::vector<uint8_t> m_block;
    std::size_t m_nBitsAt = 0;
    std::size_t m_nStride = 0;
    int32_t m_nRows = 0;
};

} // namespace mark
