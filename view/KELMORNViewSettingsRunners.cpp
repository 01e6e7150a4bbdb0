// The dialogs of the document's output: Output Settings, Document Settings and Registration Mark
// Settings, each on copies that go back to the document only on their OK.
#include "common/SettingsContext.h"
#include "dialogs/MediaFiles.h"
#include "dialogs/OutputSettingsDlg.h"
#include "dialogs/RegMarkDlg.h"
#include "dialogs/RegMarkResult.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "output/AppPrinter.h"
#include "output/OutputLayout.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/OutputCommands.h"
#include "view/ViewHost.h"

namespace {

// Output Settings and the registration marks are edited on copies held by a dialog and assigned to
// m_jobSettings once it is accepted; for Document Settings the view asks m_doc to run the dialog
// and reacts to its answer. Accepted output or document settings go through RefreshLayout, so the
// layout is computed from the new values before the page is repainted. Printing, plotting and
// previewing are not done here: their result codes make RunOutputSettings post a command once the
// settings are stored.
constexpr int kPrintResult = 4605;
constexpr int kPlotResult = 4606;
constexpr int kPreviewResult = 4609;

} // namespace

void CKELMORNView::RefreshLayout() {
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    // ComputeLayout is given the settings and not the document, so the current bounds have to be
    // stored in them first.
    output.m_rcOutputBounds = m_doc.GetOutputBounds();
    ComputeLayout(output, false);
}

void CKELMORNView::RunOutputSettings() {
    const int nModel = GetSettingsContext().m_nPlotterModel;
    m_doc.RebuildColorConditions(nModel);
    m_doc.RebuildLayerConditions(nModel);
    CJobSettings& job = m_doc.m_jobSettings;
    CAppPrinter& printer = m_pHost->Printer();
    CDiskMediaFiles mediaFiles;
    COutputSettingsDlg dialog(window(), m_doc.GetHost().GetPrompter(), printer);
    dialog.m_settings.Assign(job.m_output);
    dialog.m_cutLines.Assign(job.m_cutLines);
    dialog.m_regMarks.Assign(job.m_regMarks);
    dialog.m_nTab = m_pHost->GetOutputTab();
    dialog.m_nUnit = GetSettingsContext().m_nSettingUnit;
    dialog.m_nModel = nModel;
    dialog.m_bPrinterReady = m_pHost->IsPrinterReady();
    dialog.m_pProfile = &m_pHost->Profile();
    dialog.m_pMediaFiles = &mediaFiles;
    const int nResult = dialog.exec();
    // The ready state goes back to the host even after Cancel, because the update handler of
    // ID_OUTPUT_SETTINGS enables the command by it.
    m_pHost->SetPrinterReady(dialog.m_bPrinterReady);
    // The three extra codes accept the dialog just as OK does: 4605 stores the settings and then
    // posts ID_FILE_PRINT. With another result the job settings stay as they were.
    if (nResult == QDialog::Accepted || nResult == kPrintResult || nResult == kPlotResult ||
        nResult == kPreviewResult) {
        COutputSettings& output = job.m_output;
        // The caps are read into the dialog's copy before the comparison below; if the printer
        // gives none, the defaults for the chosen orientation stand in.
        if (!printer.GetPrinterCaps(&dialog.m_settings.m_printerCaps))
            printer.GetDefaultCaps(&dialog.m_settings.m_printerCaps, dialog.m_settings.m_bLandscape != 0);
        // The caps are compared on their own, so a change in them alone still stores the settings
        // and marks the document modified. An OK that changed nothing leaves the flag as it was.
        if (output.Differs(dialog.m_settings) || output.m_printerCaps != dialog.m_settings.m_printerCaps) {
            output.Assign(dialog.m_settings);
            m_doc.SetModifiedFlag(true);
        }
        if (job.m_cutLines.Differs(dialog.m_cutLines)) {
            job.m_cutLines.Assign(dialog.m_cutLines);
            m_doc.SetModifiedFlag(true);
        }
        m_pHost->SetOutputTab(dialog.m_nTab);
        RefreshLayout();
        // By now the settings are stored and the layout is fresh, so the posted command works from
        // the new values.
        if (nResult == kPrintResult)
            m_pHost->PostCommand(ID_FILE_PRINT);
        else if (nResult == kPlotResult)
            m_pHost->PostCommand(ID_OUTPUT_PLOTTER);
        else if (nResult == kPreviewResult)
            m_pHost->PostCommand(ID_OUTPUT_PREVIEW);
    }
    InvalidatePage();
}

void CKELMORNView::RunDocumentSettingsCommand() {
    AbandonPendingCreation();
    EndMouseOperation();
    // A refusal ends the command before the page extents, the layout or the modified flag are
    // touched.
    if (!m_doc.RunDocumentSettings(false))
        return;
    m_doc.ApplyPrinterSettings();
    m_doc.InitOutputSettings();
    ResetPageExtents();
    RefreshLayout();
    m_doc.SetModifiedFlag(true);
    InvalidatePage();
}

void CKELMORNView::RunRegMarkSettings() {
    AbandonPendingCreation();
    EndMouseOperation();
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    CRegMarkDlg dialog(window(), m_doc.GetHost().GetPrompter());
    dialog.m_marks.Assign(m_doc.m_jobSettings.m_regMarks);
    dialog.m_context.nUnit = GetSettingsContext().m_nSettingUnit;
    dialog.m_context.nPaperWidth = output.m_paper.m_nWidth;
    dialog.m_context.nPaperHeight = output.m_paper.m_nHeight;
    dialog.m_context.bLandscape = output.m_bLandscape != 0;
    dialog.m_context.bCarrierSheet = output.m_bCarrierSheet != 0;
    dialog.m_nModel = GetSettingsContext().m_nPlotterModel;
    dialog.m_bPrintDirection = m_pHost->GetInsideMessagePrint();
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyRegMarkSettings(m_doc.m_jobSettings, dialog.m_marks);
    m_doc.SetModifiedFlag(true);
    // The print direction belongs to the host and not to the job settings, so it is handed back
    // separately, and only after OK.
    m_pHost->SetInsideMessagePrint(dialog.m_bPrintDirection);
    InvalidatePage();
}

void CKELMORNView::CreateSettingsRunnerCommands() {
    OnCommand(ID_OUTPUT_SETTINGS, [this] {
        AbandonPendingCreation();
        RunOutputSettings();
    });
    OnUpdateCommand(ID_OUTPUT_SETTINGS, [this](CCmdUI& cmdUI) {
        // m_pHost is tested before it is asked for the printer; without a host the command stays
        // greyed, and RunOutputSettings relies on having one.
        cmdUI.Enable(!m_doc.m_bBusy && m_pHost && m_pHost->IsPrinterReady());
    });
    OnCommand(ID_DOCUMENT_SETTINGS, [this] { RunDocumentSettingsCommand(); });
    OnUpdateCommand(ID_DOCUMENT_SETTINGS, [this](CCmdUI& cmdUI) { cmdUI.Enable(!m_doc.m_bBusy); });
    OnCommand(ID_REG_MARK_SETTINGS, [this] { RunRegMarkSettings(); });
    OnUpdateCommand(ID_REG_MARK_SETTINGS, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(CanEdit() && m_pHost && m_doc.m_jobSettings.m_output.m_bWeedBorder == 0);
    });
}
