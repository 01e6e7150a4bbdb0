/*
 * Gathers plotted lines, circles, arcs, splines and ellipses as paths, links paths of one key into
 * chains, and orders the chains for short travel. LineTo and the Add calls reserve room, open a
 * path with BeginPath where one is needed and write points; opening a path first hands the one
 * before to FinishPath, which attaches it to a chain. OrderChains pushes the last path through the
 * same way, joins under two tolerances, finds enclosures and sorts. BeginChainWalk and
 * NextPathInChain then read the result. Points live in blocks owned here, and paths point into
 * them until FreeAll.
 */
#include "output/PlotPathOptimizer.h"

#include "common/UnitHelpers.h"
#include "output/ChainEndIndex.h"
#include "output/EnclosureIndex.h"
#include "output/EntryPointIndex.h"
#include "output/PathSamples.h"
#include "output/SaturatedInt.h"
#include "output/StepBox.h"
#include "output/TravelDistance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <new>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

constexpr size_t kBlockPoints = 16384;
constexpr size_t kMaxBlocks = 512;
constexpr size_t kChainRoom = 20480;
constexpr CStepPoint kNoPen{-99999, -99999};
constexpr CStepPoint kWalkStart{-999999, -999999};
constexpr CStepPoint kNoTravel{-999999, -999999};

} // namespace

CPlotPathOptimizer::CPlotPathOptimizer() : m_pEnds(std::make_unique<CChainEndIndex>()) {}

CPlotPathOptimizer::~CPlotPathOptimizer() = default;

int CPlotPathOptimizer::Init(size_t nPathCount, int32_t nDistance1, int32_t nDistance2) {
    FreeAll();
    // Stored one higher because EndDistance adds one to what it measures: a distance of 0 becomes
    // 1, which coinciding points alone meet, and 5 becomes 6.
    m_nTolerance1 = int64_t{nDistance1} + 1;
    m_nTolerance2 = int64_t{nDistance2} + 1;
    m_nJoinTolerance = 1;
    m_penState = PenState::up;
    m_pCurrentTag = nullptr;
    m_nCurrentKey = 0;
    m_ptPen = kNoPen;
    m_ptPending = CStepPoint{};
    m_ptTravel = kNoTravel;
    try {
        m_tags.assign(nPathCount, CPathTag{});
        m_paths.reserve(64 * ((nPathCount + 63) / 64 + 1));
        m_chains.reserve(kChainRoom);
        m_pEnds->Reset(1);
    } catch (const std::exception&) {
        FreeAll();
        return rNoPointRoom;
    }
    // Taken now so that a lack of memory shows at Init and m_pWrite is valid from the start.
    if (EnsureRoom(kBlockPoints, false) != rOk) {
        FreeAll();
        return rNoPointRoom;
    }
    return rOk;
}

// Assigning fresh vectors gives the memory back, which clear() would not. Paths and blocks have to
// go together, as the paths point into the blocks, and tag pointers from GetTag end here too.
void CPlotPathOptimizer::FreeAll() {
    m_tags = std::vector<CPathTag>();
    m_blocks = std::vector<Block>();
    m_pWrite = nullptr;
    m_nFree = 0;
    m_paths = std::vector<Path>();
    m_chains = std::vector<Chain>();
    m_pEnds->Reset(1);
    m_nCurrentPath = 0;
    m_bLostPaths = false;
    m_nWalkPath = 0;
    m_nWalkLeft = 0;
}

CPathTag* CPlotPathOptimizer::GetTag(size_t nIndex) {
    return nIndex < m_tags.size() ? &m_tags[nIndex] : nullptr;
}

int CPlotPathOptimizer::Fail(int nResult) {
    m_bLostPaths = true;
    return nResult;
}

// A path's points stay together in one block. A line run that goes on when its block is full moves
// to a new block at least twice its size, so that a run of any length fits.
int CPlotPathOptimizer::EnsureRoom(size_t nNeeded, bool bCarryRun) {
    if (m_nFree >= nNeeded) {
        return rOk;
    }
    Path* pRun = bCarryRun && m_nCurrentPath ? &m_paths[m_nCurrentPath] : nullptr;
    const size_t nCarry = pRun ? pRun->nCount : 0;
    // A run of 16382 points that needs 3 more gets 2 * 16382 + 3 = 32767 places.
    const size_t nSize = std::max(kBlockPoints, 2 * nCarry + nNeeded);
    if (m_blocks.size() >= kMaxBlocks) {
        return rNoPointRoom;
    }
    std::unique_ptr<CStepPoint[]> pPoints(new (std::nothrow) CStepPoint[nSize]);
    if (!pPoints) {
        return rNoPointRoom;
    }
    try {
        // m_pWrite and m_nFree are still untouched, so a failure leaves the old block in use; the
        // new points are released with the temporary.
        m_blocks.push_back({std::move(pPoints), nSize});
    } catch (const std::bad_alloc&) {
        return rNoPointRoom;
    }
    CStepPoint* pBlock = m_blocks.back().pPoints.get();
    if (pRun) {
        std::copy(pRun->pPoints, pRun->pPoints + nCarry, pBlock);
        pRun->pPoints = pBlock;
    }
    m_pWrite = pBlock + nCarry;
    m_nFree = nSize - nCarry;
    return rOk;
}

void CPlotPathOptimizer::WritePoint(CStepPoint pt) {
    *m_pWrite++ = pt;
    --m_nFree;
    ++m_paths[m_nCurrentPath].nCount;
    m_ptPen = pt;
}

int CPlotPathOptimizer::MoveTo(uint8_t nKey, CStepPoint pt, const CPathTag* pTag) {
    // A move to where the pen already is does not lift it.
    if (nKey == m_nCurrentKey && pt == m_ptPen && pTag == m_pCurrentTag) {
        return rOk;
    }
    // A move opens no path. The point waits until LineTo needs it as a start, so of several moves
    // in a row the last one counts.
    m_ptPending = pt;
    m_penState = PenState::up;
    m_pCurrentTag = pTag;
    return rOk;
}

int CPlotPathOptimizer::LineTo(uint8_t nKey, CStepPoint pt, const CPathTag* pTag) {
    // With the pen down the line starts where the last path ended, be it a run, an arc, a spline
    // or an ellipse.
    if (m_penState != PenState::up) {
        m_ptPending = m_ptPen;
    }
    if (nKey == m_nCurrentKey && pt == m_ptPending && pTag == m_pCurrentTag) {
        return rOk;
    }
    const bool bNewRun = m_penState != PenState::lineRun || pTag != m_pCurrentTag;
    // Room comes before BeginPath, which stores m_pWrite as the path's first point: a block change
    // after it would leave that pointer in the old block. At most two points follow.
    if (const int nResult = EnsureRoom(3, !bNewRun); nResult != rOk) {
        return Fail(nResult);
    }
    if (bNewRun) {
        m_pCurrentTag = pTag;
        if (const int nResult = BeginPath(nKey, pkLineRun); nResult != rOk) {
            return Fail(nResult);
        }
        WritePoint(m_ptPending);
    }
    WritePoint(pt);
    m_penState = PenState::lineRun;
    m_nCurrentKey = nKey;
    return rOk;
}

int CPlotPathOptimizer::AddCircle(uint8_t nKey, CStepPoint centre, int32_t nRadius, const CPathTag* pTag) {
    if (const int nResult = EnsureRoom(4, false); nResult != rOk) {
        return Fail(nResult);
    }
    m_pCurrentTag = pTag;
    if (const int nResult = BeginPath(nKey, pkCircle); nResult != rOk) {
        return Fail(nResult);
    }
    // The same point first and last makes FinishPath close the circle as a chain of its own; the
    // first two points span the diameter that its box is taken from.
    const CStepPoint right{SaturateToInt32(int64_t{centre.x} + nRadius), centre.y};
    WritePoint(right);
    WritePoint({SaturateToInt32(int64_t{centre.x} - nRadius), centre.y});
    WritePoint(right);
    m_penState = PenState::up;
    return rOk;
}

int CPlotPathOptimizer::AddArc(uint8_t nKey, CStepPoint centre, int32_t nRadius, int32_t a0, int32_t a1,
                               const CPathTag* pTag) {
    if (const int nResult = EnsureRoom(4, false); nResult != rOk) {
        return Fail(nResult);
    }
    m_pCurrentTag = pTag;
    if (const int nResult = BeginPath(nKey, pkArc); nResult != rOk) {
        return Fail(nResult);
    }
    // The middle point fixes which way the arc runs: 350000 to 370000 passes 360000, while 350000
    // to 10000 would pass 180000.
    const auto nMiddle = static_cast<int32_t>((int64_t{a0} + a1) / 2);
    for (const int32_t a : {a0, nMiddle, a1}) {
        const double dAngle = a * kMilliDegreeToRadian;
        const double dDiameter = 2.0 * nRadius;
        WritePoint(
            {SaturateToInt32((2 * int64_t{centre.x} + MulToInt(dDiameter * std::cos(dAngle), 1)) >> 1),
             SaturateToInt32((2 * int64_t{centre.y} + MulToInt(dDiameter * std::sin(dAngle), 1)) >> 1)});
    }
    m_penState = PenState::arc;
    return rOk;
}

int CPlotPathOptimizer::AddSpline(uint8_t nKey, std::span<const CStepPoint> points, const CPathTag* pTag) {
    if (points.size() < 2) {
        return Fail(rBadPrimitive);
    }
    if (const int nResult = EnsureRoom(points.size() + 1, false); nResult != rOk) {
        return Fail(nResult);
    }
    m_pCurrentTag = pTag;
    if (const int nResult = BeginPath(nKey, pkSpline); nResult != rOk) {
        return Fail(nResult);
    }
    for (const CStepPoint& pt : points) {
        WritePoint(pt);
    }
    m_penState = PenState::spline;
    return rOk;
}

int CPlotPathOptimizer::AddEllipse(uint8_t nKey, const EllipseParams& params, const CPathTag* pTag) {
    if (const int nResult = EnsureRoom(EllipsePoint::kCount, false); nResult != rOk) {
        return Fail(nResult);
    }
    m_pCurrentTag = pTag;
    if (const int nResult = BeginPath(nKey, pkEllipse); nResult != rOk) {
        return Fail(nResult);
    }
    const double a = params.a;
    const double b = params.b;
    const double rho = params.nRotation * kMilliDegreeToRadian;
    // The point at a polar angle, through its eccentric angle, turned and moved to the centre.
    const auto pointAt = [&](int32_t nPolar, double dRound) {
        const double theta = nPolar * kMilliDegreeToRadian;
        const double t = std::atan2(a * std::sin(theta), b * std::cos(theta));
        const double x = a * std::cos(t);
        const double y = b * std::sin(t);
        return CStepPoint{MulToInt(params.cx + x * std::cos(rho) - y * std::sin(rho) + dRound, 1),
                          MulToInt(params.cy + x * std::sin(rho) + y * std::cos(rho) + dRound, 1)};
    };
    // The computed start goes first and the end last, so PathStart and PathEnd work without
    // knowing the kind. The four in between hold the centre and parameters in the order of
    // EllipsePoint, not places to cut.
    WritePoint(pointAt(params.nStart, 0.5));
    WritePoint({params.cx, params.cy});
    WritePoint({params.a, params.b});
    WritePoint({params.nStart, params.nEnd});
    WritePoint({params.nRotation, 0});
    WritePoint(pointAt(params.nEnd, 0.0));
    m_penState = PenState::ellipse;
    return rOk;
}

// Reversal sets a flag and leaves the points in place; it swaps which end counts as the start. The
// path must have at least one point, or nCount - 1 wraps.
CStepPoint CPlotPathOptimizer::PathStart(uint32_t nPath) const {
    const Path& path = m_paths[nPath];
    return path.bReversed ? path.pPoints[path.nCount - 1] : path.pPoints[0];
}

CStepPoint CPlotPathOptimizer::PathEnd(uint32_t nPath) const {
    const Path& path = m_paths[nPath];
    return path.bReversed ? path.pPoints[0] : path.pPoints[path.nCount - 1];
}

// Non-zero when the points meet under the join tolerance; smaller is closer.
int64_t CPlotPathOptimizer::EndDistance(CStepPoint a, CStepPoint b) const {
    // The sum of the x and y gaps plus one, so that 0 is free to mean too far: (0,0) and (3,1)
    // give 5, which a tolerance of 5 accepts and 4 turns into 0.
    const int64_t d = std::llabs(int64_t{a.x} - b.x) + std::llabs(int64_t{a.y} - b.y) + 1;
    return d <= m_nJoinTolerance ? d : 0;
}

void CPlotPathOptimizer::Link(uint32_t nFrom, uint32_t nTo) {
    m_paths[nFrom].nNext = nTo;
    m_paths[nTo].nPrev = nFrom;
}

int CPlotPathOptimizer::BeginPath(uint8_t nKey, uint8_t nKind) {
    try {
        if (m_paths.empty()) {
            // Entry 0 is a filler, which lets 0 mean no path in m_nCurrentPath, no tail in a
            // closed chain and no head in an emptied one.
            m_paths.emplace_back(); // 1-based indices
        }
        if (m_nCurrentPath != 0) {
            Path& current = m_paths[m_nCurrentPath];
            // An empty record, such as the one OrderChains leaves behind, is filled again instead
            // of being finished, since FinishPath needs points.
            if (current.nCount == 0) {
                current =
                    Path{m_pWrite, m_nCurrentPath, m_nCurrentPath, 0, nKey, nKind, false, m_pCurrentTag};
                return rOk;
            }
            FinishPath(m_nCurrentPath);
        }
        const auto nPath = static_cast<uint32_t>(m_paths.size());
        m_paths.push_back(Path{m_pWrite, nPath, nPath, 0, nKey, nKind, false, m_pCurrentTag});
        m_nCurrentPath = nPath;
    } catch (const std::bad_alloc&) {
        return rNoRecordRoom;
    }
    return rOk;
}

// A finished path closes on itself, joins an open chain of its key that one of its ends touches
// exactly, or starts a chain of its own.
void CPlotPathOptimizer::FinishPath(uint32_t nPath) {
    Path& path = m_paths[nPath];
    const CStepPoint start = PathStart(nPath);
    const CStepPoint end = PathEnd(nPath);
    if (EndDistance(start, end) != 0) {
        AddChain(nPath, true);
        return;
    }
    // The first chain in array order whose start or end is one of the path's ends.
    size_t nFound = m_chains.size();
    const auto consider = [&](const CChainEndIndex::End& ref) {
        if (ref.nChain >= nFound || !IsOpen(ref.nChain) || m_chains[ref.nChain].nKey != path.nKey) {
            return;
        }
        const CStepPoint pt = ref.bEnd ? ChainEnd(ref.nChain) : ChainStart(ref.nChain);
        if (pt == start || pt == end) {
            nFound = ref.nChain;
        }
    };
    m_pEnds->ForEachNear(start, consider);
    m_pEnds->ForEachNear(end, consider);
    if (nFound == m_chains.size()) {
        AddChain(nPath, false);
        return;
    }
    const size_t c = nFound;
    Chain& chain = m_chains[c];
    // The index is keyed by the present ends, so they come out before the ends move and go back in
    // afterwards.
    UnindexEnds(c);
    bool bAtEnd = true;
    // A path is turned when like ends meet. Chain (0,0) to (10,0) and path (20,0) to (10,0) share
    // their ends, so the path is reversed and follows as (10,0) to (20,0).
    if (ChainEnd(c) == start) {
        Link(chain.nTail, nPath);
        chain.nTail = nPath;
    } else if (ChainEnd(c) == end) {
        path.bReversed = !path.bReversed;
        Link(chain.nTail, nPath);
        chain.nTail = nPath;
    } else {
        if (ChainStart(c) == start) {
            path.bReversed = !path.bReversed;
        }
        Link(nPath, chain.nHead);
        chain.nHead = nPath;
        bAtEnd = false;
    }
    if (ChainStart(c) == ChainEnd(c)) {
        CloseChain(c);
        return;
    }
    IndexEnds(c);
    // The path's free end may touch another chain of the key. That chain has a higher index,
    // because nFound is the lowest that touches either end, and GreedyJoin looks at higher ones.
    GreedyJoin(c, bAtEnd);
}

void CPlotPathOptimizer::AddChain(uint32_t nPath, bool bClosed) {
    m_chains.push_back(Chain{nPath, bClosed ? 0 : nPath, m_paths[nPath].nKey, -1});
    if (!bClosed) {
        IndexEnds(m_chains.size() - 1);
    }
}

void CPlotPathOptimizer::IndexEnds(size_t c) {
    const auto nChain = static_cast<uint32_t>(c);
    m_pEnds->Add(ChainStart(c), {nChain, false});
    m_pEnds->Add(ChainEnd(c), {nChain, true});
}

void CPlotPathOptimizer::UnindexEnds(size_t c) {
    const auto nChain = static_cast<uint32_t>(c);
    m_pEnds->Remove(ChainStart(c), {nChain, false});
    m_pEnds->Remove(ChainEnd(c), {nChain, true});
}

size_t CPlotPathOptimizer::CountPaths(size_t c) const {
    const Chain& chain = m_chains[c];
    size_t nCount = 1;
    // A closed chain has no tail, so the path before its head ends the count; a ring of one gives
    // 1.
    const uint32_t nLast = chain.nTail ? chain.nTail : m_paths[chain.nHead].nPrev;
    for (uint32_t p = chain.nHead; p != nLast; p = m_paths[p].nNext) {
        ++nCount;
    }
    return nCount;
}

void CPlotPathOptimizer::CloseChain(size_t c) {
    UnindexEnds(c);
    Chain& chain = m_chains[c];
    Link(chain.nTail, chain.nHead);
    chain.nTail = 0;
}

// For open chains: the loop stops at the tail, and a closed chain has none to stop at. The next
// link is saved before the swap overwrites it.
void CPlotPathOptimizer::ReverseChain(size_t c) {
    Chain& chain = m_chains[c];
    for (uint32_t p = chain.nHead;;) {
        Path& path = m_paths[p];
        const uint32_t nNext = path.nNext;
        std::swap(path.nNext, path.nPrev);
        path.bReversed = !path.bReversed;
        if (p == chain.nTail) {
            break;
        }
        p = nNext;
    }
    std::swap(chain.nHead, chain.nTail);
}

void CPlotPathOptimizer::AppendChain(size_t c, size_t j) {
    Link(m_chains[c].nTail, m_chains[j].nHead);
    m_chains[c].nTail = m_chains[j].nTail;
    // The emptied entry keeps its place until Compact, so the indices of other chains, which the
    // end index holds, stay good.
    m_chains[j].nHead = m_chains[j].nTail = 0;
}

void CPlotPathOptimizer::PrependChain(size_t c, size_t j) {
    Link(m_chains[j].nTail, m_chains[c].nHead);
    m_chains[c].nHead = m_chains[j].nHead;
    m_chains[j].nHead = m_chains[j].nTail = 0;
}

// Grows chain c at one side by the nearest end of a later open chain of its key, as long as one is
// within the join tolerance.
void CPlotPathOptimizer::GreedyJoin(size_t c, bool bAtEnd) {
    for (;;) {
        const CStepPoint pt = bAtEnd ? ChainEnd(c) : ChainStart(c);
        bool bFound = false;
        std::tuple<int64_t, size_t, bool> best; // distance, chain, its end rather than its start
        m_pEnds->ForEachNear(pt, [&](const CChainEndIndex::End& ref) {
            // The lower index takes in the higher one, so chain c keeps its place and cannot meet
            // itself.
            if (ref.nChain <= c || !IsOpen(ref.nChain) || m_chains[ref.nChain].nKey != m_chains[c].nKey) {
                return;
            }
            const int64_t d = EndDistance(pt, ref.bEnd ? ChainEnd(ref.nChain) : ChainStart(ref.nChain));
            // Compared in this order: 3 away beats 4 away, then the lower chain index wins, then a
            // start before an end.
            const std::tuple<int64_t, size_t, bool> candidate(d, ref.nChain, ref.bEnd);
            if (d != 0 && (!bFound || candidate < best)) {
                best = candidate;
                bFound = true;
            }
        });
        if (!bFound) {
            return;
        }
        const auto [d, j, bEnd] = best;
        UnindexEnds(c);
        UnindexEnds(j);
        if (bAtEnd) {
            // The joined chain has to run away from pt here and towards it below, so it is turned
            // when the wrong end is the near one.
            if (bEnd) {
                ReverseChain(j);
            }
            AppendChain(c, j);
        } else {
            if (!bEnd) {
                ReverseChain(j);
            }
            PrependChain(c, j);
        }
        IndexEnds(c);
    }
}

void CPlotPathOptimizer::JoinOpenChains() {
    for (size_t i = 0; i + 1 < m_chains.size(); ++i) {
        if (IsOpen(i)) {
            GreedyJoin(i, true);
            GreedyJoin(i, false);
        }
    }
}

void CPlotPathOptimizer::CloseMeetingChains() {
    for (size_t c = 0; c < m_chains.size(); ++c) {
        if (IsOpen(c) && EndDistance(ChainStart(c), ChainEnd(c)) != 0) {
            CloseChain(c);
        }
    }
}

// Removal shifts the chains behind, so chain indices held in the end index are out of date until
// RebuildEndIndex.
void CPlotPathOptimizer::Compact() {
    std::erase_if(m_chains, [](const Chain& chain) { return chain.nHead == 0; });
}

void CPlotPathOptimizer::RebuildEndIndex() {
    m_pEnds->Reset(static_cast<int32_t>(std::min<int64_t>(m_nJoinTolerance, INT32_MAX)));
    for (size_t c = 0; c < m_chains.size(); ++c) {
        if (IsOpen(c)) {
            IndexEnds(c);
        }
    }
}

int CPlotPathOptimizer::OrderChains(int nFlags, int nDirection) {
    // Opening an empty closing path sends the last real path through FinishPath; without it that
    // path would belong to no chain.
    if (BeginPath(m_nCurrentKey, pkClosing) != rOk) {
        m_bLostPaths = true;
        return -1;
    }
    try {
        Compact();
        // A value of 1 asks for exact contact, which FinishPath has already joined.
        if (m_nTolerance1 > 1) {
            m_nJoinTolerance = m_nTolerance1;
            RebuildEndIndex();
            // Under the first tolerance a chain that meets itself closes before a neighbour can
            // take it; under the second, joining goes first and what still meets itself closes
            // after.
            CloseMeetingChains();
            JoinOpenChains();
            Compact();
        }
        if (m_nTolerance2 > m_nTolerance1) {
            m_nJoinTolerance = m_nTolerance2;
            RebuildEndIndex();
            JoinOpenChains();
            CloseMeetingChains();
            Compact();
        }
        const std::vector<CStepBox> boxes = ComputeBoxes();
        FindEnclosures(boxes);
        CStepBox overall = boxes.empty() ? CStepBox{} : boxes.front();
        for (const CStepBox& box : boxes) {
            overall.Grow(box);
        }
        // The direction picks the corner where travel starts: with maxX 300 and maxY 200, case 2
        // starts at (300,200) and the default at the origin.
        switch (nDirection) {
        case 1:
            m_ptTravel = {0, overall.maxY};
            break;
        case 2:
            m_ptTravel = {overall.maxX, overall.maxY};
            break;
        case 3:
            m_ptTravel = {overall.maxX, 0};
            break;
        default:
            m_ptTravel = {0, 0};
            break;
        }
        if (nFlags != ofCollectionOrder) {
            OrderByTravel(CTravelDistance((nFlags & ofNearest) != 0, nDirection));
        }
    } catch (const std::bad_alloc&) {
        // The chains are complete but their order is not: the caller must not rely on it.
        m_bLostPaths = true;
    }
    // The walk tests joins with the first tolerance, so a gap bridged under the second one is
    // reported without kJoined.
    m_nJoinTolerance = m_nTolerance1;
    m_ptTravel = kNoTravel;
    return static_cast<int>(m_chains.size());
}

// Each box starts at the chain's start point and grows by the samples of its paths.
std::vector<CStepBox> CPlotPathOptimizer::ComputeBoxes() const {
    std::vector<CStepBox> boxes(m_chains.size());
    for (size_t c = 0; c < m_chains.size(); ++c) {
        CStepBox box = CStepBox::At(ChainStart(c));
        uint32_t p = m_chains[c].nHead;
        for (size_t n = CountPaths(c); n > 0; --n, p = m_paths[p].nNext) {
            const Path& path = m_paths[p];
            GrowBoxBySamples(box, path.nKind, std::span<const CStepPoint>(path.pPoints, path.nCount));
        }
        boxes[c] = box;
    }
    return boxes;
}

void CPlotPathOptimizer::FindEnclosures(const std::vector<CStepBox>& boxes) {
    std::vector<uint8_t> keys(m_chains.size());
    for (size_t c = 0; c < m_chains.size(); ++c) {
        keys[c] = m_chains[c].nKey;
    }
    // The keys go along because OrderByTravel handles one key at a time and needs an enclosing
    // chain to share the key of its contents.
    const CEnclosureIndex index(boxes, keys);
    for (size_t c = 0; c < m_chains.size(); ++c) {
        m_chains[c].nEnclosing = index.FindEnclosing(static_cast<uint32_t>(c));
    }
}

// An open chain is entered at its start or, reversed, at its end; a closed one at the start of any of
// its paths, a line run winning a tie.
void CPlotPathOptimizer::AppendEntries(size_t c, std::vector<CChainEntry>& entries) const {
    const auto nChain = static_cast<uint32_t>(c);
    const Chain& chain = m_chains[c];
    if (IsOpen(c)) {
        entries.push_back({ChainStart(c), nChain, 0, chain.nHead, false});
        entries.push_back({ChainEnd(c), nChain, 1, chain.nTail, false});
        return;
    }
    uint32_t p = chain.nHead;
    for (uint32_t nSeq = 0; nSeq == 0 || p != chain.nHead; ++nSeq, p = m_paths[p].nNext) {
        entries.push_back({PathStart(p), nChain, nSeq, p, m_paths[p].nKind == pkLineRun});
    }
}

// Key by key from the lowest: the chain with the nearest entry, but first whatever it encloses,
// then the rest of its enclosing chain's contents, then that chain.
void CPlotPathOptimizer::OrderByTravel(const CTravelDistance& distance) {
    const size_t n = m_chains.size();
    std::vector<std::vector<uint32_t>> byKey(256);
    std::vector<uint32_t> nUnplacedInside(n, 0);
    // Counts the directly enclosed chains: with A around B around C, A and B get 1 and C gets 0.
    for (size_t c = 0; c < n; ++c) {
        byKey[m_chains[c].nKey].push_back(static_cast<uint32_t>(c));
        if (m_chains[c].nEnclosing >= 0) {
            ++nUnplacedInside[static_cast<size_t>(m_chains[c].nEnclosing)];
        }
    }
    std::vector<uint32_t> order;
    order.reserve(n);
    std::vector<CChainEntry> entries;
    for (const std::vector<uint32_t>& chains : byKey) {
        if (chains.empty()) {
            continue;
        }
        std::vector<CChainEntry> keyEntries;
        std::unordered_map<int32_t, std::vector<CChainEntry>> groupEntries;
        for (const uint32_t c : chains) {
            entries.clear();
            AppendEntries(c, entries);
            keyEntries.insert(keyEntries.end(), entries.begin(), entries.end());
            if (m_chains[c].nEnclosing >= 0) {
                std::vector<CChainEntry>& group = groupEntries[m_chains[c].nEnclosing];
                group.insert(group.end(), entries.begin(), entries.end());
            }
        }
        CEntryPointIndex keyIndex(std::move(keyEntries));
        std::unordered_map<int32_t, CEntryPointIndex> groups;
        for (auto& [nGroup, groupList] : groupEntries) {
            groups.emplace(nGroup, CEntryPointIndex(std::move(groupList)));
        }
        // Fixes how the chain is entered and takes it out of the indexes it is in, then returns
        // the enclosing chain so that the search goes on among its remaining contents.
        const auto place = [&](const CChainEntry& entry) {
            const size_t c = entry.nChain;
            // Travel goes on from the far end of an open chain, but from the entry of a closed
            // one, whose ring is just turned to begin there.
            if (IsOpen(c)) {
                if (entry.nSeq == 1) {
                    ReverseChain(c);
                }
                m_ptTravel = ChainEnd(c);
            } else {
                m_chains[c].nHead = entry.nPath;
                m_ptTravel = entry.pt;
            }
            order.push_back(entry.nChain);
            keyIndex.RemoveChain(entry.nChain);
            const int32_t nEnclosing = m_chains[c].nEnclosing;
            if (nEnclosing >= 0) {
                groups.at(nEnclosing).RemoveChain(entry.nChain);
                --nUnplacedInside[static_cast<size_t>(nEnclosing)];
            }
            return nEnclosing;
        };
        // A group of -1 searches the whole key. With A around B and D, and B around C, a search
        // that finds A first goes down to B, then C; the order becomes C, B, D, A if B is nearer
        // than D.
        int32_t nGroup = -1;
        for (;;) {
            const CEntryPointIndex& index = nGroup < 0 ? keyIndex : groups.at(nGroup);
            if (const CChainEntry* pBest = index.FindNearest(m_ptTravel, distance)) {
                // Chosen but not yet allowed: its contents come first, so the search moves into
                // its group without placing it.
                if (nUnplacedInside[pBest->nChain] > 0) {
                    nGroup = static_cast<int32_t>(pBest->nChain);
                    continue;
                }
                nGroup = place(*pBest);
                continue;
            }
            if (nGroup < 0) {
                break;
            }
            // Everything inside the group is cut: the enclosing chain itself comes next.
            entries.clear();
            // The group's index holds the contents alone, so the entries of the chain around them
            // are made afresh. There is at least one, so pBest is set.
            AppendEntries(static_cast<size_t>(nGroup), entries);
            const CChainEntry* pBest = nullptr;
            int64_t dBest = 0;
            for (const CChainEntry& entry : entries) {
                const int64_t d = distance(m_ptTravel, entry.pt);
                if (!pBest || entry.Precedes(d, *pBest, dBest)) {
                    pBest = &entry;
                    dBest = d;
                }
            }
            nGroup = place(*pBest);
        }
    }
    // Built apart because entries and nEnclosing go by the old positions while chains are being
    // placed; after the move nEnclosing still holds old positions.
    std::vector<Chain> ordered;
    ordered.reserve(n);
    for (const uint32_t c : order) {
        ordered.push_back(m_chains[c]);
    }
    m_chains = std::move(ordered);
}

int CPlotPathOptimizer::BeginChainWalk(int nChain) {
    if (nChain < 0 || static_cast<size_t>(nChain) >= m_chains.size()) {
        return -1;
    }
    const auto c = static_cast<size_t>(nChain);
    m_nWalkPath = m_chains[c].nHead;
    // The count ends the walk, since the links of a closed chain run round without end. The walk's
    // state is in members, so beginning another replaces it.
    m_nWalkLeft = CountPaths(c);
    m_ptWalkPen = kWalkStart;
    return static_cast<int>(m_nWalkLeft);
}

CPlotPathOptimizer::WalkStep CPlotPathOptimizer::NextPathInChain() {
    if (m_nWalkLeft == 0) {
        return {};
    }
    const uint32_t p = m_nWalkPath;
    WalkStep step{m_paths[p].bReversed ? kReversed : 0, m_paths[p].pTag};
    if (EndDistance(m_ptWalkPen, PathStart(p)) != 0) {
        step.nFlags |= kJoined;
    }
    m_ptWalkPen = PathEnd(p);
    m_nWalkPath = m_paths[p].nNext;
    --m_nWalkLeft;
    return step;
}
