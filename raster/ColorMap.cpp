/*
 * Stores the tables that a kind of map asked for at construction and offers the lookups that the
 * kinds combine in MapRGB. The setters must supply every table a lookup reads before it is called,
 * since the lookups do not check for an empty one.
 */
#include "raster/ColorMap.h"

#include "raster/ColorCell.h"
#include "raster/ZeroedTable.h"

#include <algorithm>

namespace {

// An unwanted table is skipped without touching pFrom; otherwise pFrom must hold nCount elements,
// and an earlier copy is replaced.
template <typename T> void CopyIfNeeded(bool bNeeded, std::vector<T>& table, const T* pFrom, size_t nCount) {
    if (!bNeeded)
        return;
    table = ZeroedTable<T>(nCount);
    std::copy(pFrom, pFrom + nCount, table.begin());
}

} // namespace

void CColorMap::SetPalette(const uint8_t* pEntries) {
    CopyIfNeeded(m_nNeeds & needPalette, m_palette, pEntries, 1024);
}

void CColorMap::SetTable7(const std::vector<int32_t>& table7) {
    CopyIfNeeded(m_nNeeds & needTable7, m_table7, table7.data(), size_t(kCellCount));
}

void CColorMap::SetLevelTable(const int32_t* pLevels) {
    CopyIfNeeded(m_nNeeds & needLevels, m_levelTable, pLevels, 256);
}

void CColorMap::SetIndexTable(const int32_t* pIndices) {
    CopyIfNeeded(m_nNeeds & needIndex, m_indexTable, pIndices, 256);
}

void CColorMap::SetPlaneTables(const uint8_t* pFirst, const uint8_t* pSecond) {
    CopyIfNeeded(m_nNeeds & needPlanes, m_planeTables[0], pFirst, 65536);
    CopyIfNeeded(m_nNeeds & needPlanes, m_planeTables[1], pSecond, 65536);
}

int32_t CColorMap::Table7At(int r, int g, int b) const {
    return m_table7[size_t(CellOf(r, g, b))];
}

int32_t CColorMap::CubeEntry(int r, int g, int b) const {
    // With levels from 0 to 5 the cube number runs from 0 to 215. Levels 2, 3, 5 for red, green,
    // blue give 2 + 18 + 180 = 200.
    const size_t nCube =
        size_t(m_levelTable[size_t(r)] + 6 * m_levelTable[size_t(g)] + 36 * m_levelTable[size_t(b)]);
    return m_indexTable[nCube];
}

int32_t CColorMap::Plane0Line(int r, int g, int b) const {
    // One channel alone reaches only the first 256 entries of the plane table.
    return m_planeTables[0][size_t(Value(m_nSel1, r, g, b))];
}

int32_t CColorMap::Plane0Plane(int r, int g, int b) const {
    // The first channel picks a run of 256 entries, the second a place in it: 200 and 10 give
    // 51210.
    return m_planeTables[0][size_t(Value(m_nSel1, r, g, b) * 256 + Value(m_nSel2, r, g, b))];
}

int32_t CColorMap::PlaneAt(int i, int r, int g, int b) const {
    const TableDescriptor& d = m_descriptors[i];
    const int nA = Value(d.nA, r, g, b);
    // Kind 1 uses the same layout as Plane0Plane, with the channels taken from the descriptor.
    return m_planeTables[i][size_t(d.nKind == 1 ? nA * 256 + Value(d.nB, r, g, b) : nA)];
}

int32_t CColorMap::Distance(int32_t nIndex, int r, int g, int b) const {
    return EntryDistance(&m_palette[size_t(nIndex) * 4], r, g, b);
}

int32_t CColorMap::Nearer(int32_t nA, int32_t nB, int r, int g, int b) const {
    return Distance(nB, r, g, b) < Distance(nA, r, g, b) ? nB : nA;
}
