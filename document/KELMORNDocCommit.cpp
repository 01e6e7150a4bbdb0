// The document's commit of the working copies: the write-back into the page, the selection
// rebuilt from the page, and the commits of the editing commands.
#include "document/DocumentHost.h"
#include "document/DrawObjectCopy.h"
#include "document/EditSets.h"
#include "document/KELMORNDoc.h"
#include "document/PageEditPlan.h"
#include "document/PlannedEdit.h"
#include "document/WaitCursor.h"
#include "model/DrawObject.h"
#include "model/RectObject.h"

#include <algorithm>
#include <new>

// Carries the working copies of the selection back into the page and derives fresh copies from the
// result. A commit takes an undo snapshot, plans one edit per copy from its source index, applies
// the plan, and then, except for a delete, rebuilds the selection from the page objects flagged as
// selected. Delete, reorder and grouping reach the write-back through marks on the copies or the
// set, so these must be set before the commit and reset after it. The pending flag is cleared once
// a commit was tried, even when it failed.
bool CKELMORNDoc::CommitSelectionEdits(bool bRefresh) {
    const CWaitCursor wait(m_host);
    bool bResult = false;
    if (m_selection.m_bEditsPending) {
        bResult = CommitPendingEdits();
        m_selection.m_bEditsPending = false;
    }
    if (bRefresh) {
        UpdateSelectionFrame();
        RebuildSelection();
    }
    return bResult;
}

// Skips the rebuild, as none of the copies survives. A false result means that the page was not
// changed, so the deletion marks are taken back and the selection stays usable.
bool CKELMORNDoc::CommitDelete(bool bWaitCursor) {
    const CWaitCursor wait(m_host, bWaitCursor);
    for (const auto& pCopy : m_selection.m_objects)
        pCopy->m_bDeleted = true;
    if (!SnapshotAndWriteBack()) {
        for (const auto& pCopy : m_selection.m_objects)
            pCopy->m_bDeleted = false;
        return false;
    }
    ClearSelection();
    // The pending edits went with the deleted objects.
    m_selection.m_bEditsPending = false;
    return true;
}

bool CKELMORNDoc::CommitBringToFront() {
    return CommitInOrder(CDrawSelection::omBringToFront);
}

bool CKELMORNDoc::CommitSendToBack() {
    return CommitInOrder(CDrawSelection::omSendToBack);
}

bool CKELMORNDoc::CommitInOrder(int32_t nOrderMode) {
    if (!m_selection.m_bEditsPending)
        return false;
    const CWaitCursor wait(m_host);
    m_selection.m_nOrderMode = nOrderMode;
    const bool bResult = CommitPendingEdits();
    // A failed commit must not reorder the next one.
    m_selection.m_nOrderMode = CDrawSelection::omNone;
    m_selection.m_bEditsPending = false;
    return bResult;
}

bool CKELMORNDoc::SnapshotAndWriteBack() {
    // A plotter job reads the page while the interface stays alive: no edit may reach it meanwhile.
    if (m_bBusy)
        return false;
    try {
        CDrawSelection previous;
        const int32_t nPreviousState = m_nUndoState;
        // Parks the old undo set, so that the snapshot fills an empty one and a failed commit can
        // put the old one back together with its state.
        SwapSetContents(previous, m_undoSet);
        if (TakeUndoSnapshot() && WriteBackSelection())
            return true;
        // Undo must not undo a commit that did not happen.
        SwapSetContents(previous, m_undoSet);
        m_nUndoState = nPreviousState;
    } catch (const std::bad_alloc&) {
    }
    return false;
}

// False can also mean that the page was written but the selection could not be rebuilt; the
// selection is then empty.
bool CKELMORNDoc::CommitPendingEdits() {
    return SnapshotAndWriteBack() && RebuildSelection();
}

// Clones and plans everything before the page is touched, so a failure up to that point leaves it
// intact. Each call that adds an edit to the plan is matched by one entry in newObjects, null for
// a deletion, so that index t means the same edit in both; a skipped copy adds to neither.
bool CKELMORNDoc::WriteBackSelection() {
    try {
        const size_t nObjects = m_page.m_objects.size();
        const std::vector<int32_t> positions = m_groups.GetGroupPositions(nObjects);
        CPageEditPlan plan(nObjects);
        std::vector<std::unique_ptr<CDrawObject>> newObjects;
        newObjects.reserve(m_selection.m_objects.size());
        const int32_t nOrderMode = m_selection.m_nOrderMode;
        int32_t nMoved = 0;
        for (const auto& pCopy : m_selection.m_objects) {
            const int32_t i = pCopy->m_nSourceIndex;
            const auto nCount = static_cast<int32_t>(plan.GetCount());
            if (nOrderMode != CDrawSelection::omNone) {
                // Only objects of the page move; the snapshot takes no record of the others.
                if (i < 0 || static_cast<size_t>(i) >= nObjects)
                    continue;
                if (nOrderMode == CDrawSelection::omBringToFront)
                    plan.MarkAndInsert(i, nCount);
                else
                    plan.MarkAndInsert(i + nMoved, nMoved);
                ++nMoved;
            } else if (i >= 0 && i < nCount) {
                plan.Replace(i);
            } else if (!pCopy->m_bDeleted) {
                plan.Insert(InsertPosition(i, nCount));
            } else {
                continue; // a new object deleted before it was ever written
            }
            if (pCopy->m_bDeleted) {
                newObjects.push_back(nullptr);
                continue;
            }
            std::unique_ptr<CDrawObject> pTarget = CloneDrawObject(*pCopy);
            if (!pTarget)
                return false;
            // Only working copies refer to a page index; the object stored in the page does not.
            pTarget->m_nSourceIndex = -1;
            newObjects.push_back(std::move(pTarget));
        }
        plan.Resolve();
        // A copy takes over the selected flag of the object it replaces.
        for (size_t t = 0; t < newObjects.size(); ++t) {
            const int32_t nDisplaced = plan.GetDisplaced(t);
            if (nDisplaced == -1 || !newObjects[t])
                continue;
            // Indices below nObjects mean page objects, higher ones the new objects: with 10 on
            // the page, 12 is newObjects[2], which may be null for a deletion.
            const auto n = static_cast<size_t>(nDisplaced);
            const CDrawObject* pReplaced =
                n < nObjects ? m_page.m_objects[n].get() : newObjects[n - nObjects].get();
            if (pReplaced)
                newObjects[t]->m_bSelected = pReplaced->m_bSelected;
        }
        // Cloned ahead of the edit because it can run out of memory.
        std::unique_ptr<CRectObject> pFrame = CloneFrame(*m_selection.m_pFrame);
        CPlannedEdit edit(m_page, plan, std::move(newObjects), positions);
        // Nothing below can fail.
        m_page.m_pFrame = std::move(pFrame);
        edit.Apply(m_groups);
        RemoveDeletedObjects();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Builds the new copies aside in page order, then replaces the old ones. A failure clears the
// selection, since the old copies may hold indices that no longer fit the page.
bool CKELMORNDoc::RebuildSelection() {
    try {
        const std::vector<int32_t> positions = m_groups.GetGroupPositions(m_page.m_objects.size());
        std::vector<std::unique_ptr<CDrawObject>> copies;
        std::unique_ptr<CRectObject> pFrame = CloneFrame(*m_page.m_pFrame);
        for (size_t i = 0; i < m_page.m_objects.size(); ++i) {
            const CDrawObject& object = *m_page.m_objects[i];
            if (!object.m_bSelected)
                continue;
            std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(object);
            if (!pCopy) {
                ClearSelection();
                return false;
            }
            pCopy->m_bSelected = true;
            pCopy->m_nSourceIndex = static_cast<int32_t>(i);
            // The id comes from the groups as they are now, not from the id stored in the page
            // object.
            pCopy->m_nGroupId = EncodeGroupId(positions[i], m_groups.GetCount());
            copies.push_back(std::move(pCopy));
        }
        ClearSelection();
        m_selection.m_objects.swap(copies);
        m_selection.m_pFrame = std::move(pFrame);
        return true;
    } catch (const std::bad_alloc&) {
        ClearSelection();
        return false;
    }
}

bool CKELMORNDoc::RemoveDeletedObjects() {
    std::erase_if(m_page.m_objects,
                  [](const std::unique_ptr<CDrawObject>& pObject) { return pObject->m_bDeleted; });
    return true;
}

// The frame and m_bEditsPending stay as they are, so a caller that drops pending edits must reset
// the flag itself.
void CKELMORNDoc::ClearSelection() {
    m_selection.m_objects.clear();
    m_selection.m_nOrderMode = CDrawSelection::omNone;
}

void CKELMORNDoc::ClearUndoSet() {
    m_undoSet.m_objects.clear();
    m_undoSet.m_nOrderMode = CDrawSelection::omNone;
}
