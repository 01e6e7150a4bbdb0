// Grouping and ungrouping of the selection: the working copies carry the new membership into the
// write-back, which rebuilds the groups from it.
#include "document/DocumentHost.h"
#include "document/KELMORNDoc.h"
#include "document/WaitCursor.h"
#include "model/DrawObject.h"

#include <algorithm>

// Decides whether grouping is possible and assigns group ids to the working copies. A new
// membership exists only as an id on the copies until a commit writes it back, so the id must be
// set first. Group and Ungroup differ only in that id and commit at once, while traced outlines
// are just marked and left to the caller's commit.
bool CKELMORNDoc::CanGroupSelection(bool bGroup) const {
    std::vector<bool> selected(m_page.m_objects.size(), false);
    for (const auto& pCopy : m_selection.m_objects) {
        const int32_t i = pCopy->m_nSourceIndex;
        if (i >= 0 && static_cast<size_t>(i) < selected.size())
            selected[i] = true;
    }
    size_t nTouched = 0;
    // Starts with all copies and takes off the full size of each touched group, which counts on
    // groups being selected whole. A group of 3 plus 2 single objects gives 5 - 3 = 2 loose; the
    // group alone gives 0 and cannot be grouped again.
    int64_t nLoose = static_cast<int64_t>(m_selection.m_objects.size());
    for (size_t p = 0; p < m_groups.GetCount(); ++p) {
        const CGroupRecord& group = m_groups.GetAt(p);
        for (const int32_t i : group.GetIndices()) {
            if (i >= 0 && static_cast<size_t>(i) < selected.size() && selected[i]) {
                ++nTouched;
                nLoose -= group.GetCount();
                break;
            }
        }
    }
    if (!bGroup)
        return nTouched > 0;
    // At least two units: groups or objects outside groups.
    return nTouched > 1 || nLoose > 1 || (nTouched > 0 && nLoose > 0);
}

bool CKELMORNDoc::CommitGroup() {
    // One past the last group position, so 3 when groups 0 to 2 exist.
    return CommitWithGroupId(static_cast<int32_t>(m_groups.GetCount()));
}

bool CKELMORNDoc::CommitUngroup() {
    return CommitWithGroupId(-1);
}

bool CKELMORNDoc::CommitWithGroupId(int32_t nGroupId) {
    if (!m_selection.m_bEditsPending)
        return false;
    const CWaitCursor wait(m_host);
    std::vector<int32_t> previous;
    previous.reserve(m_selection.m_objects.size());
    for (const auto& pCopy : m_selection.m_objects) {
        previous.push_back(pCopy->m_nGroupId);
        pCopy->m_nGroupId = nGroupId;
    }
    const bool bResult = CommitPendingEdits();
    // A failed commit leaves the copies in their groups.
    if (!bResult && m_selection.m_objects.size() == previous.size()) {
        for (size_t k = 0; k < previous.size(); ++k)
            m_selection.m_objects[k]->m_nGroupId = previous[k];
    }
    m_selection.m_bEditsPending = false;
    return bResult;
}

bool CKELMORNDoc::GroupTracedOutlines(size_t nOutlines) {
    if (!m_selection.m_bEditsPending)
        return false;
    auto& copies = m_selection.m_objects;
    int32_t nGroupId = -1;
    for (const auto& pCopy : copies) {
        if (pCopy->GetType() == otImage && pCopy->m_nGroupId != -1)
            nGroupId = pCopy->m_nGroupId;
    }
    if (nGroupId == -1)
        nGroupId = 2 * static_cast<int32_t>(m_groups.GetCount());
    // With 5 copies and 2 outlines the outlines start at index 3. The minimum keeps the unsigned
    // subtraction from wrapping when nOutlines exceeds the copies.
    const size_t nFirstOutline = copies.size() - std::min(nOutlines, copies.size());
    for (size_t k = 0; k < copies.size(); ++k) {
        if (copies[k]->GetType() == otImage || k >= nFirstOutline)
            copies[k]->m_nGroupId = nGroupId;
    }
    // The caller commits.
    return false;
}
