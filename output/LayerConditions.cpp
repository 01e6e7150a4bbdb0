/*
 * Matches the cut-line rows to the layers by name: missing rows are appended, stale ones erased
 * and the rest renumbered. Rows that stay keep their settings and their order.
 */
#include "output/LayerConditions.h"

#include "model/LayerList.h"
#include "output/ConditionFile.h"
#include "output/CutLineSettings.h"

#include <algorithm>

void RebuildLayerConditions(CCutLineSettings& cutLines, const CLayerList& layers, int nLineKind) {
    std::vector<CCutLine>& rows = cutLines.m_layerRows;
    for (size_t i = 0; i < layers.GetCount(); ++i) {
        const CLayer& layer = layers.GetAt(i);
        // Rows appended in this loop are searched too, so two layers of the same name share one
        // row.
        const bool bHasRow = std::any_of(
            rows.begin(), rows.end(), [&](const CCutLine& row) { return row.m_strName == layer.m_strName; });
        if (bHasRow) {
            continue;
        }
        CCutLine row;
        // Provisional, since erasing rows below can shift the positions.
        row.m_nIndex = static_cast<int32_t>(rows.size());
        row.m_strName = layer.m_strName;
        row.m_crColor = layer.m_crColor;
        row.m_bEnabled = 0;
        row.m_conditions = {CConditionFile::GetDefaultConditionFileName()};
        row.m_nLineKind = nLineKind;
        rows.push_back(std::move(row));
    }
    std::erase_if(rows, [&](const CCutLine& row) { return layers.FindLayer(row.m_strName) < 0; });
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].m_nIndex = static_cast<int32_t>(i);
    }
}
