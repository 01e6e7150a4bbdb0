/*
 * Builds the page's next object array and groups from a resolved plan, then swaps them in. The
 * constructor leaves the page unchanged, reserves the array and rebuilds the groups from the ids
 * of the objects that stay. Apply moves the objects over slot by slot and uses up what was
 * prepared, so it runs once.
 */
#include "document/PlannedEdit.h"

#include "model/DrawObject.h"
#include "model/DrawPage.h"

// The plan's slots and the positions are held by reference and must outlive the edit.
CPlannedEdit::CPlannedEdit(CDrawPage& page, const CPageEditPlan& plan,
                           std::vector<std::unique_ptr<CDrawObject>> newObjects,
                           const std::vector<int32_t>& positions)
    : m_page(page), m_slots(plan.GetSlots()), m_newObjects(std::move(newObjects)), m_positions(positions) {
    m_next.reserve(m_slots.size());
    // The ids of what remains after the removal, in page order.
    std::vector<int32_t> ids;
    ids.reserve(m_slots.size());
    for (const CPageEditPlan::CSlot& slot : m_slots) {
        const CDrawObject* pObject = GetContent(slot.nContent);
        if (pObject && !slot.bMarked && !pObject->m_bDeleted)
            ids.push_back(GetGroupId(slot.nContent));
    }
    m_groups.RebuildGroups(ids);
}

CDrawObject* CPlannedEdit::GetContent(int32_t nContent) const {
    const size_t nOld = m_page.m_objects.size();
    const auto n = static_cast<size_t>(nContent);
    // With 5 objects on the page, content 3 is page object 3 and content 7 is new object 2.
    return n < nOld ? m_page.m_objects[n].get() : m_newObjects[n - nOld].get();
}

int32_t CPlannedEdit::GetGroupId(int32_t nContent) const {
    const auto n = static_cast<size_t>(nContent);
    if (n < m_positions.size() && m_positions[n] != -1)
        return m_positions[n];
    return GetContent(nContent)->m_nGroupId;
}

void CPlannedEdit::Apply(CGroupList& groups) noexcept {
    const size_t nOld = m_page.m_objects.size();
    for (const CPageEditPlan::CSlot& slot : m_slots) {
        const auto n = static_cast<size_t>(slot.nContent);
        std::unique_ptr<CDrawObject>& pObject = n < nOld ? m_page.m_objects[n] : m_newObjects[n - nOld];
        if (!pObject)
            continue;
        // The constructor has already built the groups from these ids, so they can go.
        pObject->m_nGroupId = -1;
        if (slot.bMarked)
            pObject->m_bDeleted = true;
        m_next.push_back(std::move(pObject)); // reserved: no allocation
    }
    // What no slot took (replaced objects) goes with the old array.
    m_page.m_objects.swap(m_next);
    m_next.clear();
    groups = std::move(m_groups);
}
