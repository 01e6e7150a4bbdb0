// Preferences on the main frame: the dialog on the settings block, and what a new plotter model
// changes in the open designs.
#include "app/DesignDocument.h"
#include "app/LineToolBar.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "dialogs/OptGenericDlg.h"
#include "output/PlotterModels.h"

namespace {

constexpr uint32_t kModelChangedId = 1170;

// Every open design forgets its printer and looks for the cutter of the model.
void FindPrintersForModel(int nModel) {
    const CMainApp* pApp = CMainApp::Get();
    if (!pApp || !pApp->m_pDesignTemplate)
        return;
    for (const auto& pDocument : pApp->m_pDesignTemplate->GetDocuments()) {
        auto* pDesign = dynamic_cast<CDesignDocument*>(pDocument.get());
        if (!pDesign)
            continue;
        COutputSettings& output = pDesign->GetDesign().m_jobSettings.m_output;
        output.m_strPrinter.clear();
        output.m_strDriver.clear();
        output.m_strPort.clear();
        if (IsCarrierOnlyModel(nModel))
            output.m_bCarrierSheet = 1;
        pDesign->FindPlotterPrinter(output);
        pDesign->UpdateAllViews(pDesign->GetDesign());
    }
}

} // namespace

void CMainFrame::OnPreferences() {
    COptGenericDlg dialog(this);
    dialog.m_nPlotterModel = m_settings.m_nPlotterModel;
    dialog.m_nStepSizeIndex = m_settings.m_nStepSizeName;
    dialog.m_nSettingUnit = m_settings.m_nSettingUnit;
    dialog.m_strHeader = m_settings.m_strPlotHeader;
    dialog.m_strFooter = m_settings.m_strPlotFooter;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The scans' workers read the settings while they draw.
    StopBrowseScans();
    const bool bNewModel = dialog.m_nPlotterModel != m_settings.m_nPlotterModel;
    m_settings.m_nStepSizeName = dialog.m_nStepSizeIndex;
    m_settings.m_nSettingUnit = dialog.m_nSettingUnit;
    m_settings.m_strPlotHeader = dialog.m_strHeader;
    m_settings.m_strPlotFooter = dialog.m_strFooter;
    if (bNewModel) {
        CMainApp::Get()->Prompter().MessageBoxId(kModelChangedId, PromptButtons::ok, PromptIcon::none);
        m_settings.m_nPlotterModel = dialog.m_nPlotterModel;
    }
    // The printer search goes by the model in the context.
    UpdateSettingsContext();
    if (bNewModel) {
        FindPrintersForModel(m_settings.m_nPlotterModel);
        ShowPlotterBarForModel(true);
    }
    LineToolBar().ClearControls();
}
