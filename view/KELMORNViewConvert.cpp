// The start-up conversion: a metafile file put down on the page without the pointer.
#include "document/KELMORNDoc.h"
#include "document/PageFit.h"
#include "exchange/metafile/MetaFileDC.h"
#include "view/KELMORNView.h"

bool CKELMORNView::ConvertMetafile(const std::string& strPath, const MetafileDisplayColors& colors,
                                   bool bLinesOnly) {
    m_bShowRegMarks = m_bShowPrintArea = m_bShowCutArea = false;
    auto pReader = std::make_unique<CMetaFileDC>();
    CDeviceRect frame;
    if (pReader->Load(strPath) != 0 || pReader->GetFrame(frame) != 0)
        return false;
    m_doc.m_nToolMode = tmSelect;
    // The picture's box starts at the page's top-left corner.
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    const double dHeight = FitToPage((frame.right - frame.left) * 0.01, (frame.bottom - frame.top) * 0.01,
                                     output.m_dDocWidth, output.m_dDocHeight)
                               .m_dHeight;
    const CPointD ptAt{std::min(m_doc.m_page.m_ptExtMin.x, 0.0), m_doc.m_page.m_ptExtMax.y - dHeight};
    if (!CMetafilePlacement(m_doc, colors).Place(std::move(pReader), ptAt, m_fillCurrent))
        return false;
    if (bLinesOnly && !m_doc.KeepLinesOnly())
        return false;
    m_doc.CommitSelectionEdits(true);
    // What was placed stays selected.
    m_bSelectionActive = !m_doc.m_selection.m_objects.empty();
    m_doc.SetModifiedFlag(false);
    return true;
}
