#pragma once
// The index arithmetic of a write-back or an undo step, worked out before the page is touched.
// The operations are stated as they would run one after another on the page's array, each
// position counted in the array as the earlier operations left it: replacing an object, marking
// it deleted, inserting a new object. The plan then says, without moving a single object, which
// object each operation displaced and what the array holds in the end, so that the caller can
// prepare everything that may fail first and change the page in one step at the end. It takes
// time linear in the page's size (times a logarithm for each operation).
//
// Contents are numbered: 0 ... N - 1 the page's objects, N + t the new object of operation t.

#include <cstddef>
#include <cstdint>
#include <vector>

class CPageEditPlan {
public:
    struct CSlot {
        int32_t nContent;
        bool bMarked;
    };

    explicit CPageEditPlan(size_t nObjects);

    // The array's size at this point of the plan.
    size_t GetCount() const { return m_nCount; }
    size_t GetOperationCount() const { return m_operations.size(); }

    // The new object takes the place of the object at the position.
    void Replace(int32_t nPosition);
    // The object at the position gets the deleted flag and stays until the end.
    void Mark(int32_t nPosition);
    // The new object is inserted before the position; a position beyond the end appends.
    void Insert(int32_t nPosition);
    // Marks the object at the first position, then inserts the new object at the second.
    void MarkAndInsert(int32_t nMark, int32_t nInsert);

    // Works the plan out; the operations end here.
    void Resolve();
    // The content that operation t replaced or marked, or -1 when it met none (an insertion, or a
    // position outside the array).
    int32_t GetDisplaced(size_t t) const { return m_displaced[t]; }
    // The array after every operation, marked slots included.
    const std::vector<CSlot>& GetSlots() const { return m_slots; }

private:
    struct COperation {
        int32_t nTarget = -1; // replaced or marked position, -1 none
        bool bReplace = false;
        int32_t nInsert = -1; // insertion position, -1 none
    };

    int32_t Target(int32_t nPosition) const;
    void Add(const COperation& operation);

    size_t m_nObjects;
    size_t m_nCount;
    std::vector<COperation> m_operations;
    std::vector<int32_t> m_displaced;
    std::vector<CSlot> m_slots;
};
