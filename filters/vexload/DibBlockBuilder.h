#pragma once
// The result block under construction: calloc'd in the library's layout, freed unless handed out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct DibBlock;

class CDibBlockBuilder {
public:
    CDibBlockBuilder() = default;
    CDibBlockBuilder(const CDibBlockBuilder&) = delete;
    CDibBlockBuilder& operator=(const CDibBlockBuilder&) = delete;
    ~CDibBlockBuilder() { std::free(m_pData); }

    // False when the rows do not fit in 32 bits or memory runs out.
    bool Allocate(int32_t nWidth, int32_t nHeight, int nBitCount, int nEntries);
    void SetResolution(int32_t nXPelsPerMeter, int32_t nYPelsPerMeter);
    void SetColor(int nIndex, uint8_t r, uint8_t g, uint8_t b);
    void SetGreyRamp();
    // Row y counted from the top of the picture.
    uint8_t* RowFromTop(int32_t y) { return Bits() + static_cast<size_t>(m_nHeight - 1 - y) * m_nStride; }
    int32_t Stride() const { return m_nStride; }
    void HandOut(DibBlock& out);

private:
    uint8_t* Bits() { return m_pData + 40 + 4 * static_cast<size_t>(m_nEntries); }

    uint8_t* m_pData = nullptr;
    size_t m_nSize = 0;
    int32_t m_nHeight = 0;
    int32_t m_nStride = 0;
    int m_nEntries = 0;
};
