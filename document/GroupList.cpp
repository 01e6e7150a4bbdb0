/*
 * Keeps a document's groups as lists of page indices and converts them to and from ids on the page
 * objects. Around a change, StoreGroupIds first writes group positions into the objects, then
 * ClearGroups empties the list and RebuildGroups reads the ids back. RebuildGroups only appends,
 * so without the clearing the old groups would stay beside the new ones.
 */
#include "document/GroupList.h"

#include "model/DrawObject.h"
#include "model/DrawPage.h"

#include <unordered_map>

int32_t CGroupList::GroupIndexOf(int32_t nPageIndex) const {
    for (size_t p = 0; p < m_groups.size(); ++p) {
        if (m_groups[p].Contains(nPageIndex))
            return static_cast<int32_t>(p);
    }
    return -1;
}

bool CGroupList::StoreGroupIds(CDrawPage& page) const {
    const std::vector<int32_t> positions = GetGroupPositions(page.m_objects.size());
    bool bAny = false;
    for (size_t i = 0; i < positions.size(); ++i) {
        // An ungrouped object keeps its id, which must be -1 if the next rebuild is not to group
        // it.
        if (positions[i] == -1)
            continue;
        page.m_objects[i]->m_nGroupId = positions[i];
        bAny = true;
    }
    return bAny;
}

std::vector<int32_t> CGroupList::GetGroupPositions(size_t nObjects) const {
    // Group by group rather than object by object: the first group that holds an index wins, as
    // GroupIndexOf would give it, without a search per object.
    std::vector<int32_t> positions(nObjects, -1);
    for (size_t p = 0; p < m_groups.size(); ++p) {
        for (const int32_t i : m_groups[p].GetIndices()) {
            if (i >= 0 && static_cast<size_t>(i) < nObjects && positions[i] == -1)
                positions[i] = static_cast<int32_t>(p);
        }
    }
    return positions;
}

bool CGroupList::RebuildGroups(CDrawPage& page) {
    std::vector<int32_t> ids;
    ids.reserve(page.m_objects.size());
    for (const auto& pObject : page.m_objects)
        ids.push_back(pObject->m_nGroupId);
    const bool bMade = RebuildGroups(ids);
    // The ids are reset only after all of them were read; from here on the list alone holds the
    // membership.
    for (const auto& pObject : page.m_objects)
        pObject->m_nGroupId = -1;
    return bMade;
}

bool CGroupList::RebuildGroups(std::span<const int32_t> ids) {
    const size_t nObjects = ids.size();
    // Members of groups already in the list join no new group when an id starts there.
    std::vector<bool> listed(nObjects, false);
    for (const CGroupRecord& group : m_groups) {
        for (const int32_t i : group.GetIndices()) {
            if (i >= 0 && static_cast<size_t>(i) < nObjects)
                listed[i] = true;
        }
    }
    // One pass: an id opens its group at its first object, and every later object of that id joins.
    std::unordered_map<int32_t, size_t> openGroups;
    std::vector<std::vector<int32_t>> members;
    for (size_t i = 0; i < nObjects; ++i) {
        // Ids 7, -1, 4, 7 give two groups: 7 opens the first with index 0, 4 opens the second with
        // index 2, and index 3 joins the first. The single pass keeps each group's indices
        // ascending.
        const int32_t nId = ids[i];
        if (nId == -1)
            continue;
        if (const auto open = openGroups.find(nId); open != openGroups.end())
            members[open->second].push_back(static_cast<int32_t>(i));
        else if (!listed[i]) {
            // The size before the push is the position the new member list will have.
            openGroups.emplace(nId, members.size());
            members.push_back({static_cast<int32_t>(i)});
        }
    }
    for (std::vector<int32_t>& indices : members)
        m_groups.emplace_back(std::move(indices));
    return !members.empty();
}

bool CGroupList::ClearGroups() {
    const bool bHadGroups = !m_groups.empty();
    m_groups.clear();
    return bHadGroups;
}

int CGroupList::SelectGroupOf(CDrawPage& page, int32_t nPageIndex, bool bSelected,
                              bool bRotateHandles) const {
    const int32_t nGroup = GroupIndexOf(nPageIndex);
    if (nGroup < 0 || m_groups[nGroup].GetCount() == 0)
        return 0;
    for (const int32_t i : m_groups[nGroup].GetIndices()) {
        // Indices beyond the page are passed over; the result is 1 even when that happens.
        if (i < 0 || static_cast<size_t>(i) >= page.m_objects.size())
            continue;
        page.m_objects[i]->m_bSelected = bSelected;
        page.m_objects[i]->m_bRotateHandles = bRotateHandles;
    }
    return 1;
}
