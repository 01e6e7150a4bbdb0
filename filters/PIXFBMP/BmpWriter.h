#pragma once
// Writing a Windows bitmap. Rows that arrive bottom row first go straight into the target; rows that
// arrive top row first collect in a scratch file beside it and are copied in reverse at the close.

#include "filters/PIXFBMP/ScratchFile.h"
#include "filters/frame/FilterContext.h"

#include <cstdint>
#include <vector>

class CBmpWriter : public CFilterContext {
public:
    ~CBmpWriter() override;

    void CheckWrite(const FilterFileInfo& info) override;
    void CreateOutput() override;
    void WriteRow(const uint8_t* pRow) override;
    void Finish() override;
    void Discard() override;

private:
    bool IsDirect() const { return (record.flags & FLT_FLAG_BOTTOM_UP) != 0; }
    bool IsRle8() const { return record.typeCode == FLT_TYPE_BMP_RLE8; }
    void CheckCreatable() const;
    void AppendCoded(int nFd);
    void WriteStride(int nFd, const uint8_t* pRow, uint64_t nBytes);
    void CopyScratchRows(int nTargetFd);

    uint64_t m_nStride = 0;
    CScratchFile m_scratch;
    int m_nTargetFd = -1;              // the target, in scratch-file mode once the close creates it
    std::vector<uint64_t> m_lineIndex; // scratch-file mode, 8 bits: where each coded row starts and ends
    std::vector<uint8_t> m_coded;
};
