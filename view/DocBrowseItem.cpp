/*
 * Reads stored documents, either into the item's own members or just for a thumbnail. Both ways go
 * through LoadStoredDocument, which reports a document that loads without objects as having no
 * valid data.
 */
#include "view/DocBrowseItem.h"

#include "common/SettingsContext.h"
#include "document/DocumentFile.h"

namespace {

int32_t LoadStoredDocument(const std::string& strPath, CLayerList& layers, CDrawPage& page,
                           CJobSettings& settings) {
    const DocLoadResult result =
        LoadDocument(strPath, layers, page, settings, GetSettingsContext().m_nSettingUnit);
    if (result == DocLoadResult::loaded && page.m_objects.empty())
        return static_cast<int32_t>(DocLoadResult::noValidData);
    return static_cast<int32_t>(result);
}

} // namespace

bool CDocBrowseItem::LoadContents(CReadingWindow& window) {
    return LoadContentsBy(window, true,
                          [this] { return LoadStoredDocument(m_strPath, m_layers, m_page, m_settings); });
}

bool CDocBrowseItem::RenderThumbnail(CDeviceContext& dc, int nWidth, int nHeight) {
    // Locals, so that drawing a thumbnail leaves the item's loaded contents untouched.
    CLayerList layers;
    CDrawPage page;
    CJobSettings settings;
    m_nLoadResult = LoadStoredDocument(m_strPath, layers, page, settings);
    // Zero is the loaded result; otherwise m_nLoadResult keeps the reason and nothing is drawn.
    if (m_nLoadResult != 0)
        return false;
    m_bShowsRegMarks = settings.m_regMarks.m_bUseRegMarks != 0;
    DrawFitted(dc, page, 0, 0, {nWidth, nHeight}, &settings, true);
    return true;
}
