// Grid Settings edits the document's grid; Metafile Settings hands over to the program's dialog.
// Both drop what the view was creating first.
#include "common/SettingsContext.h"
#include "dialogs/GridSettingDlg.h"
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/SettingsCommands.h"

void CKELMORNView::CreateSettingsCommands() {
    OnCommand(ID_VIEW_GRID_SETTINGS, [this] { OnGridSettings(); });
    OnUpdateCommand(ID_VIEW_GRID_SETTINGS, [this](CCmdUI& cmdUI) { cmdUI.Enable(!IsFrameIconic()); });
    OnCommand(ID_METAFILE_SETTINGS, [this] {
        if (!m_pfnRunMetafileSettings)
            return;
        AbandonPendingCreation();
        m_pfnRunMetafileSettings();
    });
    // Without a dialog to run the command stays greyed.
    OnUpdateCommand(ID_METAFILE_SETTINGS,
                    [this](CCmdUI& cmdUI) { cmdUI.Enable(m_pfnRunMetafileSettings && !IsFrameIconic()); });
}

void CKELMORNView::OnGridSettings() {
    AbandonPendingCreation();
    EndMouseOperation();
    CGridSetting& grid = m_doc.m_jobSettings.m_grid;
    CGridSettingDlg dialog(this, m_doc.GetHost().GetPrompter());
    dialog.m_grid.Assign(grid);
    dialog.m_nUnit = GetSettingsContext().m_nSettingUnit;
    if (dialog.exec() == QDialog::Accepted && dialog.m_grid.Differs(grid)) {
        grid.Assign(dialog.m_grid);
        m_doc.SetModifiedFlag(true);
    }
    InvalidatePage();
}
