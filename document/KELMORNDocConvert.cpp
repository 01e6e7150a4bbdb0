// The line-only conversion of the start-up and the document's display name.
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "model/DrawObject.h"

#include <filesystem>

namespace {

void SelectWhere(CDrawPage& page, bool (*pTest)(const CDrawObject&)) {
    for (const auto& pObject : page.m_objects)
        pObject->m_bSelected = pTest(*pObject);
}

} // namespace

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
