#pragma once
// Median cut over 7-bit colour cells: boxes split at the median of their widest channel, one
// marginal histogram per box and channel, then a 128 x 128 x 128 inverse table filled by a descent
// of the split tree and a search of each leaf's nearest entries.

#include "raster/Quantizer.h"

#include <array>

class CColorQuantizer : public CQuantizer {
public:
    // Refuses colour counts outside 3..256.
    int Init(int32_t nRows, int32_t nWidth, int32_t nStride, int nColours) override;
    int AddRows(const uint8_t* pFirst, int32_t nCount) override;
    int Build(int nRun) override;
    int GetPaletteRGB(uint8_t* pDst) override;
    int GetPaletteQuad(uint8_t* pDst) override;
    std::unique_ptr<std::vector<int32_t>> GetTable(int32_t& nCount) override;
    std::unique_ptr<CColorLookup> CreateColorMap() override;
    void Quantize() override;
    int Allocate() override;
    void Release(bool bAll) override;

    // Grey snapping of one entry (blue, green, red) computed from its box.
    static void SnapToGrey(uint8_t* pEntry);

protected:
    static constexpr int kBins = 128;
    static constexpr int kPoolSize = 1024;
    static constexpr int kMaxNodes = 512;

    struct CNode {
        uint64_t nCount = 0;
        int nSplit = 0;      // the split bin; its 8-bit value once quantized
        int nFirstChild = 0; // 0 for a leaf; the second child follows it
        int nRange = 0;      // of the widest channel; 0 once split
        int nChannel = 0;    // the widest channel, the split channel once split
        int nEntry = 0;
        std::array<int, 3> hist{};
        std::array<int, 3> lo{};
        std::array<int, 3> hi{};
    };

    uint32_t* Marginal(int nNumber) { return &m_pool[size_t(nNumber) * kBins]; }
    static int WidestChannel(const std::array<int, 3>& ranges);
    void SetWidest(CNode& node) const;
    void CountChildMarginals(CNode& child, int nSplitChannel);
    void SplitNode(int nNode);
    int MakeEntries();
    void BuildCandidateLists(int nEntries);
    int32_t MapCell(int b, int g, int r) const;

    int m_nColours = 0;
    std::vector<uint32_t> m_histogram; // cell counts, then the 7-bit table
    std::vector<uint32_t> m_pool;      // kPoolSize marginals of kBins counts
    int m_nNextHistogram = 0;
    int m_nNodes = 0;
    std::vector<CNode> m_nodes;
    std::vector<uint8_t> m_palette; // 256 entries of blue, green, red, reserved
    std::vector<std::array<uint8_t, 16>> m_candidates;
    int m_nCandidates = 0;
};
