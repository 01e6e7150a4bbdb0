#pragma once
// The common store of the palette analyser's inverse maps. Each kind says which tables it reads;
// the builder's copies of the others are dropped, so a map holds only what it needs.

#include "raster/ColorLookup.h"

#include <cstdint>
#include <vector>

class CColorMap : public CColorLookup {
public:
    enum Need : unsigned { needPalette = 1, needTable7 = 2, needPlanes = 4, needLevels = 8, needIndex = 16 };
    // A plane table read over channels A and B (kind 1) or over A alone (any other kind).
    struct TableDescriptor {
        int nA = 0;
        int nB = 0;
        int nKind = 0;
    };

    explicit CColorMap(unsigned nNeeds) : m_nNeeds(nNeeds) {}
    unsigned Needs() const { return m_nNeeds; }

    void SetPalette(const uint8_t* pEntries); // 256 entries of 4 bytes
    void SetTable7(const std::vector<int32_t>& table7);
    void SetLevelTable(const int32_t* pLevels);                         // 256
    void SetIndexTable(const int32_t* pIndices);                        // 256
    void SetPlaneTables(const uint8_t* pFirst, const uint8_t* pSecond); // 65,536 each
    void SetChannels(int nSel1, int nSel2) {
        m_nSel1 = nSel1;
        m_nSel2 = nSel2;
    }
    void SetDescriptor(int i, const TableDescriptor& descriptor) { m_descriptors[i] = descriptor; }
    void SetSkipTable7(bool bSkip) { m_bSkipTable7 = bSkip; }

protected:
    // Channels in pixel byte order: 0 blue, 1 green, 2 red.
    static int Value(int nChannel, int r, int g, int b) { return nChannel == 0 ? b : nChannel == 1 ? g : r; }
    int32_t Table7At(int r, int g, int b) const;
    int32_t CubeEntry(int r, int g, int b) const;
    int32_t Plane0Line(int r, int g, int b) const;
    int32_t Plane0Plane(int r, int g, int b) const;
    int32_t PlaneAt(int i, int r, int g, int b) const;
    int32_t Distance(int32_t nIndex, int r, int g, int b) const;
    // nA unless nB is strictly nearer to the colour.
    int32_t Nearer(int32_t nA, int32_t nB, int r, int g, int b) const;

    const unsigned m_nNeeds;
    std::vector<uint8_t> m_palette;
    std::vector<int32_t> m_table7;
    std::vector<int32_t> m_levelTable;
    std::vector<int32_t> m_indexTable;
    std::vector<uint8_t> m_planeTables[2];
    int m_nSel1 = 0;
    int m_nSel2 = 0;
    TableDescriptor m_descriptors[2];
    bool m_bSkipTable7 = false;
};
