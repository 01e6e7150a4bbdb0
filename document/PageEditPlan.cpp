#include "document/PageEditPlan.h"

#include <bit>

namespace {

// The slots of the final array that exist at some point of the plan: going back from the end, an
// inserted slot leaves before its insertion, so the k-th present slot is the k-th position of the
// array at that point.
class CPresentSlots {
public:
    explicit CPresentSlots(size_t nSlots) : m_tree(nSlots + 1, 0), m_nTop(std::bit_floor(nSlots + 1)) {
        // Every slot present: the tree of all ones, built in linear time.
        for (size_t i = 1; i <= nSlots; ++i) {
            m_tree[i] += 1;
            const size_t nParent = i + (i & (~i + 1));
            if (nParent <= nSlots)
                m_tree[nParent] += m_tree[i];
        }
    }
    // The slot at position k (0-based) among the present ones.
    size_t Find(size_t k) const {
        size_t nPos = 0;
        size_t nRest = k + 1;
        for (size_t nStep = m_nTop; nStep > 0; nStep /= 2) {
            const size_t nNext = nPos + nStep;
            if (nNext < m_tree.size() && m_tree[nNext] < nRest) {
                nPos = nNext;
                nRest -= m_tree[nNext];
            }
        }
        return nPos; // the 1-based slot nPos + 1
    }
    void Remove(size_t nSlot) {
        for (size_t i = nSlot + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] -= 1;
    }

private:
    std::vector<size_t> m_tree;
    size_t m_nTop;
};

} // namespace

CPageEditPlan::CPageEditPlan(size_t nObjects) : m_nObjects(nObjects), m_nCount(nObjects) {}

int32_t CPageEditPlan::Target(int32_t nPosition) const {
    return nPosition >= 0 && static_cast<size_t>(nPosition) < m_nCount ? nPosition : -1;
}

void CPageEditPlan::Add(const COperation& operation) {
    m_operations.push_back(operation);
    if (operation.nInsert != -1)
        ++m_nCount;
}

void CPageEditPlan::Replace(int32_t nPosition) {
    Add({Target(nPosition), true, -1});
}

void CPageEditPlan::Mark(int32_t nPosition) {
    Add({Target(nPosition), false, -1});
}

void CPageEditPlan::Insert(int32_t nPosition) {
    // No holes: an array never holds an empty place.
    const auto nEnd = static_cast<int32_t>(m_nCount);
    Add({-1, false, nPosition < 0 ? 0 : nPosition > nEnd ? nEnd : nPosition});
}

void CPageEditPlan::MarkAndInsert(int32_t nMark, int32_t nInsert) {
    const int32_t nTarget = Target(nMark);
    Insert(nInsert);
    m_operations.back().nTarget = nTarget;
}

void CPageEditPlan::Resolve() {
    const size_t nOperations = m_operations.size();
    std::vector<int32_t> targetSlot(nOperations, -1);
    std::vector<int32_t> insertSlot(nOperations, -1);
    std::vector<bool> inserted(m_nCount, false);
    CPresentSlots present(m_nCount);
    for (size_t t = nOperations; t-- > 0;) {
        const COperation& operation = m_operations[t];
        // The insertion comes after the mark, so going back it is undone first.
        if (operation.nInsert != -1) {
            const size_t nSlot = present.Find(static_cast<size_t>(operation.nInsert));
            insertSlot[t] = static_cast<int32_t>(nSlot);
            inserted[nSlot] = true;
            present.Remove(nSlot);
        }
        if (operation.nTarget != -1)
            targetSlot[t] = static_cast<int32_t>(present.Find(static_cast<size_t>(operation.nTarget)));
    }

    m_slots.assign(m_nCount, CSlot{-1, false});
    int32_t nOld = 0;
    for (size_t s = 0; s < m_nCount; ++s) {
        if (!inserted[s])
            m_slots[s].nContent = nOld++;
    }
    m_displaced.assign(nOperations, -1);
    for (size_t t = 0; t < nOperations; ++t) {
        const auto nNew = static_cast<int32_t>(m_nObjects + t);
        if (targetSlot[t] != -1) {
            CSlot& slot = m_slots[targetSlot[t]];
            m_displaced[t] = slot.nContent;
            if (m_operations[t].bReplace)
                slot = {nNew, false};
            else
                slot.bMarked = true;
        }
        if (insertSlot[t] != -1)
            m_slots[insertSlot[t]].nContent = nNew;
    }
    m_operations.clear();
}
