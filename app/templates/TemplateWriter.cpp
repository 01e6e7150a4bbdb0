/*
 * Builds a layer list, page and job settings in memory from one table entry, then saves them under
 * the entry's file name and passes the result back.
 */
#include "app/templates/TemplateWriter.h"

#include "document/ColorConditions.h"
#include "document/DocumentFile.h"
#include "model/DrawObject.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "output/JobSettings.h"

DocSaveResult WriteTemplate(const CTemplateEntry& entry, const std::filesystem::path& folder) {
    CLayerList layers;
    layers.AddDefaultLayerIfEmpty();
    CDrawPage page;
    // The page is the figures' box, which the picker's thumbnail fills.
    page.m_ptExtMax = {entry.m_rcBox.maxX, entry.m_rcBox.maxY};
    CJobSettings settings;
    for (const CTemplateFigure& figure : entry.m_figures) {
        std::unique_ptr<CDrawObject> pObject = MakeFigureObject(figure);
        // Layer 0 exists because the default layer was added before the loop.
        pObject->m_strLayer = layers.GetAt(0).m_strName;
        pObject->FindLayerIndex(layers);
        pObject->m_nGroupId = entry.m_bGrouped ? 0 : -1;
        // The colour row is registered before the move below, which leaves pObject empty.
        RegisterObjectColor(settings.m_cutLines, *pObject, 0);
        page.m_objects.push_back(std::move(pObject));
    }
    return SaveDocument((folder / entry.m_strFileName).string(), layers, page, settings);
}
