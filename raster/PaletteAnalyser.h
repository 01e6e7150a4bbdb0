#pragma once
// Studies a given palette once and builds the fastest inverse map that fits its structure: the
// standard cube, a grey ramp, a plane or a line of colours sharing channel values, two such
// structures, or a general search tree; colours off the structure go through a 7-bit table and the
// map takes the nearer answer.

#include "raster/ColorMap.h"
#include "raster/ColorQuantizer.h"

#include <array>
#include <cstdlib>

class CPaletteAnalyser : public CColorQuantizer {
public:
    // 0 unless 3 <= count <= 256. The palette is count entries of blue, green, red, reserved.
    int SetPalette(int32_t nRows, int32_t nWidth, int32_t nStride, int nCount, const uint8_t* pPalette);
    // Only counts the rows: the palette is given.
    int AddRows(const uint8_t* pFirst, int32_t nCount) override;
    void Quantize() override;
    int Allocate() override;
    void Release(bool bAll) override;
    std::unique_ptr<std::vector<int32_t>> GetTable(int32_t& nCount) override;
    std::unique_ptr<CColorLookup> CreateColorMap() override;
    // 1 general, 2 cube, 4 grey, 6 line, 8 plane, 10 two structures; one more with outliers.
    int Method() const { return m_nMethod; }

    // Hue of (u, v) in 256ths of a turn from +v towards +u.
    static int Hue(int u, int v);

private:
    struct CColour {
        int r = 0, g = 0, b = 0;
        int nEntry = 0; // palette number of the first entry of this colour
        int Value(int nChannel) const { return nChannel == 0 ? b : nChannel == 1 ? g : r; }
    };

    std::unique_ptr<CColorMap> NewMap() const;
    void FillMap(CColorMap& map, const std::vector<int32_t>& table7) const;
    bool FindCube();
    void FindPeakStructures();
    void FillPlane(int nTable, int nChannel, int nFlag, bool bFlaggedPlanar);
    void FillLine(int nTable, int nChannel1, int nChannel2, int nFlag, bool bFlaggedLinear);
    void CollectOutliers();
    void FillOutliersNearest();
    void FillLuminanceHue();
    void FillGeneralStructure();
    bool NearPeak(const CColour& c, int nChannel) const {
        return std::abs(c.Value(nChannel) - m_peaks[size_t(nChannel)]) <= 2;
    }
    // The distinct colour nearest to (r, g, b) among those accepted, the first of equals.
    template <typename Distance> int NearestColour(Distance distance) const;

    std::vector<CColour> m_unique;
    std::array<std::array<uint32_t, 256>, 3> m_marginals{}; // blue, green, red
    std::array<int, 3> m_peaks{};
    std::array<int32_t, 256> m_indexTable{};
    std::array<int32_t, 256> m_levelTable{};
    std::array<uint8_t, 256> m_flags{};
    std::vector<int> m_outliers; // palette numbers
    std::vector<uint8_t> m_planeTables[2];
    int m_nSel1 = 0;
    int m_nSel2 = 0;
    CColorMap::TableDescriptor m_descriptors[2];
    int m_nMethod = 1;
    int m_nGreys = 0;
    int m_nCount = 0;
    std::vector<int32_t> m_outlierTable;
    std::vector<int32_t> m_evaluatedTable;
};
