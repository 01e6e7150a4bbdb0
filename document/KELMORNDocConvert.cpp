// The start-up conversion of metafiles, its line-only form, and the document's display name.
#include "document/DocStringIds.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "exchange/metafile/MetaFileDC.h"
#include "model/DrawObject.h"

#include <algorithm>
#include <filesystem>

namespace {

void SelectWhere(CDrawPage& page, bool (*pTest)(const CDrawObject&)) {
    for (const auto& pObject : page.m_objects)
        pObject->m_bSelected = pTest(*pObject);
}

} // namespace

std::optional<bool> CKELMORNDoc::ConvertMetafileFile(const std::string& strPath) {
    CMetaFileDC reader;
    CDeviceRect frame;
    if (reader.Load(strPath) != 0 || reader.GetFrame(frame) != 0) {
        if (!m_host.IsCommandLineConversion())
            ShowMessage(kIdsFormatNotSupported);
        return std::nullopt;
    }
    // The paper is the picture's frame, upright, within the range a saved design can be opened
    // with again; the page is the frame.
    COutputSettings& output = m_jobSettings.m_output;
    const int32_t nWidth = frame.right - frame.left;
    const int32_t nHeight = frame.bottom - frame.top;
    output.m_paper.m_nWidth =
        std::clamp(nWidth, COutputSettings::kMinPaperSide, COutputSettings::kMaxPaperWidth);
    output.m_paper.m_nHeight =
        std::clamp(nHeight, COutputSettings::kMinPaperSide, COutputSettings::kMaxPaperHeight);
    output.m_bLandscape = 0;
    const CPointD size{nWidth * 0.01, nHeight * 0.01};
    m_page.m_ptExtMax = size;
    m_page.m_ptLimMax = size;
    TakePageSize();
    const bool bObjects = m_host.ConvertMetafile(*this, strPath);
    TakePageSize();
    SetModifiedFlag(false);
    m_bNeedsSaveAs = false;
    return bObjects;
}

bool CKELMORNDoc::KeepLinesOnly() {
    auto Everything = [](const CDrawObject&) { return true; };
    auto Metafiles = [](const CDrawObject& object) { return object.GetType() == otMetafile; };

    SelectWhere(m_page, Everything);
    CommitSelectionEdits(true);
    m_selection.m_bEditsPending = true;
    if (!CommitUngroup())
        return false;
    CommitSelectionEdits(true);
    DeselectAll();

    SelectWhere(m_page, Metafiles);
    CommitSelectionEdits(true);
    CommitDelete(true);
    CommitSelectionEdits(true);
    DeselectAll();

    SelectWhere(m_page, Everything);
    CommitSelectionEdits(true);
    m_selection.m_bEditsPending = true;
    if (!CommitGroup())
        return false;
    CommitSelectionEdits(true);
    return !m_page.m_objects.empty();
}

std::string CKELMORNDoc::GetDisplayFileName() const {
    // Without a path yet, the title in the document folder gives the name.
    const std::filesystem::path path =
        m_strPathName.empty() ? m_host.GetCutFolder() / m_strTitle : std::filesystem::path(m_strPathName);
    return path.filename().string();
}
