// Line Settings and Fill Settings: the selection's attributes, or the current ones when nothing is
// selected, edited in their dialog and given back to the selection and the bars; Position Settings:
// where the selection stands, edited and applied to it.
#include "common/SettingsContext.h"
#include "dialogs/GradationPage.h"
#include "dialogs/LineSettingDlg.h"
#include "dialogs/PropertiesPositionPage.h"
#include "dialogs/PropertiesSheet.h"
#include "dialogs/SolidSetPropSheet.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "view/AttributeCommands.h"
#include "view/KELMORNView.h"
#include "view/ViewHost.h"

// Connects the line, fill and position commands to handlers that share one path: drop a half-made
// object, collect the selection, run a modal dialog, and on OK store the result, apply it and
// commit. Line and fill fall back to the current attributes when nothing is collected, while
// position then returns without a dialog. The selection attributes are read only after
// CollectSelection has run. All three end in CommitAttributeEdits, which acts only when an edit is
// pending.
void CKELMORNView::CreateAttributeCommands() {
    OnCommand(ID_LINE_SETTINGS, [this] { RunLineSettings(); });
    OnCommand(ID_FILL_SETTINGS, [this] { RunFillSettings(); });
    // No active selection is asked for, because these two also edit the current attributes. The
    // host is required since both handlers use m_pHost without testing it.
    for (const uint32_t nID : {ID_LINE_SETTINGS, ID_FILL_SETTINGS})
        OnUpdateCommand(nID, [this](CCmdUI& cmdUI) { cmdUI.Enable(CanEdit() && !m_bClipImage && m_pHost); });
    OnCommand(ID_POSITION_SETTINGS, [this] { RunPositionSettings(); });
    OnUpdateCommand(ID_POSITION_SETTINGS, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_bSelectionActive && CanEdit() && !m_bClipImage);
    });
}

void CKELMORNView::RunPositionSettings() {
    AbandonPendingCreation();
    CSelectionPosition position;
    if (CollectSelection(&position, false) == 0)
        return;
    const COutputSettings& output = m_doc.m_jobSettings.m_output;
    const auto& objects = m_doc.m_selection.m_objects;
    CPropertiesSheet sheet(CPropertiesSheet::kPositionCaptionId, window(), m_doc.GetHost().GetPrompter());
    CPropertiesPositionPage& page = sheet.PositionPage();
    page.m_dX = position.m_dLeft;
    page.m_dY = position.m_dTop;
    page.m_dWidth = position.m_dWidth;
    page.m_dHeight = position.m_dHeight;
    page.m_dAngle = position.m_dAngle;
    page.m_bAngleEnabled = position.m_bAngleValid;
    // The paper size is stored in hundredths, so a width of 21000 reaches the page as 210. Width
    // and height are not swapped for landscape; m_bPageTurned tells the page about it.
    page.m_dPageWidth = output.m_paper.m_nWidth * 0.01;
    page.m_dPageHeight = output.m_paper.m_nHeight * 0.01;
    page.m_bPageTurned = output.m_bLandscape != 0;
    // The size test must come first, as it keeps front() from being called on an empty list.
    page.m_bSingleLine = objects.size() == 1 && objects.front()->GetType() == otLine;
    page.m_bFrameMode = position.m_bFrame;
    page.m_nUnit = GetSettingsContext().m_nSettingUnit;
    if (sheet.exec() != QDialog::Accepted)
        return;
    // Starting from a copy keeps the fields the page does not edit, such as m_bFrame.
    // ApplyPosition gets both the old and the new position.
    CSelectionPosition chosen = position;
    chosen.m_dLeft = page.m_dX;
    chosen.m_dTop = page.m_dY;
    chosen.m_dWidth = page.m_dWidth;
    chosen.m_dHeight = page.m_dHeight;
    chosen.m_dAngle = page.m_dAngle;
    ApplyPosition(position, chosen);
    CommitAttributeEdits();
}

void CKELMORNView::CommitAttributeEdits(bool bRefresh) {
    if (!m_doc.m_selection.m_bEditsPending)
        return;
    // A failed commit returns the view to the Select tool and ends the mouse operation, but the
    // document is still marked modified and redrawn.
    if (!m_doc.CommitSelectionEdits(bRefresh)) {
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
    // Cancel leaves before anything is stored, so changed custom colours are dropped too.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The values are matched by position: colour first, then style and width.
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
