// Metafile Settings: the view drops what it was creating and hands over to the program's dialog.
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/SettingsCommands.h"

void CKELMORNView::CreateSettingsCommands() {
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
