// The editing commands of the view on the document.
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"

namespace {

bool Modifies(CKELMORNDoc& doc, bool bDone) {
    if (bDone)
        doc.SetModifiedFlag(true);
    return bDone;
}

// One level: Undo after a commit or a Redo, Redo after an Undo.
bool StepOnce(CKELMORNDoc& doc, bool bRedo) {
    if (doc.m_undoSet.m_objects.empty() || (doc.m_nUndoState == 0) != bRedo)
        return false;
    const int32_t nState = doc.m_nUndoState;
    const bool bDone = doc.StepUndoRedo(bRedo);
    // The page has changed even when the selection could not be rebuilt.
    if (doc.m_nUndoState != nState)
        doc.SetModifiedFlag(true);
    return bDone;
}

} // namespace

bool CKELMORNDoc::DeleteSelection() {
    return Modifies(*this, CommitDelete(true));
}

bool CKELMORNDoc::Undo() {
    return StepOnce(*this, false);
}

bool CKELMORNDoc::Redo() {
    return StepOnce(*this, true);
}

bool CKELMORNDoc::CutSelection(CDrawSelection& clipboard) {
    return Modifies(*this, CutToClipboard(clipboard));
}

bool CKELMORNDoc::CopySelection(CDrawSelection& clipboard) {
    const CWaitCursor wait(m_host);
    ClearClipboard(clipboard);
    return CopyToClipboard(clipboard);
}

bool CKELMORNDoc::PasteClipboard(const CDrawSelection& clipboard) {
    return m_selection.m_bEditsPending && Modifies(*this, PasteAndCommit(clipboard));
}

bool CKELMORNDoc::BringToFront() {
    return Modifies(*this, CommitBringToFront());
}

bool CKELMORNDoc::SendToBack() {
    return Modifies(*this, CommitSendToBack());
}

bool CKELMORNDoc::GroupSelection() {
    return Modifies(*this, CommitGroup());
}

bool CKELMORNDoc::UngroupSelection() {
    return Modifies(*this, CommitUngroup());
}
