// Output to the plotter: the Output dialog asks for copies and pages, then the document's job runs.
#include "common/SettingsContext.h"
#include "dialogs/OutputDlg.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/OutputCommands.h"
#include "view/ViewHost.h"

#include <algorithm>

// Two command ids share one handler, which ends any pending creation and mouse operation and has
// the document prepare its cut paths before the dialog opens. The dialog's answers reach the
// output callback only through the document's output settings, since the callback takes no
// arguments. RunPlotterOutput calls it unchecked and relies on the update handler to disable the
// commands while none is set.
void CKELMORNView::CreateOutputCommands() {
    for (const uint32_t nID : {ID_OUTPUT_CUT, ID_OUTPUT_PLOTTER}) {
        OnCommand(nID, [this] {
            AbandonPendingCreation();
            EndMouseOperation();
            m_doc.PrepareCutPaths();
            RunPlotterOutput();
            InvalidatePage();
        });
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) {
            cmdUI.Enable(!m_doc.m_bBusy && m_pfnOutputToPlotter && m_pHost && m_pHost->IsPrinterReady() &&
                         !m_doc.m_jobSettings.m_output.m_strPrinter.empty());
        });
    }
}

bool CKELMORNView::RunPlotterOutput() {
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    COutputDlg dialog(window(), m_doc.GetHost().GetPrompter());
    dialog.m_nCaptionId = 732;
    dialog.m_nKindId = 742;
    dialog.m_strPrinter = output.m_strPrinter;
    dialog.m_strPort = output.m_strPort;
    dialog.m_nCopies = 1;
    dialog.m_nModel = GetSettingsContext().m_nPlotterModel;
    // With no page frames the dialog is still given one page.
    dialog.m_nPageCount = std::max(1, static_cast<int>(output.m_pageFrames.size()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Stored only on acceptance, so a cancelled dialog leaves the earlier settings alone.
    output.m_nCopies = dialog.m_nCopies;
    output.m_nPageFrom = dialog.m_nPageFrom;
    output.m_nPageTo = dialog.m_nPageTo;
    m_pfnOutputToPlotter();
    return true;
}
