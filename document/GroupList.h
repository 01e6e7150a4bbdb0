#pragma once
// The groups of a document. Page indices change with every insertion, removal and reordering, so
// the list is never edited: before a change the membership goes into the objects' group ids, and
// after it the list is built again from those ids. The document file stores the ids the same way.

#include "document/GroupRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CDrawPage;

class CGroupList {
public:
    size_t GetCount() const { return m_groups.size(); }
    const CGroupRecord& GetAt(size_t nPosition) const { return m_groups.at(nPosition); }

    // The position of the first group that holds the page index, or -1.
    int32_t GroupIndexOf(int32_t nPageIndex) const;
    // Every grouped object's group id becomes its group's position; the others keep theirs. True
    // when at least one object belongs to a group.
    bool StoreGroupIds(CDrawPage& page) const;
    // The group position of each page index as StoreGroupIds would store it, -1 outside groups.
    std::vector<int32_t> GetGroupPositions(size_t nObjects) const;
    // Makes the groups from the objects' group ids, numbered by the first appearance of each id in
    // page order, and sets every id to -1. True when a group was made.
    bool RebuildGroups(CDrawPage& page);
    // The same from the ids of a page that is not built yet, which keeps them.
    bool RebuildGroups(std::span<const int32_t> ids);
    // True when the list held groups.
    bool ClearGroups();
    // Sets the selected and rotate-handle flags of every member of the object's group; 0 when the
    // object belongs to no group.
    int SelectGroupOf(CDrawPage& page, int32_t nPageIndex, bool bSelected, bool bRotateHandles) const;

private:
    std::vector<CGroupRecord> m_groups;
};
