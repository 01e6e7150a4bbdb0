#include "document/BorderLines.h"

#include "common/RectD.h"
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "model/PolylineObject.h"
#include "output/CutPathBuilder.h"
#include "output/CutPathFeeder.h"
#include "output/PathList.h"
#include "output/PlotPathOptimizer.h"
#include "platform/HeadlessProgressSink.h"

#include <array>
#include <cmath>
#include <new>

namespace {

// The upper and right edges lie this far inside the rectangle.
constexpr double kInset = 0.1;
// A shorter tile side is not worth a cut.
constexpr double kShortestTileSide = 1.0;
// Every border line is cut with the same key, in the order added.
constexpr uint8_t kBorderKey = 1;

} // namespace

bool AddBorderRect(CDrawPage& page, const CRectD& rect, int32_t nColorIndex) {
    try {
        auto pBorder = std::make_unique<CPolylineObject>();
        const double x1 = rect.maxX - kInset;
        const double y1 = rect.maxY - kInset;
        for (const auto& [x, y] :
             {std::pair{rect.minX, rect.minY}, std::pair{rect.minX, y1}, std::pair{x1, y1},
              std::pair{x1, rect.minY}, std::pair{rect.minX, rect.minY}})
            pBorder->m_vertices.push_back({x, y});
        pBorder->m_bOutput = true;
        pBorder->m_nColorIndex = nColorIndex;
        pBorder->RecalcBounds();
        page.m_objects.push_back(std::move(pBorder));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void AddTileBorderLines(CPathList& list, CDrawPage& page, const CRectD& rect, int32_t nColorIndex,
                        const CTilePosition& tile) {
    const double x1 = rect.maxX - kInset;
    const double y1 = rect.maxY - kInset;
    const std::array<CPointD, 5> corners{CPointD{x1, rect.minY}, CPointD{rect.minX, rect.minY},
                                         CPointD{rect.minX, y1}, CPointD{x1, y1}, CPointD{x1, rect.minY}};
    // Edge e runs from corner e to corner e + 1: the lower, left, upper and right side.
    const std::array<bool, 4> bNeighbour{tile.nRow<tile.nRows - 1, tile.nColumn> 0, tile.nRow > 0,
                                         tile.nColumn < tile.nColumns - 1};
    const size_t nFirst = page.m_objects.size();
    for (size_t e = 0; e < bNeighbour.size(); ++e) {
        const CPointD& from = corners[e];
        const CPointD& to = corners[e + 1];
        if (!bNeighbour[e] || std::hypot(to.x - from.x, to.y - from.y) < kShortestTileSide)
            continue;
        auto pLine = std::make_unique<CLineObject>();
        pLine->m_ptStart = from;
        pLine->m_ptEnd = to;
        pLine->m_bOutput = true;
        pLine->m_nColorIndex = nColorIndex;
        pLine->RecalcBounds();
        page.m_objects.push_back(std::move(pLine));
    }
    const size_t nLines = page.m_objects.size() - nFirst;
    if (nLines == 0)
        return;

    CPlotPathOptimizer optimizer;
    bool bOrdered = optimizer.Init(nLines, 0, 0) == CPlotPathOptimizer::rOk;
    size_t nTag = 0;
    for (size_t i = nFirst; i < page.m_objects.size() && bOrdered; ++i, ++nTag)
        bOrdered = FeedObjectPaths(page, i, nTag, kBorderKey, optimizer, 1.0);
    CHeadlessProgressSink progress;
    CPathList ordered;
    if (bOrdered && WalkCutChains(ordered, CPlotPathOptimizer::ofCollectionOrder, 0, optimizer, progress)) {
        for (const CPointList& chain : ordered.m_chains)
            list.Append(chain);
        return;
    }
    // Without the optimiser (out of memory) each line is cut on its own, still in order.
    for (size_t i = nFirst; i < page.m_objects.size(); ++i) {
        CPointList chain;
        chain.m_points.push_back({static_cast<int32_t>(i), -1, 0, 0});
        list.Append(chain);
    }
}
