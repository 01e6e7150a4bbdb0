#pragma once
// Decides in which order and direction the page's output objects are cut, and which follow one
// another without a pen lift, and stores the result as the job settings' path list. The points
// stay in page coordinates: the output rotation only chooses the optimiser's start edge.

#include "output/PathList.h"

class CDrawPage;
class CJobSettings;
class CPlotPathOptimizer;
class CProgressSink;

struct CCutPathInputs {
    int nModel = 101;
    int nStepSize = 50;            // micrometres
    bool bSortNoneDisable = false; // keep page order
};

// Replaces job.m_paths (keeping its extra points); false, changing nothing, when the condition
// table cannot be prepared. A cut-order mode of 255 is stored back as 0. A run of the optimiser
// that loses something falls back to page order, so that every output object is cut.
bool BuildCutPathList(CDrawPage& page, CJobSettings& job, const CCutPathInputs& inputs,
                      CProgressSink& progress);

// The optimiser's start edge (see CTravelDistance) for the output rotation: a small cutter cuts a
// portrait page turned by a quarter.
int CutOrderDirection(int nRotation, int nModel, bool bLandscape);
// The ordering flags of an optimisation level: up to 30 directional, above 70 plain nearest, else
// the collection order.
int CutOrderFlags(int nLevel);

// Orders the optimiser's chains and appends a chain of path points for each. False when something
// fed was not stored, the ordering failed or a path has no tag: the order then leaves objects out.
bool WalkCutChains(CPathList& paths, int nFlags, int nDirection, CPlotPathOptimizer& optimizer,
                   CProgressSink& progress);
