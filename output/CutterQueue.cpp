/*
 * Tells whether a print queue drives a small cutter by trying each such model's driver name on the
 * queue.
 */
#include "output/CutterQueue.h"

#include "common/StringTable.h"
#include "output/PlotterModels.h"
#include "platform/PrintQueueInfo.h"

bool IsCutterQueue(const CPrintQueueInfo& queue) {
    for (const PlotterModelRow& row : GetPlotterModelTable()) {
        if (!IsSmallCutterModel(row.nModelId))
            continue;
        if (queue.HasDriver(LoadString(row.nDriverNameId)))
            return true;
    }
    return false;
}
