/*
 * Classifies a given palette by the shape of its colours and works out a palette entry for the
 * 7-bit colour cells. SetPalette comes first: it copies the entries, gathers the distinct colours
 * and counts their channel values. Quantize then settles a method number, fills the tables that
 * method needs and evaluates the resulting map cell by cell; GetTable and CreateColorMap hand out
 * that result, so they belong after it. The steps communicate through m_nMethod, the per-entry
 * m_flags that mark members of a structure, and m_indexTable, which holds greys by level or cube
 * entries by position.
 */
#include "raster/PaletteAnalyser.h"

#include "raster/ColorCell.h"
#include "raster/ColorMapKinds.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCubeLevels[6] = {0, 51, 102, 153, 204, 255};

// The weights add up to 256, so a grey keeps its level: 200 gives (51200 + 128) >> 8 = 200.
int Luminance(int r, int g, int b) {
    return (77 * r + 151 * g + 28 * b + 128) >> 8;
}

// The channel value that stands for cell value i.
int Probe(int i) {
    // The extra step after 32 lets the last cell reach full scale: 32 gives 64, 33 gives 67 and
    // 127 gives 255.
    return i <= 32 ? 2 * i : 2 * i + 1;
}

bool OnCube(int v) {
    return v % 51 == 0;
}

int FullDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// Cells walked with their probes: fn(cell, r, g, b).
template <typename Fn> void ForEachCell(int (*probe)(int), Fn fn) {
    // Blue takes the top seven bits of the cell number and red the lowest, one layout for the
    // tables filled here: blue 1, green 2, red 3 is 16384 + 256 + 3 = 16643.
    for (int b = 0; b < 128; ++b)
        for (int g = 0; g < 128; ++g)
            for (int r = 0; r < 128; ++r)
                fn(size_t(b) * 16384 + size_t(g) * 128 + size_t(r), probe(r), probe(g), probe(b));
}

} // namespace

int CPaletteAnalyser::Hue(int u, int v) {
    if (u == 0)
        return v >= 0 ? 0 : 128;
    if (v == 0)
        return u > 0 ? 64 : 192;
    static const std::array<int, 128> atanTable = [] {
        std::array<int, 128> table{};
        for (int i = 0; i < 128; ++i)
            table[size_t(i)] = int(std::trunc(std::atan(i / 128.0) * 128.0 / M_PI + 0.5));
        return table;
    }();
    const int au = std::abs(u);
    const int av = std::abs(v);
    int theta = 32;
    if (au != av) {
        const int s = std::min(au, av);
        const int l = std::max(au, av);
        // The smaller part over the larger is looked up in rounded 128ths: 50 over 100 gives (128
        // + 1) / 2 = 64. A ratio close to 1 can round to 128, hence the limit of 127.
        theta = atanTable[size_t(std::min(((s * 256) / l + 1) / 2, 127))];
        if (au > av)
            theta = 64 - theta;
    }
    // theta is measured from the v axis and the signs mirror it: u = 10, v = -10 gives 128 - 32 =
    // 96.
    if (v < 0)
        return u >= 0 ? 128 - theta : 128 + theta;
    return u > 0 ? theta : (256 - theta) % 256;
}

int CPaletteAnalyser::Allocate() {
    Release(true);
    m_palette = ZeroedTable<uint8_t>(1024);
    m_outlierTable = ZeroedTable<int32_t>(size_t(kCellCount));
    m_evaluatedTable = ZeroedTable<int32_t>(size_t(kCellCount));
    m_planeTables[0] = ZeroedTable<uint8_t>(65536);
    m_planeTables[1] = ZeroedTable<uint8_t>(65536);
    return 1;
}

// Release(false) gives up only the outlier table of this class, a working table of Quantize, and
// keeps the tables that CreateColorMap passes on.
void CPaletteAnalyser::Release(bool bAll) {
    CColorQuantizer::Release(bAll);
    m_outlierTable = {};
    if (bAll) {
        m_evaluatedTable = {};
        m_planeTables[0] = {};
        m_planeTables[1] = {};
    }
}

int CPaletteAnalyser::SetPalette(int32_t, int32_t nWidth, int32_t nStride, int nCount,
                                 const uint8_t* pPalette) {
    if (nCount < 3 || nCount > 256 || !pPalette)
        return 0;
    m_nWidth = nWidth;
    m_nStride = nStride;
    m_nCount = nCount;
    m_nTarget = 0;
    m_bBuilt = false;
    // Allocate replaces m_palette, so it has to run before the loop below copies the entries.
    Allocate();
    m_indexTable.fill(-1);
    m_flags.fill(0);
    m_unique.clear();
    m_marginals = {};
    m_nGreys = 0;
    for (int i = 0; i < nCount; ++i) {
        const uint8_t* e = pPalette + size_t(i) * 4;
        std::copy_n(e, 3, &m_palette[size_t(i) * 4]);
        const CColour colour{e[2], e[1], e[0], i};
        // A repeated colour has its bytes copied but stays out of the distinct list, the marginals
        // and the grey count, so its first entry stands for it and repeats cannot shift the peaks.
        if (std::any_of(m_unique.begin(), m_unique.end(), [&](const CColour& c) {
                return c.r == colour.r && c.g == colour.g && c.b == colour.b;
            }))
            continue;
        m_unique.push_back(colour);
        for (int c = 0; c < 3; ++c)
            ++m_marginals[size_t(c)][size_t(colour.Value(c))];
        if (colour.r == colour.g && colour.g == colour.b) {
            m_indexTable[size_t(colour.r)] = i;
            m_flags[size_t(i)] = 1;
            ++m_nGreys;
        }
    }
    for (int c = 0; c < 3; ++c) {
        // max_element returns the first maximum, so the lowest of equally frequent values becomes
        // the peak.
        const auto& h = m_marginals[size_t(c)];
        m_peaks[size_t(c)] = int(std::max_element(h.begin(), h.end()) - h.begin());
    }
    // Each level takes the nearest grey, the upper one when exactly between two.
    std::array<int32_t, 256> greys{};
    for (int level = 0; level < 256; ++level) {
        int nBest = -1;
        // With greys at 0 and 100, level 50 reaches both at d = 50 and takes 100, as the upper
        // side is tried first. Results go to a separate array, since a level filled in place would
        // pass for a real grey. Without greys every level gets entry 0.
        for (int d = 0; d < 256 && nBest < 0; ++d) {
            if (level + d < 256 && m_indexTable[size_t(level + d)] >= 0)
                nBest = m_indexTable[size_t(level + d)];
            else if (level - d >= 0 && m_indexTable[size_t(level - d)] >= 0)
                nBest = m_indexTable[size_t(level - d)];
        }
        greys[size_t(level)] = std::max(nBest, 0);
    }
    m_indexTable = greys;
    for (int i = nCount; i < 256; ++i)
        std::fill_n(&m_palette[size_t(i) * 4], 3, uint8_t(255));
    // Number of the nearest cube level, 0 to 5: 25 gives 50 / 51 = 0 and 26 gives 51 / 51 = 1.
    for (int v = 0; v < 256; ++v)
        m_levelTable[size_t(v)] = (v + 25) / 51;
    return 1;
}

int CPaletteAnalyser::AddRows(const uint8_t*, int32_t nCount) {
    m_nRowsAdded += nCount;
    return 1;
}

// A distance of the largest int refuses a colour, because the comparison is strict. If all are
// refused, the answer is entry 0.
template <typename Distance> int CPaletteAnalyser::NearestColour(Distance distance) const {
    int nBest = -1;
    int nBestDistance = std::numeric_limits<int>::max();
    for (const CColour& c : m_unique) {
        const int d = distance(c);
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = c.nEntry;
        }
    }
    return std::max(nBest, 0);
}

bool CPaletteAnalyser::FindCube() {
    if (m_unique.size() < 216)
        return false;
    const auto onCube = [](const CColour& c) { return OnCube(c.r) && OnCube(c.g) && OnCube(c.b); };
    // The list holds distinct colours and the cube has 6 * 6 * 6 = 216, so this count proves that
    // none is missing.
    if (std::count_if(m_unique.begin(), m_unique.end(), onCube) != 216)
        return false;
    // Overwrites the grey flags from SetPalette, so that a zero flag now means off the cube for
    // CollectOutliers. Cube entries also replace the first 216 slots of the grey table, red
    // counting fastest: (255, 51, 0) goes to slot 5 + 6 = 11.
    for (const CColour& c : m_unique) {
        m_flags[size_t(c.nEntry)] = onCube(c) ? 1 : 0;
        if (onCube(c))
            m_indexTable[size_t(c.r / 51 + 6 * (c.g / 51) + 36 * (c.b / 51))] = c.nEntry;
    }
    return true;
}

void CPaletteAnalyser::FillPlane(int nTable, int nChannel, int nFlag, bool bFlaggedPlanar) {
    int others[2];
    // others comes out in ascending order, and the callers pick their channel selectors to match:
    // with green fixed it is blue, then red, so the slot is blue * 256 + red.
    for (int c = 0, k = 0; c < 3; ++c)
        if (c != nChannel)
            others[k++] = c;
    for (const CColour& c : m_unique)
        if (NearPeak(c, nChannel))
            m_flags[size_t(c.nEntry)] = uint8_t(nFlag);
    uint8_t* pTable = m_planeTables[nTable].data();
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            int point[3];
            point[nChannel] = m_peaks[size_t(nChannel)];
            point[others[0]] = a;
            point[others[1]] = b;
            pTable[a * 256 + b] = uint8_t(NearestColour([&](const CColour& c) {
                const bool bFlagged = m_flags[size_t(c.nEntry)] == nFlag;
                const int da = c.Value(others[0]) - a;
                const int db = c.Value(others[1]) - b;
                // With bFlaggedPlanar, flagged colours compete by the two plane channels alone and
                // the others by full distance from the point on the plane. Without it only flagged
                // colours can win, as the others are refused.
                if (bFlaggedPlanar)
                    return bFlagged ? da * da + db * db
                                    : FullDistance(c.r, c.g, c.b, point[2], point[1], point[0]);
                return bFlagged ? FullDistance(c.r, c.g, c.b, point[2], point[1], point[0])
                                : std::numeric_limits<int>::max();
            }));
        }
}

// Two channels sit at their peaks while the third runs along the first 256 bytes of the table.
// With bFlaggedLinear, flagged colours are measured along the line only; without it every distinct
// colour competes by full distance.
void CPaletteAnalyser::FillLine(int nTable, int nChannel1, int nChannel2, int nFlag, bool bFlaggedLinear) {
    const int nThird = 3 - nChannel1 - nChannel2;
    for (const CColour& c : m_unique)
        if (NearPeak(c, nChannel1) && NearPeak(c, nChannel2))
            m_flags[size_t(c.nEntry)] = uint8_t(nFlag);
    for (int v = 0; v < 256; ++v) {
        int point[3];
        point[nChannel1] = m_peaks[size_t(nChannel1)];
        point[nChannel2] = m_peaks[size_t(nChannel2)];
        point[nThird] = v;
        m_planeTables[nTable][size_t(v)] = uint8_t(NearestColour([&](const CColour& c) {
            const int dv = c.Value(nThird) - v;
            return bFlaggedLinear && m_flags[size_t(c.nEntry)] == nFlag
                       ? dv * dv
                       : FullDistance(c.r, c.g, c.b, point[2], point[1], point[0]);
        }));
    }
}

void CPaletteAnalyser::FindPeakStructures() {
    const int n = int(m_unique.size());
    std::array<int, 8> counts{};
    for (const CColour& c : m_unique) {
        const int nMask = (NearPeak(c, 0) ? 4 : 0) | (NearPeak(c, 1) ? 2 : 0) | (NearPeak(c, 2) ? 1 : 0);
        counts[size_t(nMask)] = std::min(counts[size_t(nMask)] + 1, 255);
    }
    std::vector<int> dominant;
    // Masks 0 and 7, near no peak or near all three, describe no plane or line. A colour falls
    // under one mask only, so at most two masks can hold more than a third of the colours.
    for (int m = 1; m <= 6; ++m)
        if (3 * counts[size_t(m)] > n)
            dominant.push_back(m);
    std::stable_sort(dominant.begin(), dominant.end(),
                     [&](int a, int b) { return counts[size_t(a)] > counts[size_t(b)]; });
    // Mask bits: 4 blue, 2 green, 1 red; channels 0 blue, 1 green, 2 red.
    const auto channelsOf = [](int nMask) {
        std::vector<int> channels;
        for (int c = 0; c < 3; ++c)
            if (nMask & (4 >> c))
                channels.push_back(c);
        return channels;
    };
    // A lone group needs more than half of the colours. Of 100 colours, a single group of 40
    // leaves m_nMethod as it was, while groups of 40 and 35 give method 10.
    if (dominant.size() == 1 && 2 * counts[size_t(dominant[0])] > n) {
        const std::vector<int> channels = channelsOf(dominant[0]);
        m_flags.fill(0);
        if (channels.size() == 1) {
            m_nMethod = 8;
            m_nSel1 = channels[0] == 0 ? 1 : 0;
            m_nSel2 = channels[0] == 2 ? 1 : 2;
            FillPlane(0, channels[0], 1, true);
        } else {
            m_nMethod = 6;
            m_nSel1 = 3 - channels[0] - channels[1];
            FillLine(0, channels[0], channels[1], 1, true);
        }
    } else if (dominant.size() == 2) {
        m_nMethod = 10;
        m_flags.fill(0);
        // Each table is filled before the next round sets its flags: a colour near both structures
        // ends up flagged 2, but a plane in table 0 must still see it as 1.
        for (int k = 0; k < 2; ++k) {
            const std::vector<int> channels = channelsOf(dominant[size_t(k)]);
            CColorMap::TableDescriptor& d = m_descriptors[k];
            if (channels.size() == 1) {
                d = {channels[0] == 0 ? 1 : 0, channels[0] == 2 ? 1 : 2, 1};
                FillPlane(k, channels[0], k + 1, false);
            } else {
                d = {3 - channels[0] - channels[1], 0, 2};
                FillLine(k, channels[0], channels[1], k + 1, false);
            }
        }
    }
}

void CPaletteAnalyser::CollectOutliers() {
    m_outliers.clear();
    for (const CColour& c : m_unique) {
        const bool bOff = m_nMethod == 4 ? !(c.r == c.g && c.g == c.b) : m_flags[size_t(c.nEntry)] == 0;
        // The list stops at 16, a length that Quantize takes as too long for a full comparison in
        // each cell.
        if (bOff && m_outliers.size() < 16)
            m_outliers.push_back(c.nEntry);
    }
    if (!m_outliers.empty())
        ++m_nMethod;
}

void CPaletteAnalyser::FillOutliersNearest() {
    ForEachCell(Probe, [&](size_t nCell, int r, int g, int b) {
        // The list cannot be empty here: Quantize calls this for odd methods above 1, which
        // CollectOutliers sets only after finding an outlier.
        int nBest = m_outliers[0];
        int nBestDistance = EntryDistance(&m_palette[size_t(nBest) * 4], r, g, b);
        for (size_t k = 1; k < m_outliers.size(); ++k) {
            const int d = EntryDistance(&m_palette[size_t(m_outliers[k]) * 4], r, g, b);
            if (d < nBestDistance) {
                nBestDistance = d;
                nBest = m_outliers[k];
            }
        }
        m_outlierTable[nCell] = nBest;
    });
}

// Serves palettes of fewer than 16 distinct colours that are not all grey. Chroma is no part of
// the distance, so a cell can go to an entry of similar hue but different strength.
void CPaletteAnalyser::FillLuminanceHue() {
    struct CPolar {
        int y, hue, chroma;
    };
    std::vector<CPolar> polar;
    for (const CColour& c : m_unique) {
        const int y = Luminance(c.r, c.g, c.b);
        const int u = c.r - y;
        const int v = c.b - y;
        polar.push_back({y, Hue(u, v), int(std::trunc(std::sqrt(double(u * u + v * v)) + 0.5))});
    }
    ForEachCell([](int i) { return 2 * i; },
                [&](size_t nCell, int r, int g, int b) {
                    const int y = Luminance(r, g, b);
                    const int u = r - y;
                    const int v = b - y;
                    // Cells close to neutral are first matched by luminance alone, as small u and
                    // v give an unsteady hue. The radius is 32 from luminance 128 upwards and 28
                    // below.
                    const int nRadius2 = y >= 128 ? 1024 : 784;
                    const int nChromaLimit = int(std::trunc(std::sqrt(nRadius2 + 0.5)));
                    int nAnswer = -1;
                    if (u * u + v * v < nRadius2) {
                        int nGreyish = 0;
                        int nBestDistance = std::numeric_limits<int>::max();
                        for (size_t k = 0; k < m_unique.size(); ++k)
                            if (polar[k].chroma < nChromaLimit) {
                                ++nGreyish;
                                const int d = (polar[k].y - y) * (polar[k].y - y);
                                if (d < nBestDistance) {
                                    nBestDistance = d;
                                    nAnswer = m_unique[k].nEntry;
                                }
                            }
                        // A single near-neutral colour would take every cell inside the radius, so
                        // those cells go on to the hue match instead.
                        if (nGreyish < 2)
                            nAnswer = -1;
                    }
                    if (nAnswer < 0) {
                        const int hue = Hue(u, v);
                        int nBestDistance = std::numeric_limits<int>::max();
                        for (size_t k = 0; k < m_unique.size(); ++k) {
                            const int d = (polar[k].y - y) * (polar[k].y - y) +
                                          2 * (polar[k].hue - hue) * (polar[k].hue - hue);
                            if (d < nBestDistance) {
                                nBestDistance = d;
                                nAnswer = m_unique[k].nEntry;
                            }
                        }
                    }
                    m_outlierTable[nCell] = nAnswer;
                });
}

// The tree leads a cell to one distinct colour, and only that colour's candidates are compared.
// The answer is the best of them and a starting entry, not a minimum taken over the whole palette.
void CPaletteAnalyser::FillGeneralStructure() {
    struct CBox {
        std::vector<int> colours; // indices into the distinct colours
        std::array<int, 3> lo{}, hi{};
        int nRange = 0, nChannel = 0, nSplit = 0, nFirstChild = 0;
    };
    const auto bound = [&](CBox& box) {
        for (int c = 0; c < 3; ++c) {
            box.lo[size_t(c)] = 255;
            box.hi[size_t(c)] = 0;
            for (int k : box.colours) {
                box.lo[size_t(c)] = std::min(box.lo[size_t(c)], m_unique[size_t(k)].Value(c));
                box.hi[size_t(c)] = std::max(box.hi[size_t(c)], m_unique[size_t(k)].Value(c));
            }
        }
        const std::array<int, 3> ranges = {box.hi[0] - box.lo[0], box.hi[1] - box.lo[1],
                                           box.hi[2] - box.lo[2]};
        box.nChannel = WidestChannel(ranges);
        box.nRange = ranges[size_t(box.nChannel)];
    };
    std::vector<CBox> boxes(1);
    for (size_t k = 0; k < m_unique.size(); ++k)
        boxes[0].colours.push_back(int(k));
    bound(boxes[0]);
    for (;;) {
        // A range of 0 means a finished leaf or a box already split, so neither is picked again.
        const auto it = std::find_if(boxes.begin(), boxes.end(), [](const CBox& b) { return b.nRange != 0; });
        if (it == boxes.end())
            break;
        const size_t nNode = size_t(it - boxes.begin());
        CBox lower, upper;
        const int c = boxes[nNode].nChannel;
        // With lo below hi the rounded middle is above lo and no higher than hi, so neither half
        // is empty: 10 and 11 split at 11.
        const int nSplit = (boxes[nNode].lo[size_t(c)] + boxes[nNode].hi[size_t(c)] + 1) / 2;
        for (int k : boxes[nNode].colours)
            (m_unique[size_t(k)].Value(c) < nSplit ? lower : upper).colours.push_back(k);
        bound(lower);
        bound(upper);
        // The children take the next two positions, so their index is noted before they are
        // appended. Boxes are reached by index because push_back may move them.
        boxes[nNode].nSplit = nSplit;
        boxes[nNode].nRange = 0;
        boxes[nNode].nFirstChild = int(boxes.size());
        boxes.push_back(std::move(lower));
        boxes.push_back(std::move(upper));
    }

    // Each colour's candidates: the nearest two of every octant around it, and two more when close.
    std::vector<std::vector<int>> candidates(m_unique.size());
    for (size_t e = 0; e < m_unique.size(); ++e) {
        const CColour& ce = m_unique[e];
        std::array<std::vector<std::pair<int, int>>, 8> octants; // (weighted distance, entry)
        for (const CColour& cf : m_unique) {
            const int nOctant = 4 * (cf.b < ce.b) + 2 * (cf.g < ce.g) + (cf.r < ce.r);
            const int d = (cf.r - ce.r) * (cf.r - ce.r) + 2 * (cf.g - ce.g) * (cf.g - ce.g) +
                          (cf.b - ce.b) * (cf.b - ce.b);
            octants[size_t(nOctant)].push_back({d, cf.nEntry});
        }
        for (auto& octant : octants) {
            std::stable_sort(octant.begin(), octant.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // The third and fourth need a distance under 4: one step off in red and green costs 1
            // + 2 = 3 and passes, one step in all three channels costs 4 and fails.
            for (size_t k = 0; k < std::min<size_t>(4, octant.size()); ++k)
                if (k < 2 || octant[k].first < 4)
                    candidates[e].push_back(octant[k].second);
        }
    }
    const bool bSkipGreys = m_nMethod == 4 || m_nMethod == 5;
    ForEachCell(Probe, [&](size_t nCell, int r, int g, int b) {
        const int probe[3] = {b, g, r};
        const CBox* pBox = &boxes[0];
        // Box 0 is the root and never a child, so a first child of 0 marks a leaf. Dropping the
        // lowest bit compares at the cell width of 2: probe 101 against split 101 becomes 100 <
        // 100 and goes to the upper child.
        while (pBox->nFirstChild)
            pBox = &boxes[size_t(pBox->nFirstChild +
                                 ((probe[pBox->nChannel] & 254) < (pBox->nSplit & 254) ? 0 : 1))];
        int nBest = m_indexTable[size_t(Luminance(r, g, b))];
        int nBestDistance = EntryDistance(&m_palette[size_t(nBest) * 4], r, g, b);
        for (int nEntry : candidates[size_t(pBox->colours[0])]) {
            const uint8_t* e = &m_palette[size_t(nEntry) * 4];
            if (bSkipGreys && e[0] == e[1] && e[1] == e[2])
                continue;
            const int d = EntryDistance(e, r, g, b);
            if (d < nBestDistance) {
                nBestDistance = d;
                nBest = nEntry;
            }
        }
        m_outlierTable[nCell] = nBest;
    });
}

void CPaletteAnalyser::Quantize() {
    const int n = int(m_unique.size());
    m_nMethod = 1;
    const bool bCube = FindCube();
    if (bCube)
        m_nMethod = 2;
    const bool bAllGrey = m_nGreys == n;
    if (bAllGrey) {
        m_nMethod = 4;
    } else if (n < 16) {
        FillLuminanceHue();
    } else {
        // More than a third of greys selects the ramp, but a peak structure found next replaces
        // it. A complete cube skips that search and stays.
        if (3 * m_nGreys > n)
            m_nMethod = 4;
        if (m_nMethod != 2)
            FindPeakStructures();
        if (m_nMethod > 1)
            CollectOutliers();
        // Odd methods need the outlier table. A list of 16 may have been cut short, so the general
        // fill over the whole palette replaces the outlier search, as it does for method 1.
        if (m_nMethod % 2 == 1)
            (m_outliers.size() < 16 && m_nMethod > 1) ? FillOutliersNearest() : FillGeneralStructure();
    }
    // The chosen map's answer for every cell, with the outlier table as its 7-bit table.
    if (m_nMethod == 1) {
        m_evaluatedTable = m_outlierTable;
    } else {
        std::unique_ptr<CColorMap> pMap = NewMap();
        FillMap(*pMap, m_outlierTable);
        ForEachCell(Probe, [&](size_t nCell, int r, int g, int b) {
            m_evaluatedTable[nCell] = pMap->MapRGB(r, g, b);
        });
    }
    m_nTarget = m_nCount;
    m_bBuilt = true;
}

std::unique_ptr<CColorMap> CPaletteAnalyser::NewMap() const {
    switch (m_nMethod) {
    case 2:
        return std::make_unique<CColorMap666>();
    case 3:
        return std::make_unique<CColorMapNearest>();
    case 4:
        return std::make_unique<CColorMapGray>();
    case 5:
        return std::make_unique<CColorMapNearest2>();
    case 6:
        return std::make_unique<CColorMapMixed1>();
    case 7:
        return std::make_unique<CColorMapMixed2>();
    case 8:
        return std::make_unique<CColorMapMixed3>();
    case 9:
        return std::make_unique<CColorMapMixed4>();
    // Both methods share one map class; FillMap tells them apart through SetSkipTable7.
    case 10:
    case 11:
        return std::make_unique<CColorMapMixed5>();
    default:
        return std::make_unique<CColorMap777>();
    }
}

// table7 is the outlier table while Quantize evaluates the map, and the evaluated table for the
// maps that CreateColorMap hands out.
void CPaletteAnalyser::FillMap(CColorMap& map, const std::vector<int32_t>& table7) const {
    map.SetPalette(m_palette.data());
    map.SetTable7(table7);
    map.SetLevelTable(m_levelTable.data());
    map.SetIndexTable(m_indexTable.data());
    map.SetPlaneTables(m_planeTables[0].data(), m_planeTables[1].data());
    map.SetChannels(m_nSel1, m_nSel2);
    map.SetDescriptor(0, m_descriptors[0]);
    map.SetDescriptor(1, m_descriptors[1]);
    map.SetSkipTable7(m_nMethod == 10);
}

std::unique_ptr<std::vector<int32_t>> CPaletteAnalyser::GetTable(int32_t& nCount) {
    nCount = kCellCount;
    return CopiedTable<int32_t>(m_evaluatedTable);
}

std::unique_ptr<CColorLookup> CPaletteAnalyser::CreateColorMap() {
    std::unique_ptr<CColorMap> pMap = NewMap();
    FillMap(*pMap, m_evaluatedTable);
    return pMap;
}
