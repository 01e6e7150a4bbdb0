// The commands that choose a drawing tool.
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/MdiChild.h"
#include "view/KELMORNView.h"
#include "view/ToolCommands.h"

void CKELMORNView::CreateToolCommands() {
    for (const CToolCommand& command : kToolCommands) {
        const ToolMode nMode = command.m_nMode;
        OnCommand(command.m_nID, [this, nMode] { OnToolCommand(nMode); });
        OnUpdateCommand(command.m_nID, [this, nMode](CCmdUI& cmdUI) {
            cmdUI.Enable(!IsFrameIconic());
            cmdUI.SetCheck(m_doc.m_nToolMode == nMode);
        });
    }
}

void CKELMORNView::OnToolCommand(ToolMode nMode) {
    // The tool's own command again, with nothing under way, puts the tool down.
    if (m_doc.m_nToolMode == nMode && GetToolState() != ToolState::creating) {
        m_doc.m_nToolMode = tmSelect;
    } else {
        AbandonPendingCreation();
        EndMouseOperation();
        m_doc.m_nToolMode = nMode;
    }
    SetToolCursor();
    InvalidatePage();
}

bool CKELMORNView::IsFrameIconic() const {
    const CMdiChild* pFrame = GetParentFrame();
    return window()->isMinimized() || (pFrame && pFrame->isMinimized());
}
