#pragma once
// The device-independent bitmap header of an image with its colour table, as one little-endian block
// (a 40-byte info header, then 4 bytes per entry: blue, green, red, 0), and the table's brightness
// order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CDibInfo {
public:
    static constexpr size_t kHeaderSize = 40;

    CDibInfo() = default;
    CDibInfo(const CDibInfo&) = delete;
    CDibInfo& operator=(const CDibInfo&) = delete;
    virtual ~CDibInfo() = default;

    // pPalette holds 2^bitCount entries of 4 bytes for 1, 4 and 8 bits; 16, 24 and 32 bits take none.
    int Init(int32_t nWidth, int32_t nHeight, const uint8_t* pPalette, int nBitCount, uint32_t nCompression);
    // A core (12-byte) or info header with its colour table, from a block of nLength bytes; 0 for
    // a header size other than 12, 40, 52, 56, 108, 124 or a table that runs past the block.
    int SetFromHeader(const uint8_t* pHeader, size_t nLength);
    // The whole block into pDst (BlockSize bytes) with the given sizes and compression.
    int CopyHeader(uint8_t* pDst, int32_t nWidth, int32_t nHeight, uint32_t nCompression,
                   uint32_t nImageSize) const;
    std::unique_ptr<CDibInfo> Clone() const;
    std::unique_ptr<CDibInfo> CloneInverted() const;
    // Each entry NOT-ed within 0x00FFFFFF; empty without a table.
    std::vector<uint32_t> InvertedColours() const;
    int SortedIndex(int nRank) const;
    int ReversedRank(int nEntry) const;

    const uint8_t* Header() const { return m_block.empty() ? nullptr : m_block.data(); }
    const uint8_t* ColourTable() const { return m_nColourCount ? m_block.data() + kHeaderSize : nullptr; }
    size_t BlockSize() const { return m_block.size(); }
    int ColourCount() const { return m_nColourCount; }
    size_t TableSize() const { return size_t(m_nColourCount) * 4; }
    uint32_t Colour(int nEntry) const; // 0x00RRGGBB
    int32_t Width() const;
    int32_t Height() const;
    int BitCount() const;
    uint32_t Compression() const;
    uint32_t ColoursUsed() const;
    const std::vector<int>& BrightnessOrder() const { return m_order; }
    const std::vector<int>& BrightnessRank() const { return m_rank; }

private:
    void SetBlock(int32_t nWidth, int32_t nHeight, int nPlanes, int nBitCount, uint32_t nCompression,
                  uint32_t nColoursUsed, int nColourCount);
    void SetColour(int nEntry, uint8_t blue, uint8_t green, uint8_t red);
    void BuildOrder();

    std::vector<uint8_t> m_block;
    int m_nColourCount = 0;
    std::vector<int> m_order; // entry numbers, darkest first
    std::vector<int> m_rank;  // for each entry its place in m_order
};
