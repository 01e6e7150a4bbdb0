#pragma once
// A write-back or undo step made ready beside the page: everything that may fail (the new
// objects, the new array, the new groups) is made first, and Apply then changes the page in one
// step that cannot fail, so that an edit happens whole or not at all.

#include "document/GroupList.h"
#include "document/PageEditPlan.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDrawObject;
class CDrawPage;

class CPlannedEdit {
public:
    // newObjects holds the new object of each operation of the resolved plan, none where an
    // operation brings none or brings one that is deleted at once. The page's grouped objects
    // count with their group positions (positions, by page index), the new ones with their ids.
    CPlannedEdit(CDrawPage& page, const CPageEditPlan& plan,
                 std::vector<std::unique_ptr<CDrawObject>> newObjects, const std::vector<int32_t>& positions);

    // The object of a content number of the plan, none for a missing new object.
    CDrawObject* GetContent(int32_t nContent) const;
    // The group id that the content carries into the rebuild of the groups.
    int32_t GetGroupId(int32_t nContent) const;

    // Puts the planned array into the page, the marked objects with the deleted flag for the
    // removal that follows, and hands over the groups rebuilt from the objects' ids, after which
    // every object carries -1.
    void Apply(CGroupList& groups) noexcept;

private:
    CDrawPage& m_page;
    const std::vector<CPageEditPlan::CSlot>& m_slots;
    std::vector<std::unique_ptr<CDrawObject>> m_newObjects;
    const std::vector<int32_t>& m_positions;
    std::vector<std::unique_ptr<CDrawObject>> m_next;
    CGroupList m_groups;
};
