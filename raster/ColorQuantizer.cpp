/*
 * Chooses a palette by median cut and builds a table from 7-bit colour cells to palette indices.
 * The calls go in order: Init, AddRows as often as needed, Build, then the getters. Build splits
 * the box of counted colours until there are enough leaves, makes one entry per leaf and maps
 * every cell. It also frees the marginals and nodes, so another image needs a new Init.
 * m_histogram changes its meaning on the way: pixel counts until the end of Quantize, palette
 * indices afterwards.
 */
#include "raster/ColorQuantizer.h"

#include "raster/ColorCell.h"
#include "raster/ZeroedTable.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// Stops at nHi even if that bin is empty, so a range without pixels shrinks to one bin instead of
// running past its end.
int LowestBin(const uint32_t* h, int nLo, int nHi) {
    while (nLo < nHi && h[nLo] == 0)
        ++nLo;
    return nLo;
}

int HighestBin(const uint32_t* h, int nLo, int nHi) {
    while (nHi > nLo && h[nHi] == 0)
        --nHi;
    return nHi;
}

// The 8-bit value of a box's channel from its marginal; wide, crowded boxes cap the counts beyond
// the first bin so that one heavy bin does not drag the mean across the box.
int ChannelValue(const uint32_t* h, int nLo, int nHi, uint64_t nCount) {
    const int nSpan = nHi - nLo;
    // A one-bin box has span 0 and is never capped, which keeps zero out of the division.
    // 33,554,432 pixels over a span of 64 just reach the limit, with a cap of 524,289.
    const bool bCapped = (nCount >> 16) * uint64_t(nSpan) >= 32768;
    const uint64_t nCap = bCapped ? nCount / uint64_t(nSpan) + 1 : 0;
    uint64_t nSum = 0;
    uint64_t nWeighted = 0;
    for (int j = 0; j <= nSpan; ++j) {
        const uint64_t n = bCapped && j >= 1 ? std::min<uint64_t>(h[nLo + j], nCap) : h[nLo + j];
        nSum += n;
        nWeighted += uint64_t(j) * n;
    }
    // Twice the mean bin, rounded, since a bin covers two 8-bit values. Counts 1, 0, 3 from bin 10
    // give 20 + (2 + 12) / 4 = 23. Without pixels the middle of the range is used.
    const int nValue = nSum == 0 ? nLo + nHi : int(2 * uint64_t(nLo) + (nSum / 2 + 2 * nWeighted) / nSum);
    // Bin 127 yields only 254, so without this step white could not be reached.
    return nValue >= 253 ? 255 : nValue < 3 ? 0 : nValue;
}

} // namespace

int CColorQuantizer::Init(int32_t, int32_t nWidth, int32_t nStride, int nColours) {
    // The upper limit matches the 1024-byte palette and the byte-sized indices in the candidate
    // lists. A refused call leaves the earlier state untouched.
    if (nColours < 3 || nColours > 256)
        return 0;
    m_nWidth = nWidth;
    m_nStride = nStride;
    m_nColours = nColours;
    m_nTarget = nColours - 2;
    m_nRowsAdded = 0;
    m_bBuilt = false;
    Allocate();
    // Entries that receive no leaf stay white.
    std::fill(m_palette.begin(), m_palette.end(), uint8_t(255));
    return 1;
}

int CColorQuantizer::Allocate() {
    Release(true);
    m_histogram = ZeroedTable<uint32_t>(size_t(kCellCount));
    m_pool = ZeroedTable<uint32_t>(size_t(kPoolSize) * kBins);
    m_nodes = ZeroedTable<CNode>(kMaxNodes);
    m_palette = ZeroedTable<uint8_t>(1024);
    m_candidates = ZeroedTable<std::array<uint8_t, 16>>(256);
    // Slots 0 to 2 hold the whole image's marginals, which AddRows fills; boxes made by splitting
    // take slots from 3 on.
    m_nNextHistogram = 3;
    return 1;
}

void CColorQuantizer::Release(bool bAll) {
    m_pool = {};
    m_nodes = {};
    m_candidates = {};
    if (bAll) {
        m_palette = {};
        m_histogram = {};
    }
}

int CColorQuantizer::AddRows(const uint8_t* pFirst, int32_t nCount) {
    // The marginals live in the pool, so this must run after Init and before Build.
    uint32_t* pBlue = Marginal(0);
    uint32_t* pGreen = Marginal(1);
    uint32_t* pRed = Marginal(2);
    for (int32_t k = 0; k < nCount; ++k) {
        // Rows lie m_nStride bytes apart, and padding after the last pixel is not read.
        const uint8_t* p = pFirst + size_t(k) * size_t(m_nStride);
        for (int32_t i = 0; i < m_nWidth; ++i, p += 3) {
            ++m_histogram[size_t(CellOf(p[2], p[1], p[0]))];
            ++pBlue[p[0] >> 1];
            ++pGreen[p[1] >> 1];
            ++pRed[p[2] >> 1];
        }
    }
    m_nRowsAdded += nCount;
    return 1;
}

int CColorQuantizer::Build(int nRun) {
    // With zero the work space is freed without making a palette, and GetPaletteRGB then returns
    // -1.
    if (nRun)
        Quantize();
    Release(false);
    return 1;
}

int CColorQuantizer::WidestChannel(const std::array<int, 3>& r) {
    // On a tie the lower channel number wins, so equal ranges give 0, blue.
    if (r[0] < r[1])
        return r[1] < r[2] ? 2 : 1;
    return r[0] < r[2] ? 2 : 0;
}

void CColorQuantizer::SetWidest(CNode& node) const {
    const std::array<int, 3> ranges = {node.hi[0] - node.lo[0], node.hi[1] - node.lo[1],
                                       node.hi[2] - node.lo[2]};
    node.nChannel = WidestChannel(ranges);
    node.nRange = ranges[size_t(node.nChannel)];
}

// Counts a child's marginals in the two channels that were not split. In the split channel the
// parent's marginal still holds for the child, because the bins within the child's limits contain
// exactly its pixels, so both children share that slot.
void CColorQuantizer::CountChildMarginals(CNode& child, int nSplitChannel) {
    int others[2];
    for (int c = 0, k = 0; c < 3; ++c)
        if (c != nSplitChannel)
            others[k++] = c;
    uint32_t* h[3] = {nullptr, nullptr, nullptr};
    for (int c : others) {
        // Slots are not reused within a run, so each is still zero from Allocate. One split takes
        // four slots.
        child.hist[size_t(c)] = m_nNextHistogram++;
        h[c] = Marginal(child.hist[size_t(c)]);
    }
    for (int b = child.lo[0]; b <= child.hi[0]; ++b)
        for (int g = child.lo[1]; g <= child.hi[1]; ++g) {
            const uint32_t* pCells = &m_histogram[size_t(b) * 16384 + size_t(g) * 128];
            for (int r = child.lo[2]; r <= child.hi[2]; ++r) {
                const uint32_t n = pCells[r];
                if (n == 0)
                    continue;
                const int at[3] = {b, g, r};
                for (int c : others)
                    h[c][at[c]] += n;
            }
        }
    for (int c : others) {
        // The limits shrink to bins that hold pixels. SplitNode relies on this: both end bins must
        // be occupied for neither half to be empty.
        child.lo[size_t(c)] = LowestBin(h[c], child.lo[size_t(c)], child.hi[size_t(c)]);
        child.hi[size_t(c)] = HighestBin(h[c], child.lo[size_t(c)], child.hi[size_t(c)]);
    }
}

// Cuts a box near the median of its widest channel and appends the two halves to the nodes. The
// box must have a range above zero, so that there is a bin on each side of the cut.
void CColorQuantizer::SplitNode(int nNode) {
    CNode& parent = m_nodes[size_t(nNode)];
    const int c = parent.nChannel;
    const int nLo = parent.lo[size_t(c)];
    const int nHi = parent.hi[size_t(c)];
    const uint32_t* h = Marginal(parent.hist[size_t(c)]);
    const uint64_t nHalf = parent.nCount >> 1;
    int nSplit = nLo + 1;
    uint64_t nLower = h[nLo];
    // nSplit is the first bin of the upper half, and the bin containing the median goes there. For
    // counts 2, 2, 2, 4 half is 5: the first bin leaves 3 to find, the second leaves 1, and the
    // third holds more than that, so the cut falls before the third bin with 4 pixels below and 6
    // above.
    if (h[nLo] < nHalf) {
        uint64_t nNeed = nHalf - h[nLo];
        for (nSplit = nLo + 1; nSplit < nHi && nNeed > h[nSplit]; ++nSplit)
            nNeed -= h[nSplit];
        nLower = nHalf - nNeed;
    }
    parent.nSplit = nSplit;
    // The children take the next two places in a row, so one index is enough. Zero can mark a leaf
    // because node 0 is the root and never a child.
    parent.nFirstChild = m_nNodes;
    // A zero range makes the product in Quantize zero, so a box that has been split is not chosen
    // again.
    parent.nRange = 0;
    CNode lower = parent;
    lower.nFirstChild = 0;
    lower.nCount = nLower;
    // Empty bins beside the cut are trimmed on both sides, here and for the upper half.
    lower.hi[size_t(c)] = HighestBin(h, nLo, nSplit - 1);
    CNode upper = parent;
    upper.nFirstChild = 0;
    upper.nCount = parent.nCount - nLower;
    upper.lo[size_t(c)] = LowestBin(h, nSplit, nHi);
    for (CNode* pChild : {&lower, &upper}) {
        CountChildMarginals(*pChild, c);
        SetWidest(*pChild);
    }
    m_nodes[size_t(m_nNodes++)] = lower;
    m_nodes[size_t(m_nNodes++)] = upper;
}

void CColorQuantizer::Quantize() {
    CNode& root = m_nodes[0];
    for (int c = 0; c < 3; ++c) {
        root.hist[size_t(c)] = c;
        root.lo[size_t(c)] = LowestBin(Marginal(c), 0, kBins - 1);
        root.hi[size_t(c)] = HighestBin(Marginal(c), root.lo[size_t(c)], kBins - 1);
    }
    SetWidest(root);
    // Each pixel was counted once per marginal, so this equals the sum of any root marginal. If no
    // rows were added, the root cannot be split and becomes a single white entry.
    root.nCount = uint64_t(m_nWidth) * uint64_t(m_nRowsAdded);
    m_nNodes = 1;
    int nSplittable = 1;
    int nFinished = 0;
    // The two counters add up to the number of leaves, and each split raises that sum by one.
    while (nSplittable > 0 && nSplittable + nFinished < m_nColours) {
        int nBest = -1;
        double bestProduct = 0;
        for (int i = 0; i < m_nNodes; ++i) {
            // Large and populous boxes go first. A box of a single cell has range 0 and is left
            // alone, and on a tie the earlier node wins.
            const double product = double(m_nodes[size_t(i)].nRange) * double(m_nodes[size_t(i)].nCount);
            if (product > bestProduct) {
                bestProduct = product;
                nBest = i;
            }
        }
        if (nBest < 0)
            break;
        SplitNode(nBest);
        // The last two nodes are the children just made; those with range 0 can never be split
        // again.
        const int nWide =
            (m_nodes[size_t(m_nNodes - 2)].nRange > 0) + (m_nodes[size_t(m_nNodes - 1)].nRange > 0);
        if (nWide == 2)
            ++nSplittable;
        else if (nWide == 1)
            ++nFinished;
        else {
            nFinished += 2;
            --nSplittable;
        }
    }
    const int nEntries = MakeEntries();
    BuildCandidateLists(nEntries);
    // The pixel counts are overwritten here, which is possible only now that all boxes and entries
    // are finished. Each cell is mapped by its even lower corner.
    for (int b = 0; b < kBins; ++b)
        for (int g = 0; g < kBins; ++g)
            for (int r = 0; r < kBins; ++r)
                m_histogram[size_t(b) * 16384 + size_t(g) * 128 + size_t(r)] =
                    uint32_t(MapCell(2 * b, 2 * g, 2 * r));
    m_bBuilt = true;
    // From now on the getters deliver the full number of colours asked for, including white
    // entries without a leaf.
    m_nTarget = m_nColours;
}

int CColorQuantizer::MakeEntries() {
    int nEntries = 0;
    for (int i = 0; i < m_nNodes; ++i) {
        CNode& node = m_nodes[size_t(i)];
        if (node.nFirstChild) {
            // Cuts change from bins to 8-bit values because MapCell compares them with 8-bit
            // probes: a cut at bin 50 becomes 100, so value 98 goes down and 100 goes up.
            node.nSplit *= 2;
            continue;
        }
        node.nEntry = nEntries;
        uint8_t* pEntry = &m_palette[size_t(nEntries++) * 4];
        for (int c = 0; c < 3; ++c)
            pEntry[c] = uint8_t(ChannelValue(Marginal(node.hist[size_t(c)]), node.lo[size_t(c)],
                                             node.hi[size_t(c)], node.nCount));
        SnapToGrey(pEntry);
    }
    return nEntries;
}

void CColorQuantizer::SnapToGrey(uint8_t* e) {
    const auto diff = [&](int i, int j) { return std::abs(int(e[i]) - int(e[j])); };
    // Three channels within 2 of each other become one grey: 100, 101, 102 gives 304 / 3 = 101.
    if (diff(0, 1) < 3 && diff(0, 2) < 3 && diff(1, 2) < 3)
        e[0] = e[1] = e[2] = uint8_t((e[0] + e[1] + e[2] + 1) / 3);
    constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // Otherwise the closest pair at most 5 apart is evened out, the earlier pair winning a tie:
    // 100, 104, 109 becomes 102, 102, 109.
    int nBest = -1;
    for (int k = 0; k < 3; ++k)
        if (diff(kPairs[k][0], kPairs[k][1]) < 6 &&
            (nBest < 0 || diff(kPairs[k][0], kPairs[k][1]) < diff(kPairs[nBest][0], kPairs[nBest][1])))
            nBest = k;
    if (nBest >= 0) {
        uint8_t& x = e[kPairs[nBest][0]];
        uint8_t& y = e[kPairs[nBest][1]];
        x = y = uint8_t((x + y + 1) / 2);
    }
}

// Lists for each entry its nearest entries, at most 16, so that MapCell need not search the whole
// palette for every cell.
void CColorQuantizer::BuildCandidateLists(int nEntries) {
    m_nCandidates = std::min(16, nEntries);
    auto order = std::vector<int>(size_t(nEntries));
    for (int e = 0; e < nEntries; ++e) {
        const uint8_t* p = &m_palette[size_t(e) * 4];
        std::iota(order.begin(), order.end(), 0);
        auto distance = std::vector<int32_t>(size_t(nEntries));
        // The -1 puts an entry at the head of its own list even when another entry has the same
        // colour and distance 0.
        for (int f = 0; f < nEntries; ++f)
            distance[size_t(f)] = f == e ? -1 : EntryDistance(&m_palette[size_t(f) * 4], p[2], p[1], p[0]);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return distance[size_t(a)] < distance[size_t(b)]; });
        for (int k = 0; k < m_nCandidates; ++k)
            m_candidates[size_t(e)][size_t(k)] = uint8_t(order[size_t(k)]);
    }
}

// Walks the cuts down to the colour's leaf, then searches that leaf's list, because a colour near
// the edge of a box may be closer to a neighbour's entry. The result is the nearest of the listed
// entries, not necessarily of the whole palette.
int32_t CColorQuantizer::MapCell(int b, int g, int r) const {
    const int probe[3] = {b, g, r};
    const CNode* pNode = &m_nodes[0];
    while (pNode->nFirstChild)
        pNode = &m_nodes[size_t(pNode->nFirstChild + (probe[pNode->nChannel] < pNode->nSplit ? 0 : 1))];
    const auto& list = m_candidates[size_t(pNode->nEntry)];
    int32_t nBest = list[0];
    int32_t nBestDistance = EntryDistance(&m_palette[size_t(nBest) * 4], r, g, b);
    for (int k = 1; k < m_nCandidates; ++k) {
        const int32_t d = EntryDistance(&m_palette[size_t(list[size_t(k)]) * 4], r, g, b);
        // The strict comparison keeps the leaf's own entry on a tie, as it stands first.
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = list[size_t(k)];
        }
    }
    return nBest;
}

int CColorQuantizer::GetPaletteQuad(uint8_t* pDst) {
    if (m_nTarget == 0)
        return -1;
    // A null pDst asks for the count only; otherwise it needs four bytes per entry.
    for (int i = 0; pDst && i < m_nTarget; ++i) {
        std::copy_n(&m_palette[size_t(i) * 4], 3, pDst + size_t(i) * 4);
        pDst[size_t(i) * 4 + 3] = 0;
    }
    return m_nTarget;
}

int CColorQuantizer::GetPaletteRGB(uint8_t* pDst) {
    if (!m_bBuilt)
        return -1;
    for (int i = 0; pDst && i < m_nTarget; ++i)
        std::copy_n(&m_palette[size_t(i) * 4], 3, pDst + size_t(i) * 3);
    return m_nTarget;
}

// Holds palette indices only after a Build that ran Quantize; before that the cells are pixel
// counts.
std::unique_ptr<std::vector<int32_t>> CColorQuantizer::GetTable(int32_t& nCount) {
    nCount = kCellCount;
    return CopiedTable<int32_t>(m_histogram);
}

std::unique_ptr<CColorLookup> CColorQuantizer::CreateColorMap() {
    int32_t nCount = 0;
    auto pTable = GetTable(nCount);
    // The copied table moves into the map, so the quantizer keeps its own and can create further
    // maps.
    return pTable ? std::make_unique<CHistogramColorMap>(std::move(*pTable)) : nullptr;
}
