#pragma once
// Decides in which order and direction the outlines of a cutting job are cut. The caller feeds
// every outline as pen primitives in plotter steps, each with a key (its condition group, cut in
// increasing order) and a tag (what the outline stands for). Touching outlines are linked into
// chains, chains whose ends meet are closed, and the chains are ordered key by key so that the knife
// travels little, leaves its start edge reluctantly and cuts whatever a chain encloses before the
// chain itself. The caller then walks the ordered chains.
//
// One instance serves one run: Init, primitives, OrderChains once, the walk of each chain.

#include "output/PathTag.h"
#include "output/StepPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CChainEndIndex;
class CEntryPointIndex;
class CTravelDistance;
struct CChainEntry;
struct CStepBox;

class CPlotPathOptimizer {
public:
    enum Result : int {
        rOk = 0,
        rBadPrimitive = -1, // a spline of fewer than two points
        rNoRecordRoom = -2, // the path or chain records could not grow
        rNoPointRoom = -3,  // no point block could be started
    };
    // Ordering flags: none keeps the collection order.
    enum OrderFlags : int { ofCollectionOrder = 0, ofNearest = 1, ofDirectional = 2 };
    // Walk flags of a path.
    static constexpr uint32_t kReversed = 0x1;
    static constexpr uint32_t kJoined = 0x100;

    struct EllipseParams {
        int32_t cx = 0;
        int32_t cy = 0;
        int32_t a = 0; // semi-axes
        int32_t b = 0;
        int32_t nStart = 0; // polar angles in the ellipse's own axes, thousandths of a degree
        int32_t nEnd = 0;
        int32_t nRotation = 0;
    };

    struct WalkStep {
        uint32_t nFlags = 0;
        const CPathTag* pTag = nullptr; // none past the chain's last path
    };

    CPlotPathOptimizer();
    ~CPlotPathOptimizer();
    CPlotPathOptimizer(const CPlotPathOptimizer&) = delete;
    CPlotPathOptimizer& operator=(const CPlotPathOptimizer&) = delete;

    // Holds nPathCount tags; the distances (steps) are the join distances of the first and the
    // second joining pass. rNoPointRoom when memory runs out, and then nothing is held.
    int Init(size_t nPathCount, int32_t nDistance1, int32_t nDistance2);
    // A tag of the table, to fill and pass with primitives; nullptr outside the table.
    CPathTag* GetTag(size_t nIndex);

    // Each returns rOk or a negative result. A primitive that fails is not stored, and
    // HasLostPaths says so from then on.
    int MoveTo(uint8_t nKey, CStepPoint pt, const CPathTag* pTag);
    int LineTo(uint8_t nKey, CStepPoint pt, const CPathTag* pTag);
    int AddCircle(uint8_t nKey, CStepPoint centre, int32_t nRadius, const CPathTag* pTag);
    // Counter-clockwise from a0 to a1 (thousandths of a degree, a1 >= a0).
    int AddArc(uint8_t nKey, CStepPoint centre, int32_t nRadius, int32_t a0, int32_t a1,
               const CPathTag* pTag);
    int AddSpline(uint8_t nKey, std::span<const CStepPoint> points, const CPathTag* pTag);
    int AddEllipse(uint8_t nKey, const EllipseParams& params, const CPathTag* pTag);

    // Something fed could not be stored: the order would leave it out.
    bool HasLostPaths() const { return m_bLostPaths; }

    // Joins, closes and orders the chains; nDirection 0-3 picks the start edge (see
    // CTravelDistance). Returns the number of chains, or -1 when the last path could not be stored.
    int OrderChains(int nFlags, int nDirection);
    // The number of paths of ordered chain i, or -1 when there is no such chain.
    int BeginChainWalk(int nChain);
    WalkStep NextPathInChain();

    void FreeAll();

private:
    enum class PenState : char { up = 'U', lineRun = 'D', arc = 'A', spline = 'S', ellipse = 'E' };

    struct Path {
        CStepPoint* pPoints = nullptr;
        uint32_t nNext = 0; // 1-based path indices within the chain
        uint32_t nPrev = 0;
        uint32_t nCount = 0;
        uint8_t nKey = 0;
        uint8_t nKind = 0;
        bool bReversed = false; // traversed from its last point to its first
        const CPathTag* pTag = nullptr;
    };
    struct Chain {
        uint32_t nHead = 0; // 0: merged into another chain
        uint32_t nTail = 0; // 0: closed, its paths form a ring
        uint8_t nKey = 0;
        int32_t nEnclosing = -1; // the chain whose box holds this one's
    };
    struct Block {
        std::unique_ptr<CStepPoint[]> pPoints;
        size_t nSize = 0;
    };

    // Points.
    int EnsureRoom(size_t nNeeded, bool bCarryRun);
    void WritePoint(CStepPoint pt);
    int Fail(int nResult);

    // Paths.
    int BeginPath(uint8_t nKey, uint8_t nKind);
    void FinishPath(uint32_t nPath);
    CStepPoint PathStart(uint32_t nPath) const;
    CStepPoint PathEnd(uint32_t nPath) const;
    int64_t EndDistance(CStepPoint a, CStepPoint b) const;
    void Link(uint32_t nFrom, uint32_t nTo);

    // Chains.
    bool IsOpen(size_t c) const { return m_chains[c].nTail != 0; }
    CStepPoint ChainStart(size_t c) const { return PathStart(m_chains[c].nHead); }
    CStepPoint ChainEnd(size_t c) const { return PathEnd(m_chains[c].nTail); }
    size_t CountPaths(size_t c) const;
    void AddChain(uint32_t nPath, bool bClosed);
    void IndexEnds(size_t c);
    void UnindexEnds(size_t c);
    void CloseChain(size_t c);
    void ReverseChain(size_t c);
    void AppendChain(size_t c, size_t j);
    void PrependChain(size_t c, size_t j);
    void GreedyJoin(size_t c, bool bAtEnd);
    void JoinOpenChains();
    void CloseMeetingChains();
    void Compact();
    void RebuildEndIndex();

    // Ordering.
    std::vector<CStepBox> ComputeBoxes() const;
    void FindEnclosures(const std::vector<CStepBox>& boxes);
    void AppendEntries(size_t c, std::vector<CChainEntry>& entries) const;
    void OrderByTravel(const CTravelDistance& distance);

    std::vector<CPathTag> m_tags;
    std::vector<Block> m_blocks;
    CStepPoint* m_pWrite = nullptr;
    size_t m_nFree = 0;
    std::vector<Path> m_paths; // index 0 unused
    std::vector<Chain> m_chains;
    std::unique_ptr<CChainEndIndex> m_pEnds; // the open chains' ends

    int64_t m_nTolerance1 = 1;
    int64_t m_nTolerance2 = 1;
    int64_t m_nJoinTolerance = 1;
    const CPathTag* m_pCurrentTag = nullptr;
    uint8_t m_nCurrentKey = 0;
    PenState m_penState = PenState::up;
    CStepPoint m_ptPending;
    CStepPoint m_ptPen;
    uint32_t m_nCurrentPath = 0;
    bool m_bLostPaths = false;

    CStepPoint m_ptTravel;
    uint32_t m_nWalkPath = 0;
    size_t m_nWalkLeft = 0;
    CStepPoint m_ptWalkPen;
};
