// The commands that choose a drawing tool.
#include "document/KELMORNDoc.h"
#include "platform/qt/CmdUI.h"
#include "platform/qt/MdiChild.h"
#include "view/KELMORNView.h"
#include "view/ToolCommands.h"

// Binds the tool commands to the view and switches the document's tool mode when one is chosen.
// Creation under way is abandoned before the new mode is written, because the abandon event is
// sent to the tool of the mode still in force. Drawing tools only set the mode here, while text
// tools begin at once at the last pointer position and fall back to tmSelect if nothing was begun.
void CKELMORNView::CreateToolCommands() {
    for (const CToolCommand& command : kToolCommands) {
        const ToolMode nMode = command.m_nMode;
        OnCommand(command.m_nID, [this, nMode] { OnToolCommand(nMode); });
        OnUpdateCommand(command.m_nID, [this, nMode](CCmdUI& cmdUI) {
            cmdUI.Enable(!IsFrameIconic() && !m_doc.m_bBusy && (!m_bClipImage || BuildsClipOutline(nMode)));
            cmdUI.SetCheck(m_doc.m_nToolMode == nMode);
        });
    }
    for (const CToolCommand& command : kTextToolCommands) {
        const ToolMode nMode = command.m_nMode;
        OnCommand(command.m_nID, [this, nMode] { OnTextToolCommand(nMode); });
        OnUpdateCommand(command.m_nID, [this, nMode](CCmdUI& cmdUI) {
            cmdUI.Enable(!IsFrameIconic() && !m_doc.m_bBusy && !m_bClipImage);
            cmdUI.SetCheck(m_doc.m_nToolMode == nMode);
        });
    }
}

bool CKELMORNView::BuildsClipOutline(ToolMode nMode) {
    switch (nMode) {
    case tmRectangle:
    case tmPolygon:
    case tmCircle:
    case tmEllipse:
    case tmClosedSpline:
    case tmRoundRect:
        return true;
    default:
        return false;
    }
}

void CKELMORNView::OnToolCommand(ToolMode nMode) {
    m_bHandMode = false;
    if (m_bClipImage) {
        // The closed shapes draw the image's clip outline anew.
        if (!BuildsClipOutline(nMode))
            return;
        // A finished outline is deleted directly; an unfinished one goes through the abandon step
        // of its own tool.
        if (m_bClipOutline) {
            m_doc.DeleteSelectedImageOutline();
            m_bClipOutline = false;
        } else {
            AbandonPendingCreation();
        }
        m_doc.m_nToolMode = nMode;
    } else if (m_doc.m_nToolMode == nMode && GetToolState() != ToolState::creating) {
        // The tool's own command again, with nothing under way, puts the tool down.
        m_doc.m_nToolMode = tmSelect;
    } else {
        AbandonPendingCreation();
        EndMouseOperation();
        m_doc.m_nToolMode = nMode;
    }
    SetToolCursor();
    InvalidatePage();
    ShowToolHint();
}

void CKELMORNView::OnTextToolCommand(ToolMode nMode) {
    m_bHandMode = false;
    // Choosing the same text tool again leaves a text under way alone and puts the tool down only
    // when none is being created.
    if (m_doc.m_nToolMode != nMode) {
        AbandonPendingCreation();
        EndMouseOperation();
        // The text is asked for at once and follows the pointer from where it is.
        m_doc.m_nToolMode = nMode;
        const CDevicePoint pt = LastPointerDoc();
        // BeginCreation looks the tool up by mode, so the mode is set first; 0 means a cancelled
        // dialog or a selection that was not empty.
        if (!BeginCreation(pt.x, pt.y))
            m_doc.m_nToolMode = tmSelect;
    } else if (GetToolState() != ToolState::creating) {
        m_doc.m_nToolMode = tmSelect;
    }
    SetToolCursor();
    InvalidatePage();
}

bool CKELMORNView::IsFrameIconic() const {
    const CMdiChild* pFrame = GetParentFrame();
    return window()->isMinimized() || (pFrame && pFrame->isMinimized());
}
