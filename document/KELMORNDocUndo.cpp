// The document's one level of undo: the snapshot that a commit takes of what it replaces, and the
// undo or redo step that puts it back and keeps what it displaces for the opposite step.
#include "document/DocumentHost.h"
#include "document/DrawObjectCopy.h"
#include "document/EditSets.h"
#include "document/KELMORNDoc.h"
#include "document/PageEditPlan.h"
#include "document/PlannedEdit.h"
#include "document/WaitCursor.h"
#include "model/DrawObject.h"
#include "model/LineObject.h"
#include "model/RectObject.h"

#include <new>

namespace {

// The record of a position the commit or step creates.
std::unique_ptr<CDrawObject> MakePlaceholder(int32_t nSourceIndex) {
    // A line serves only as a carrier for the position. ApplyUndoStep recognises m_bNewObject and
    // removes what stands at the index without copying the record, so the geometry is never used.
    auto pPlaceholder = std::make_unique<CLineObject>();
    pPlaceholder->m_bNewObject = true;
    pPlaceholder->m_nSourceIndex = nSourceIndex;
    return pPlaceholder;
}

// What an undo record keeps of the object it displaces.
enum class KeptKind { clone, deletedClone, placeholder };

} // namespace

// Must run before the commit writes to the page, because it copies the objects as they stand
// there. Everything is built in local variables first, so a failed copy or allocation leaves the
// previous undo set in place.
bool CKELMORNDoc::TakeUndoSnapshot() {
    try {
        const size_t nObjects = m_page.m_objects.size();
        const std::vector<int32_t> positions = m_groups.GetGroupPositions(nObjects);
        const bool bOrdered = m_selection.m_nOrderMode != CDrawSelection::omNone;
        std::vector<std::unique_ptr<CDrawObject>> records;
        std::unique_ptr<CRectObject> pFrame = CloneFrame(*m_page.m_pFrame);
        // The page's size as the write-back will see it, copy after copy.
        auto nCount = static_cast<int32_t>(nObjects);
        for (const auto& pCopy : m_selection.m_objects) {
            const int32_t i = pCopy->m_nSourceIndex;
            std::unique_ptr<CDrawObject> pRecord;
            if (i >= 0 && static_cast<size_t>(i) < nObjects) {
                // Copies the page's object, not the edited copy in the selection set, as undo has
                // to bring back the state before the edit.
                pRecord = CloneDrawObject(*m_page.m_objects[i]);
                if (!pRecord)
                    return false;
                pRecord->m_bSelected = false;
                // The mark comes from the edited copy. It tells ApplyUndoStep that the commit
                // removes this object, so undo must insert it rather than replace something.
                pRecord->m_bDeleted = pCopy->m_bDeleted;
            } else if (bOrdered || pCopy->m_bDeleted || (i >= 0 && i < nCount)) {
                // Not written at all, or written over an object this commit creates.
                continue;
            } else {
                // Each new object raises nCount for the next one. On a page of five, the first is
                // placed against a count of five and the second against six.
                pRecord = MakePlaceholder(InsertPosition(i, nCount));
                ++nCount;
            }
            // A placeholder keeps the position worked out for it. A copied object takes the index
            // its edited copy was written to.
            pRecord->m_nSourceIndex = pRecord->m_bNewObject ? pRecord->m_nSourceIndex : i;
            pRecord->m_nGroupId =
                EncodeGroupId(PositionAt(positions, pRecord->m_nSourceIndex), m_groups.GetCount());
            records.push_back(std::move(pRecord));
        }
        // From here on the new records replace the old ones, so only the latest commit can be
        // undone.
        ClearUndoSet();
        m_undoSet.m_objects.swap(records);
        m_undoSet.m_pFrame = std::move(pFrame);
        m_undoSet.m_nOrderMode = m_selection.m_nOrderMode;
        // 1 means that an undo is available, 0 that none is. StepUndoRedo moves the value between
        // the two.
        m_nUndoState = m_undoSet.m_objects.empty() ? 0 : 1;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Works in two stages: it plans the edit and copies whatever is needed, then changes the page. A
// false result from the first stage leaves page, groups and undo set as they were. On success the
// selection set holds the displaced objects, which RecordRedoState must collect next.
bool CKELMORNDoc::ApplyUndoStep() {
    try {
        const size_t nObjects = m_page.m_objects.size();
        const std::vector<int32_t> positions = m_groups.GetGroupPositions(nObjects);
        const auto& records = m_undoSet.m_objects;
        const auto n = static_cast<int32_t>(records.size());
        const int32_t nOrderMode = m_undoSet.m_nOrderMode;
        CPageEditPlan plan(nObjects);
        std::vector<std::unique_ptr<CDrawObject>> newObjects;
        std::vector<KeptKind> kept;
        newObjects.reserve(records.size());
        kept.reserve(records.size());
        // Each record adds one entry to the plan, to newObjects and to kept. The three must stay
        // in step, since the index t below looks up the same record in all of them.
        for (int32_t k = 0; k < n; ++k) {
            const CDrawObject& record = *records[k];
            const int32_t i = record.m_nSourceIndex;
            const auto nCount = static_cast<int32_t>(plan.GetCount());
            KeptKind keep = KeptKind::clone;
            bool bBrings = true;
            // Undo takes the objects from the end of the page, where the commit put them, back to
            // their own index. Redo moves them from that index to the end again.
            if (nOrderMode == CDrawSelection::omBringToFront) {
                if (m_bRedoStep)
                    plan.MarkAndInsert(i, nCount);
                else
                    plan.MarkAndInsert(nCount - n + k, i);
            } else if (nOrderMode == CDrawSelection::omSendToBack) {
                // Marked objects keep their place until the plan is resolved, hence the offsets.
                // For records from 1 and 3, redo moves 1 to 0 and then 4 to 1, as the first
                // insertion shifted the second object. Undo moves 0 to 3 and 1 to 5, past the two
                // marked ones still in front.
                if (m_bRedoStep)
                    plan.MarkAndInsert(i + k, k);
                else
                    plan.MarkAndInsert(k, i + n);
            } else if (record.m_bNewObject) {
                // The commit created this object, so the step takes it away. Its copy is kept
                // marked as deleted, which makes the opposite step insert it again.
                plan.Mark(i);
                keep = KeptKind::deletedClone;
                bBrings = false;
            } else if (record.m_bDeleted) {
                // The commit deleted this object, so it is inserted again. A placeholder is enough
                // for the opposite step, which only has to remove it.
                plan.Insert(InsertPosition(i, nCount));
                keep = KeptKind::placeholder;
            } else if (i >= 0 && i < nCount) {
                plan.Replace(i);
            } else {
                plan.Insert(nCount);
                keep = KeptKind::placeholder;
            }
            kept.push_back(keep);
            if (!bBrings) {
                // The empty entry keeps newObjects aligned with the records when a step only
                // removes something.
                newObjects.push_back(nullptr);
                continue;
            }
            std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(record);
            if (!pCopy)
                return false;
            if (nOrderMode == CDrawSelection::omNone)
                pCopy->m_bDeleted = false;
            pCopy->m_bSelected = true;
            pCopy->m_nSourceIndex = -1;
            // Above the page's group positions: a group brought back never merges with one that is
            // there.
            if (pCopy->m_nGroupId != -1)
                pCopy->m_nGroupId += static_cast<int32_t>(m_groups.GetCount());
            newObjects.push_back(std::move(pCopy));
        }
        // Has to come before the edit is built and before GetDisplaced is asked, as both work from
        // the finished plan.
        plan.Resolve();
        CPlannedEdit edit(m_page, plan, std::move(newObjects), positions);

        // What the step displaces, for the opposite step.
        std::vector<std::unique_ptr<CDrawObject>> keptCopies;
        keptCopies.reserve(kept.size());
        for (size_t t = 0; t < kept.size(); ++t) {
            const int32_t i = records[t]->m_nSourceIndex;
            std::unique_ptr<CDrawObject> pKept;
            if (kept[t] == KeptKind::placeholder) {
                pKept = MakePlaceholder(i);
            } else {
                // Finds what record t pushes off the page. If nothing was displaced there, the
                // opposite step gets no record for it.
                const int32_t nDisplaced = plan.GetDisplaced(t);
                const CDrawObject* pDisplaced = nDisplaced == -1 ? nullptr : edit.GetContent(nDisplaced);
                if (!pDisplaced)
                    continue;
                pKept = CloneDrawObject(*pDisplaced);
                if (!pKept)
                    return false;
                pKept->m_nGroupId = edit.GetGroupId(nDisplaced);
                pKept->m_bDeleted = kept[t] == KeptKind::deletedClone;
            }
            pKept->m_bSelected = true;
            // Keeps the index of the record it answers, so the opposite step works at the same
            // position.
            pKept->m_nSourceIndex = i;
            keptCopies.push_back(std::move(pKept));
        }
        // The two frames change places: the page's present frame goes to the selection set and on
        // into the undo set, while the recorded one goes to the page.
        std::unique_ptr<CRectObject> pSelectionFrame = CloneFrame(*m_page.m_pFrame);
        std::unique_ptr<CRectObject> pPageFrame = CloneFrame(*m_undoSet.m_pFrame);

        // Nothing below can fail.
        ClearSelection();
        m_selection.m_objects.swap(keptCopies);
        m_selection.m_nOrderMode = nOrderMode;
        m_selection.m_pFrame = std::move(pSelectionFrame);
        m_page.m_pFrame = std::move(pPageFrame);
        edit.Apply(m_groups);
        RemoveDeletedObjects();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Relies on ApplyUndoStep having just filled the selection set. Clearing the undo set first means
// that the swap hands the selection set an empty list. The order mode goes along, so that the
// opposite step takes the same branch.
bool CKELMORNDoc::RecordRedoState() {
    // The kept objects move over rather than being copied: the selection is rebuilt right after.
    ClearUndoSet();
    m_undoSet.m_objects.swap(m_selection.m_objects);
    for (const auto& pRecord : m_undoSet.m_objects)
        pRecord->m_bSelected = false;
    m_undoSet.m_pFrame.swap(m_selection.m_pFrame);
    m_undoSet.m_nOrderMode = m_selection.m_nOrderMode;
    return true;
}

bool CKELMORNDoc::StepUndoRedo(bool bRedo) {
    if (m_bBusy)
        return false;
    // Set before ApplyUndoStep, which reads it to choose the direction of a bring-to-front or
    // send-to-back step.
    m_bRedoStep = bRedo;
    const CWaitCursor wait(m_host);
    // If the page could not be changed, nothing is recorded and m_nUndoState stays, so the same
    // step can be tried again.
    if (!ApplyUndoStep() || !RecordRedoState())
        return false;
    // The undo set now describes the way back, whether or not the rebuild succeeds.
    m_nUndoState += bRedo ? 1 : -1;
    return RebuildSelection();
}
