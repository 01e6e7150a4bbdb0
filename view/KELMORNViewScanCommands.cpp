// Select Source and Acquire: the scanner commands that the program supplies, and the scanned image
// placed as an image file is.
#include "exchange/ScanCommand.h"
#include "platform/qt/CmdUI.h"
#include "view/KELMORNView.h"
#include "view/ScanCommands.h"

void CKELMORNView::CreateScanCommands() {
    OnCommand(ID_SELECT_SOURCE, [this] {
        if (m_pfnMakeScanCommand)
            m_pfnMakeScanCommand()->SelectSource();
    });
    OnCommand(ID_ACQUIRE, [this] {
        if (!m_pfnMakeScanCommand)
            return;
        const std::unique_ptr<CScanCommand> pCommand = m_pfnMakeScanCommand();
        if (pCommand->Acquire() && pCommand->m_pResultImage)
            StartImagePlacement(std::move(pCommand->m_pResultImage), pCommand->m_nResultResolution);
    });
    // Without a scanner to work with both stay greyed.
    for (const uint32_t nID : {ID_SELECT_SOURCE, ID_ACQUIRE})
        OnUpdateCommand(nID,
                        [this](CCmdUI& cmdUI) { cmdUI.Enable(m_pfnMakeScanCommand && !IsFrameIconic()); });
}
