/*
 * Turns the page's output objects into an ordered list of cut chains. BuildCutPathList derives a
 * key for each object from the condition table and, depending on the cut-order mode, sends the
 * objects through one optimiser run or one run per row. Each run feeds a fresh optimiser, and
 * WalkCutChains reads the ordered chains back into a list of the run's own, so a failed run can be
 * replaced by page order without leaving traces. The job's path list is replaced only after the
 * new one is finished.
 */
#include "output/CutPathBuilder.h"

#include "common/StringTable.h"
#include "common/UnitHelpers.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "output/CutConditionTable.h"
#include "output/CutPathFeeder.h"
#include "output/JobSettings.h"
#include "output/PlotPathOptimizer.h"
#include "output/PlotterModels.h"
#include "platform/ProgressSink.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr uint32_t kSortingTextId = 1216;
constexpr int32_t kUnsetCutOrderMode = 255;
constexpr uint8_t kLastKey = 255;

enum CutOrderMode : int32_t { comByCondition = 0, comByLayerRow = 1, comByColorRow = 2, comOneKey = 3 };

bool IsOutputObject(const CDrawObject& object) {
    return object.m_bOutput && !object.m_bDeleted;
}

// One chain of one path per object, in the order given.
void AppendPageOrder(CPathList& paths, const std::vector<size_t>& objects) {
    for (const size_t nObject : objects) {
        CPointList chain;
        // The -1 stands where an optimised path has its contour number; the two zeros mean neither
        // reversed nor joined.
        chain.m_points.push_back({static_cast<int32_t>(nObject), -1, 0, 0});
        paths.Append(chain);
    }
}

// What every run shares.
struct CRunSettings {
    int32_t nDistance1 = 0;
    int32_t nDistance2 = 0;
    int nFlags = 0;
    int nDirection = 0;
    double dScale = 0;
};

// One optimiser run over the objects with their keys; page order for them when it loses anything.
void RunOptimizer(const CDrawPage& page, const std::vector<size_t>& objects, const std::vector<uint8_t>& keys,
                  const CRunSettings& settings, CPathList& paths, CProgressSink& progress) {
    if (objects.empty()) {
        return;
    }
    // Init takes the total number of tags, so they are counted before anything is fed.
    size_t nTags = 0;
    for (const size_t nObject : objects) {
        nTags += CountCutTags(*page.m_objects[nObject]);
    }
    CPlotPathOptimizer optimizer;
    bool bComplete =
        optimizer.Init(nTags, settings.nDistance1, settings.nDistance2) == CPlotPathOptimizer::rOk;
    size_t nTag = 0;
    for (size_t i = 0; i < objects.size() && bComplete; ++i, ++nTag) {
        bComplete = FeedObjectPaths(page, objects[i], nTag, keys[i], optimizer, settings.dScale);
    }
    // Chains are gathered apart from the result because a walk can fail halfway; chains already
    // appended would then be cut a second time by the page-order fallback.
    CPathList run;
    if (bComplete && WalkCutChains(run, settings.nFlags, settings.nDirection, optimizer, progress)) {
        for (const CPointList& chain : run.m_chains) {
            paths.Append(chain);
        }
        return;
    }
    AppendPageOrder(paths, objects);
}

} // namespace

int CutOrderDirection(int nRotation, int nModel, bool bLandscape) {
    // A small cutter in portrait turns rotation 0 into 270, which gives direction 3, and 90 into
    // 360, which wraps to 0 and gives direction 0. One subtraction is enough for rotations below
    // 360. Angles that are not a multiple of 90 give 0.
    if (IsSmallCutterModel(nModel) && !bLandscape) {
        nRotation += 270;
        if (nRotation >= 360) {
            nRotation -= 360;
        }
    }
    switch (nRotation) {
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return 0;
    }
}

int CutOrderFlags(int nLevel) {
    // Both limits belong to the lower band: 30 is directional, 31 and 70 use the collection order,
    // and 71 is nearest.
    if (nLevel <= 30) {
        return CPlotPathOptimizer::ofDirectional;
    }
    return nLevel > 70 ? CPlotPathOptimizer::ofNearest : CPlotPathOptimizer::ofCollectionOrder;
}

bool WalkCutChains(CPathList& paths, int nFlags, int nDirection, CPlotPathOptimizer& optimizer,
                   CProgressSink& progress) {
    const int nChains = optimizer.OrderChains(nFlags, nDirection);
    // A lost path is as bad as a failed ordering: the chains would look complete but lack
    // something that was fed.
    if (nChains < 0 || optimizer.HasLostPaths()) {
        return false;
    }
    for (int i = 0; i < nChains; ++i) {
        CPointList chain;
        // BeginChainWalk gives the number of steps in chain i, and NextPathInChain then delivers
        // them one by one, so the walk of one chain must end before the next begins.
        for (int n = optimizer.BeginChainWalk(i); n > 0; --n) {
            const CPlotPathOptimizer::WalkStep step = optimizer.NextPathInChain();
            // Earlier chains are already in the list at this point, so a caller has to discard it
            // on false.
            if (!step.pTag) {
                return false;
            }
            chain.m_points.push_back({step.pTag->nObject, step.pTag->nContour,
                                      (step.nFlags & CPlotPathOptimizer::kReversed) ? 1 : 0,
                                      (step.nFlags & CPlotPathOptimizer::kJoined) ? 1 : 0});
            progress.OffsetPos(1);
        }
        if (!chain.m_points.empty()) {
            paths.Append(chain);
        }
    }
    return true;
}

bool BuildCutPathList(CDrawPage& page, CJobSettings& job, const CCutPathInputs& inputs,
                      CProgressSink& progress) {
    CPathList paths;
    // The whole path list is replaced later, so the extra points are carried over now.
    paths.m_extraPoints = job.m_paths.m_extraPoints;
    CCutConditionTable table;
    if (!table.Prepare(job, inputs.nModel)) {
        return false;
    }
    // With no pass to cut, the job gets a list without chains. This comes before progress.Begin,
    // so no End is owed.
    if (table.GetPassCount() == 0) {
        job.m_paths = paths;
        return true;
    }
    // Only the first pass is built, so the sort keys come from the first condition of each row,
    // whatever the number of passes.
    table.BuildPass(0, inputs.nModel);

    const COutputSettings& output = job.m_output;
    CLayoutSettings& order = job.m_cutOrder;
    CRunSettings settings;
    // An unknown step size leaves nothing to measure travel by: page order.
    const bool bPageOrder = inputs.bSortNoneDisable || inputs.nStepSize <= 0;
    if (!bPageOrder) {
        // Steps per millimetre, scaled: a scale of 100 and a step of 50 micrometres give 100 * 20
        // * 0.01 = 20.
        settings.dScale = output.m_nScale * (1000.0 / inputs.nStepSize) * 0.01;
    }
    // The first distance is held in units a tenth as large as the second's: at 20 steps, a value
    // of 5 gives 10 steps here, while 5 in the second gives 100.
    settings.nDistance1 = MulToInt(order.m_nJoinDistance1 * settings.dScale * 0.1, 1);
    settings.nDistance2 = MulToInt(order.m_nJoinDistance2 * settings.dScale, 1);
    settings.nDirection =
        CutOrderDirection(output.m_nOutputRotation, inputs.nModel, output.m_bLandscape != 0);
    settings.nFlags = CutOrderFlags(order.m_nOptimizeLevel);

    // The range is doubled because progress moves once as objects are collected and again as paths
    // are walked; page order moves by two per object instead.
    progress.Begin(LoadString(kSortingTextId), static_cast<int>(2 * CountCutPaths(page)));
    const bool bByLayer = job.m_cutLines.m_nCutMode == 1;
    // A row without a condition for the first pass is keyed to be cut last.
    const auto keyOf = [&](const CDrawObject& object) {
        const int32_t nNumber =
            table.GetCondition(bByLayer ? object.m_nLayerIndex : object.m_nColorIndex).m_nNumber;
        // Conditions read from files have numbers 1 to 8, so the 255 that replaces -1 sorts behind
        // them. The range test keeps a larger number from wrapping in the cast, as 300 would to
        // 44.
        return nNumber >= 0 && nNumber <= kLastKey ? static_cast<uint8_t>(nNumber) : kLastKey;
    };
    // Runs the optimiser over the output objects that the filter selects.
    const auto run = [&](const std::function<bool(const CDrawObject&)>& select, bool bStepAll, bool bOneKey) {
        std::vector<size_t> objects;
        std::vector<uint8_t> keys;
        for (size_t i = 0; i < page.m_objects.size(); ++i) {
            const CDrawObject& object = *page.m_objects[i];
            const bool bSelected = IsOutputObject(object) && select(object);
            // Runs made per row step only for their own objects; otherwise 10 objects and 4 rows
            // would move the progress by 40 instead of at most 10.
            if (bStepAll || bSelected) {
                progress.OffsetPos(1);
            }
            if (bSelected) {
                objects.push_back(i);
                keys.push_back(bOneKey ? 1 : keyOf(object));
            }
        }
        RunOptimizer(page, objects, keys, settings, paths, progress);
    };
    const auto all = [](const CDrawObject&) { return true; };

    if (bPageOrder) {
        std::vector<size_t> objects;
        for (size_t i = 0; i < page.m_objects.size(); ++i) {
            progress.OffsetPos(2);
            if (IsOutputObject(*page.m_objects[i])) {
                objects.push_back(i);
            }
        }
        AppendPageOrder(paths, objects);
    } else {
        // Left at 255, the mode would match no case below and no chain would be appended.
        if (order.m_nCutOrderMode == kUnsetCutOrderMode) {
            order.m_nCutOrderMode = comByCondition;
        }
        switch (order.m_nCutOrderMode) {
        case comByCondition:
            run(all, true, false);
            break;
        case comByLayerRow:
            // A separate run per row keeps the order of the rows: chains of the first come before
            // those of the second, and no chain mixes objects of two rows.
            for (const CCutLine& row : job.m_cutLines.m_layerRows) {
                run([&](const CDrawObject& object) { return object.m_nLayerIndex == row.m_nIndex; }, false,
                    false);
            }
            break;
        case comByColorRow:
            for (const CCutLine& row : job.m_cutLines.m_colorRows) {
                run([&](const CDrawObject& object) { return object.m_nColorIndex == row.m_nIndex; }, false,
                    false);
            }
            break;
        case comOneKey:
            // Every object gets the key 1, so the conditions have no influence on the order.
            run(all, true, true);
            break;
        default:
            break;
        }
    }
    job.m_paths = std::move(paths);
    progress.End();
    return true;
}
