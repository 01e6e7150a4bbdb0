// The Edit menu's commands on the selection: undo and redo, delete, the clipboard, the drawing
// order, groups, mirrors and Clip Image, and the Select and Edit Point tools.
#include "document/KELMORNDoc.h"
#include "document/PointEditing.h"
#include "model/ImageObject.h"
#include "platform/qt/CmdUI.h"
#include "view/EditCommands.h"
#include "view/KELMORNView.h"
#include "view/ViewHost.h"

namespace {

// The page's own entry of the selected image, whose clip outline follows the working copy's.
CImageObject* SelectedPageImage(const CKELMORNDoc& doc) {
    // The first selected image in page order wins, and null comes back when there is none, so
    // callers test the result. The type code is checked before the cast because the list holds
    // objects of several kinds.
    for (const auto& pObject : doc.m_page.m_objects)
        if (pObject->m_bSelected && pObject->GetType() == otImage)
            return static_cast<CImageObject*>(pObject.get());
    return nullptr;
}

} // namespace

bool CKELMORNView::CanEdit() const {
    return !IsFrameIconic() && !m_doc.m_bBusy;
}

// The selection counts as active only if the operation succeeded and left something selected;
// success with an empty selection still turns it off.
void CKELMORNView::ShowFrameFromResult(bool bDone) {
    m_bSelectionActive = bDone && !m_doc.m_selection.m_objects.empty();
}

void CKELMORNView::CreateEditCommands() {
    // Handlers below capture this lambda by value, since they outlive this function's locals.
    const auto whileShown = [this](CCmdUI& cmdUI) { cmdUI.Enable(m_bSelectionActive && CanEdit()); };
    const auto stepUndo = [this](bool bRedo) {
        // The mouse operation ends before the document steps, because a drag works directly on the
        // selected objects. The selection is then read afresh, as it may differ after the step.
        EndMouseOperation();
        m_doc.m_nToolMode = tmSelect;
        bRedo ? m_doc.Redo() : m_doc.Undo();
        auto& objects = m_doc.m_selection.m_objects;
        m_bSelectionActive = !objects.empty();
        // A single object comes back with point editing off, to match the Select tool set above.
        if (objects.size() == 1)
            objects.front()->m_bNodeEdit = false;
        InvalidatePage();
    };
    OnCommand(ID_EDIT_UNDO, [stepUndo] { stepUndo(false); });
    OnCommand(ID_EDIT_REDO, [stepUndo] { stepUndo(true); });
    // At most one of the two is enabled at a time: state 1 offers Undo and state 0 offers Redo,
    // both only with a filled undo set.
    for (const auto& [nID, nState] : {std::pair{ID_EDIT_UNDO, 1}, std::pair{ID_EDIT_REDO, 0}})
        OnUpdateCommand(nID, [this, nState = nState](CCmdUI& cmdUI) {
            cmdUI.Enable(CanEdit() && !m_doc.m_undoSet.m_objects.empty() && m_doc.m_nUndoState == nState);
        });

    OnCommand(ID_EDIT_DELETE, [this] { DeleteSelectionOrOutline(); });
    OnUpdateCommand(ID_EDIT_DELETE, whileShown);
    OnCommand(ID_EDIT_CUT, [this] {
        AbandonPendingCreation();
        if (m_pHost && m_doc.CutSelection(m_pHost->Clipboard()))
            EndMouseOperation();
        InvalidatePage();
    });
    OnUpdateCommand(ID_EDIT_CUT, [this, whileShown](CCmdUI& cmdUI) {
        whileShown(cmdUI);
        // This narrows the answer whileShown has just given; enabling on the host alone would
        // overwrite it.
        cmdUI.Enable(cmdUI.m_bEnabled && m_pHost);
    });
    OnCommand(ID_EDIT_COPY, [this] {
        AbandonPendingCreation();
        if (m_pHost)
            m_doc.CopySelection(m_pHost->Clipboard());
    });
    OnUpdateCommand(ID_EDIT_COPY, [this](CCmdUI& cmdUI) {
        // CanEdit is not used here, so copying stays available while the document is busy.
        cmdUI.Enable(m_bSelectionActive && !IsFrameIconic() && m_pHost);
    });
    OnCommand(ID_EDIT_PASTE, [this] {
        AbandonPendingCreation();
        EndMouseOperation();
        // The pending flag is raised before the document is called, and it is raised even if the
        // paste then fails.
        m_doc.m_selection.m_bEditsPending = true;
        ShowFrameFromResult(m_pHost && m_doc.PasteClipboard(m_pHost->Clipboard()));
        InvalidatePage();
    });
    OnUpdateCommand(ID_EDIT_PASTE, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(CanEdit() && m_pHost && !m_pHost->Clipboard().m_objects.empty());
    });

    // The commands that rebuild the selection from what the document did.
    const std::pair<uint32_t, bool (CKELMORNDoc::*)()> rebuilds[] = {
        {ID_EDIT_BRING_TO_FRONT, &CKELMORNDoc::BringToFront},
        {ID_EDIT_SEND_TO_BACK, &CKELMORNDoc::SendToBack},
        {ID_EDIT_GROUP, &CKELMORNDoc::GroupSelection},
        {ID_EDIT_UNGROUP, &CKELMORNDoc::UngroupSelection},
    };
    // Each operation reports success as a bool, which decides whether the selection is active
    // again afterwards. A command added to the table also needs its own update handler, as the
    // loop registers none.
    for (const auto& [nID, pfnOperation] : rebuilds)
        OnCommand(nID, [this, pfnOperation = pfnOperation] {
            AbandonPendingCreation();
            m_doc.m_selection.m_bEditsPending = true;
            m_bSelectionActive = false;
            ShowFrameFromResult((m_doc.*pfnOperation)());
            InvalidatePage();
        });
    OnUpdateCommand(ID_EDIT_BRING_TO_FRONT, whileShown);
    OnUpdateCommand(ID_EDIT_SEND_TO_BACK, whileShown);
    // The bool tells CanGroupSelection which direction to test, so grouping and ungrouping are
    // enabled separately.
    for (const auto& [nID, bGroup] : {std::pair{ID_EDIT_GROUP, true}, std::pair{ID_EDIT_UNGROUP, false}})
        OnUpdateCommand(nID, [this, bGroup = bGroup](CCmdUI& cmdUI) {
            cmdUI.Enable(m_bSelectionActive && CanEdit() && m_doc.CanGroupSelection(bGroup));
        });

    for (const auto& [nID, bHorizontal] :
         {std::pair{ID_EDIT_MIRROR_HORIZONTAL, true}, std::pair{ID_EDIT_MIRROR_VERTICAL, false}}) {
        OnCommand(nID, [this, bHorizontal = bHorizontal] {
            AbandonPendingCreation();
            MirrorSelection(bHorizontal);
        });
        OnUpdateCommand(nID, whileShown);
    }

    OnCommand(ID_EDIT_CLIP_IMAGE, [this] { ToggleClipImage(); });
    OnUpdateCommand(ID_EDIT_CLIP_IMAGE, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(m_bSelectionActive && CanEdit() && m_doc.IsImageSelected());
        cmdUI.SetCheck(m_bClipImage);
    });
    OnCommand(ID_EDIT_CANCEL, [] {});
    OnUpdateCommand(ID_EDIT_CANCEL, [](CCmdUI& cmdUI) { cmdUI.Enable(); });

    OnCommand(ID_DRAW_SELECT, [this] { OnSelectTool(); });
    OnUpdateCommand(ID_DRAW_SELECT, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(!IsFrameIconic());
        cmdUI.SetCheck(m_doc.m_nToolMode == tmSelect);
    });
    OnCommand(ID_DRAW_EDIT_POINT, [this] { OnEditPointTool(); });
    OnUpdateCommand(ID_DRAW_EDIT_POINT, [this](CCmdUI& cmdUI) {
        cmdUI.Enable(!IsFrameIconic());
        cmdUI.SetCheck(m_doc.m_nToolMode == tmEditPoint);
    });
}

// Outside Clip Image mode the selected objects go. Inside it only the image's clip outline is
// deleted and the image stays; without an outline nothing is deleted.
void CKELMORNView::DeleteSelectionOrOutline() {
    AbandonPendingCreation();
    if (!m_bClipImage) {
        if (m_doc.DeleteSelection())
            EndMouseOperation();
    } else if (m_bClipOutline) {
        m_doc.DeleteSelectedImageOutline();
        m_bClipOutline = false;
        m_doc.m_selection.m_bEditsPending = true;
        // Only a successful commit marks the document modified. The hit test is then repeated at
        // the last pointer position, because the outline it may have found before is gone.
        if (m_doc.CommitSelectionEdits(false)) {
            const CDevicePoint pt = LastPointerDoc();
            HitTestSelection(pt.x, pt.y);
            m_doc.SetModifiedFlag(true);
        } else {
            EndMouseOperation();
        }
    }
    // The drag is ended without restoring its copy: after a deletion there may be no dragged
    // object left to copy it back to.
    if (m_bDragging)
        EndDrag(false);
    InvalidatePage();
}

void CKELMORNView::ToggleClipImage() {
    AbandonPendingCreation();
    if (!m_doc.IsImageSelected())
        return;
    m_bClipImage = !m_bClipImage;
    // The outline flag is read again on every switch, on leaving the mode as well as on entering
    // it.
    m_bClipOutline = m_doc.SelectedImageHasOutline();
    if (m_bClipImage && m_bClipOutline) {
        // The outline exists twice, in the working copy and in the page's entry, and both must be
        // marked. The page's entry may be missing or have no outline, hence the tests below.
        m_doc.GetSelectedImage(true)->m_bSelected = true;
        if (CImageObject* pImage = SelectedPageImage(m_doc); pImage && pImage->m_pTraceResult)
            pImage->m_pTraceResult->m_bSelected = true;
    } else if (!m_bClipImage && m_doc.m_nToolMode != tmSelect && m_doc.m_nToolMode != tmEditPoint) {
        // A drawing tool does not outlast Clip Image mode, while Select and Edit Point stay as
        // they are.
        m_doc.m_nToolMode = tmSelect;
    }
    InvalidatePage();
}

// The outline that point editing works on in Clip Image mode: the working copy's, and the page
// entry's beside it.
void CKELMORNView::SetClipOutlineNodeEdit(bool bOn) {
    if (CDrawObject* pOutline = m_doc.GetSelectedImage(true))
        pOutline->m_bNodeEdit = bOn;
    if (CImageObject* pImage = SelectedPageImage(m_doc); pImage && pImage->m_pTraceResult)
        pImage->m_pTraceResult->m_bNodeEdit = bOn;
}

void CKELMORNView::OnSelectTool() {
    m_bHandMode = false;
    // The state is taken before anything below can abandon the creation and change it.
    const bool bCreating = GetToolState() == ToolState::creating;
    if (m_doc.m_nToolMode != tmSelect) {
        auto& objects = m_doc.m_selection.m_objects;
        if (!m_bClipImage) {
            // An object whose points can be edited only has its node editing switched off, with no
            // end to the mouse operation. Any other selection, empty or multiple, ends it.
            CDrawObject* pSingle = objects.size() == 1 ? objects.front().get() : nullptr;
            if (pSingle && CanEditPoints(pSingle)) {
                if (bCreating)
                    AbandonPendingCreation();
                else
                    pSingle->m_bNodeEdit = false;
            } else {
                AbandonPendingCreation();
                EndMouseOperation();
            }
        } else if (!m_bClipOutline) {
            if (bCreating)
                AbandonPendingCreation();
            else
                EndMouseOperation();
        } else if (CanEditPoints(m_doc.GetSelectedImage(true))) {
            SetClipOutlineNodeEdit(false);
        }
    }
    // The tool is set only now because the branches above depend on the one being left.
    m_doc.m_nToolMode = tmSelect;
    SetToolCursor();
    InvalidatePage();
    ShowToolHint();
}

void CKELMORNView::OnEditPointTool() {
    m_bHandMode = false;
    const bool bCreating = GetToolState() == ToolState::creating;
    auto& objects = m_doc.m_selection.m_objects;
    // Choosing Edit Point a second time returns to Select, except while an object is being
    // created, when the tool stays.
    if (m_doc.m_nToolMode == tmEditPoint) {
        if (!bCreating)
            m_doc.m_nToolMode = tmSelect;
    } else if (!m_bClipImage) {
        if (bCreating)
            AbandonPendingCreation();
        // The object is looked up after the creation has been abandoned, since that may change the
        // selection; objects is a reference and shows the change.
        CDrawObject* pSingle = objects.size() == 1 ? objects.front().get() : nullptr;
        if (pSingle && CanEditPoints(pSingle)) {
            pSingle->m_bNodeEdit = true;
        } else {
            AbandonPendingCreation();
            EndMouseOperation();
        }
        // Edit Point becomes the tool even when no single editable object was found.
        m_doc.m_nToolMode = tmEditPoint;
    } else if (m_bClipOutline) {
        const bool bEditable = CanEditPoints(m_doc.GetSelectedImage(true));
        if (bEditable)
            SetClipOutlineNodeEdit(true);
        // Unlike outside Clip Image mode, an outline whose points cannot be edited falls back to
        // Select.
        m_doc.m_nToolMode = bEditable ? tmEditPoint : tmSelect;
    } else if (bCreating) {
        // With no outline yet, the command given during a creation only abandons it; this branch
        // does not select Edit Point, so that takes a second command.
        AbandonPendingCreation();
    } else {
        EndMouseOperation();
        m_doc.m_nToolMode = tmEditPoint;
    }
    SetToolCursor();
    InvalidatePage();
    ShowToolHint();
}
