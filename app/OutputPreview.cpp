// The main frame's side of the output preview: the preview window made over the design of an
// editing view, and this window out of the way while it is open.
#include "app/MainFrame.h"
#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "view/FramePreview.h"
#include "view/KELMORNView.h"

bool CMainFrame::ShowOutputPreview(CKELMORNView& view) {
    if (m_pPreview)
        m_pPreview->close();
    CFramePreview* pPreview = m_pfnCreatePreview
                                  ? m_pfnCreatePreview(view)
                                  : new CFramePreview(view.GetDesignDocument(), view.GetDocument(), this);
    if (!pPreview)
        return false;
    m_pPreview = pPreview;
    CViewPreview& preview = pPreview->GetView();
    preview.m_pEditingView = &view;
    preview.m_nPlotterModel = GetSettingsContext().m_nPlotterModel;
    preview.m_bCarrierSheet = view.GetDesignDocument().m_jobSettings.m_output.m_bCarrierSheet != 0;
    preview.m_bFeedStrip = m_settings.m_nInsideMessagePrint != 0;
    if (isMaximized())
        pPreview->showMaximized();
    else
        pPreview->show();
    // Fitted once the window has its size.
    preview.OnInitialUpdate();
    hide();
    setEnabled(false);
    return true;
}
