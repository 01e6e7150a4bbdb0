#include "output/CutterQueue.h"

#include "common/StringTable.h"
#include "output/PlotterModels.h"
#include "platform/NoCase.h"
#include "platform/PrintQueueInfo.h"

bool IsCutterQueue(const CPrintQueueInfo& queue) {
    for (const PlotterModelRow& row : GetPlotterModelTable()) {
        if (!IsSmallCutterModel(row.nModelId))
            continue;
        const std::string& strDriver = LoadString(row.nDriverNameId);
        if (!strDriver.empty() &&
            (EqualsNoCase(queue.m_strInfo, strDriver) || EqualsNoCase(queue.m_strMakeAndModel, strDriver)))
            return true;
    }
    return false;
}
