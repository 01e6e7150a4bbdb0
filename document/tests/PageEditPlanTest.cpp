/*
 * Checks that a CPageEditPlan, which takes a series of page edits and works out the result in
 * Resolve, ends up where the same edits run one by one on an array would. Two tests use small
 * pages with results worked out by hand; the third feeds random edits to the plan and to
 * CNaivePage in step and compares them through ExpectSame. Slots and displaced contents are read
 * only after Resolve, while GetCount is also used between edits.
 */
#include "document/PageEditPlan.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The operations run one by one on a real array: the plan must come to the same.
struct CNaivePage {
    // A content below the initial object count is an original object; operation t brings in the
    // number nObjects + t. A marked entry keeps its slot, so marking never shifts the indices of
    // later operations.
    struct CEntry {
        int32_t nContent;
        bool bMarked;
    };
    explicit CNaivePage(int32_t nObjects) {
        for (int32_t j = 0; j < nObjects; ++j)
            entries.push_back({j, false});
        nNext = nObjects;
    }
    bool InRange(int32_t n) const { return n >= 0 && static_cast<size_t>(n) < entries.size(); }
    // Insertions are pulled to the nearest end, whereas Replace and Mark ignore an index outside
    // the page.
    int32_t Clamp(int32_t n) const {
        return n < 0 ? 0 : std::min<int32_t>(n, static_cast<int32_t>(entries.size()));
    }
    void Replace(int32_t n) {
        displaced.push_back(InRange(n) ? entries[n].nContent : -1);
        if (InRange(n))
            entries[n] = {nNext, false};
        // The number is used up even when nothing was replaced, so that numbers keep matching
        // operations.
        ++nNext;
    }
    // Takes a number too, although it brings in no content.
    void Mark(int32_t n) {
        displaced.push_back(InRange(n) ? entries[n].nContent : -1);
        if (InRange(n))
            entries[n].bMarked = true;
        ++nNext;
    }
    void Insert(int32_t n) {
        displaced.push_back(-1);
        entries.insert(entries.begin() + Clamp(n), CEntry{nNext++, false});
    }
    // Both indices refer to the array before the insertion, hence the mark is set first.
    void MarkAndInsert(int32_t nMark, int32_t nInsert) {
        displaced.push_back(InRange(nMark) ? entries[nMark].nContent : -1);
        if (InRange(nMark))
            entries[nMark].bMarked = true;
        entries.insert(entries.begin() + Clamp(nInsert), CEntry{nNext++, false});
    }

    std::vector<CEntry> entries;
    // One entry per operation, -1 where it met no object.
    std::vector<int32_t> displaced;
    int32_t nNext = 0;
};

void ExpectSame(const CPageEditPlan& plan, const CNaivePage& naive) {
    ASSERT_EQ(plan.GetSlots().size(), naive.entries.size());
    for (size_t s = 0; s < naive.entries.size(); ++s) {
        EXPECT_EQ(plan.GetSlots()[s].nContent, naive.entries[s].nContent) << "slot " << s;
        EXPECT_EQ(plan.GetSlots()[s].bMarked, naive.entries[s].bMarked) << "slot " << s;
    }
    for (size_t t = 0; t < naive.displaced.size(); ++t)
        EXPECT_EQ(plan.GetDisplaced(t), naive.displaced[t]) << "operation " << t;
}

} // namespace

// The moves of the editing commands on five objects with 0 and 2 chosen.
TEST(PageEditPlan, OrderMovesOfTheCommands) {
    // Contents 5 and 6 stand for the moved objects 0 and 2, since the page starts with five.
    struct Row {
        const char* pszName;
        bool bFront;
        std::vector<int32_t> expected; // contents left after the marked slots are taken out
    };
    const Row rows[] = {
        {"bring to front", true, {1, 3, 4, 5, 6}},
        {"send to back", false, {5, 6, 1, 3, 4}},
    };
    for (const Row& row : rows) {
        CPageEditPlan plan(5);
        const int32_t sources[] = {0, 2};
        for (int32_t k = 0; k < 2; ++k) {
            // Insertions at the end leave the sources in place: marking 0 and 2 and appending
            // gives 0, 1, 2, 3, 4, 5, 6, of which 0 and 2 drop out.
            if (row.bFront)
                plan.MarkAndInsert(sources[k], static_cast<int32_t>(plan.GetCount()));
            else
                plan.MarkAndInsert(sources[k] + k, k);
        }
        plan.Resolve();
        std::vector<int32_t> kept;
        // The plan only marks the old slots, so they are left out here.
        for (const CPageEditPlan::CSlot& slot : plan.GetSlots()) {
            if (!slot.bMarked)
                kept.push_back(slot.nContent);
        }
        EXPECT_EQ(kept, row.expected) << row.pszName;
        EXPECT_EQ(plan.GetDisplaced(0), 0) << row.pszName;
        // For "send to back" the second source is marked at slot 2 + 1 = 3, because the first
        // insertion moved it up by one; the displaced content must still be 2.
        EXPECT_EQ(plan.GetDisplaced(1), 2) << row.pszName;
    }
}

TEST(PageEditPlan, InsertionsBeyondTheEndAppendWithoutHoles) {
    CPageEditPlan plan(2);
    // Index 7 appends content 2, then -3 puts content 3 at the front: 3, 0, 1, 2. The replacement
    // at 9 changes no slot and displaces -1.
    plan.Insert(7);
    plan.Insert(-3);
    plan.Replace(9); // nothing there
    plan.Resolve();
    ASSERT_EQ(plan.GetSlots().size(), 4u);
    EXPECT_EQ(plan.GetSlots()[0].nContent, 3);
    EXPECT_EQ(plan.GetSlots()[3].nContent, 2);
    EXPECT_EQ(plan.GetDisplaced(2), -1);
}

// Random mixtures of every operation, on pages from empty to a few dozen objects, against the
// array that runs them one after another.
TEST(PageEditPlan, AgreesWithTheOperationsRunInTurn) {
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(20261219);
    for (int nRun = 0; nRun < 400; ++nRun) {
        const auto nObjects = static_cast<int32_t>(random() % 30);
        CPageEditPlan plan(static_cast<size_t>(nObjects));
        CNaivePage naive(nObjects);
        const int nOperations = static_cast<int>(random() % 25);
        for (int t = 0; t < nOperations; ++t) {
            const auto nCount = static_cast<int32_t>(naive.entries.size());
            // Ranges from -1 to nCount + 1, which takes in both kinds of index outside the page
            // and the append position nCount. The divisor is at least 3, even on an empty page.
            const int32_t a = static_cast<int32_t>(random() % (nCount + 3)) - 1;
            const int32_t b = static_cast<int32_t>(random() % (nCount + 3)) - 1;
            switch (random() % 4) {
            case 0:
                plan.Replace(a);
                naive.Replace(a);
                break;
            case 1:
                plan.Mark(a);
                naive.Mark(a);
                break;
            case 2:
                plan.Insert(a);
                naive.Insert(a);
                break;
            default:
                plan.MarkAndInsert(a, b);
                naive.MarkAndInsert(a, b);
                break;
            }
            // The count must be right before Resolve, as callers use it to append.
            ASSERT_EQ(plan.GetCount(), naive.entries.size());
        }
        plan.Resolve();
        SCOPED_TRACE("run " + std::to_string(nRun));
        ExpectSame(plan, naive);
    }
}
