// Line Settings and Fill Settings: the selection's attributes, or the current ones when nothing is
// selected, edited in their dialog and given back to the selection and the bars.
#include "common/SettingsContext.h"
#include "dialogs/GradationPage.h"
#include "dialogs/LineSettingDlg.h"
#include "dialogs/SolidSetPropSheet.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "view/AttributeCommands.h"
#include "view/KELMORNView.h"
#include "view/ViewHost.h"

void CKELMORNView::CreateAttributeCommands() {
    OnCommand(ID_LINE_SETTINGS, [this] { RunLineSettings(); });
    OnCommand(ID_FILL_SETTINGS, [this] { RunFillSettings(); });
    for (const uint32_t nID : {ID_LINE_SETTINGS, ID_FILL_SETTINGS})
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) { cmdUI.Enable(CanEdit() && !m_bClipImage && m_pHost); });
}

void CKELMORNView::CommitAttributeEdits() {
    if (!m_doc.m_selection.m_bEditsPending)
        return;
    if (!m_doc.CommitSelectionEdits(false)) {
        m_doc.m_nToolMode = tmSelect;
        EndMouseOperation();
    }
    m_doc.SetModifiedFlag(true);
    InvalidatePage();
}

void CKELMORNView::RunLineSettings() {
    AbandonPendingCreation();
    const bool bSelected = CollectSelection(nullptr, false) != 0;
    const CLineAttributes line = bSelected ? m_lineSelection : m_lineCurrent;
    CLineSettingDlg dialog(window(), m_doc.GetHost().GetPrompter());
    dialog.m_nStyle = line.m_nStyle;
    dialog.m_nWidth = line.m_nWidth;
    dialog.m_crColor = line.m_crColor;
    dialog.m_customColors = m_pHost->GetCustomColors();
    dialog.m_nUnit = GetSettingsContext().m_nSettingUnit;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const CLineAttributes chosen{dialog.m_crColor, dialog.m_nStyle, dialog.m_nWidth};
    if (bSelected) {
        m_lineSelection = chosen;
        ApplyLineAttributes(chosen);
    } else {
        m_lineCurrent = chosen;
    }
    m_pHost->ShowLineAttributes(chosen);
    m_pHost->SetCustomColors(dialog.m_customColors);
    CommitAttributeEdits();
}

void CKELMORNView::RunFillSettings() {
    AbandonPendingCreation();
    const bool bSelected = CollectSelection(nullptr, false) != 0;
    CSolidSetPropSheet sheet(CSolidSetPropSheet::kCaptionId, window());
    sheet.FillPage().m_fill = bSelected ? m_fillSelection : m_fillCurrent;
    sheet.FillPage().m_customColors = m_pHost->GetCustomColors();
    if (sheet.exec() != QDialog::Accepted)
        return;
    const CFillRecord chosen = sheet.FillPage().m_fill;
    if (bSelected) {
        m_fillSelection = chosen;
        ApplyFillAttributes(chosen);
    } else {
        m_fillCurrent = chosen;
    }
    m_pHost->ShowFillAttributes(chosen);
    m_pHost->SetCustomColors(sheet.FillPage().m_customColors);
    CommitAttributeEdits();
}
