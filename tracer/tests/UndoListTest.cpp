// Undo and redo by whole copies: the depth, the order, and redo kept across new edits.

#include "tracer/SnapshotList.h"

#include <gtest/gtest.h>
#include <string>

TEST(UndoList, TheDepthKeepsTheNewestStates) {
    CUndoHistory<std::string> history;
    std::string state = "0";
    for (const char* pszNext : {"1", "2", "3", "4", "5"}) {
        // The snapshot comes before the change, as it stores the state to return to. Five of them
        // store "0" to "4"; at depth 4 the oldest, "0", drops out.
        history.Snapshot(state, 4);
        state = pszNext;
    }
    EXPECT_EQ(history.UndoList().Size(), 4u);
    for (const char* pszBack : {"4", "3", "2", "1"}) {
        ASSERT_TRUE(history.Undo(state, 4));
        EXPECT_EQ(state, pszBack);
    }
    EXPECT_FALSE(history.CanUndo());
    // An undo with nothing left returns false and leaves the state alone.
    EXPECT_FALSE(history.Undo(state, 4));
    EXPECT_EQ(state, "1");
    // Each undo could be redone; the redo list has the same depth.
    EXPECT_EQ(history.RedoList().Size(), 4u);
    ASSERT_TRUE(history.Redo(state, 4));
    EXPECT_EQ(state, "2");
}

TEST(UndoList, ANewEditKeepsWhatCanBeRedone) {
    CUndoHistory<std::string> history;
    std::string state = "a";
    history.Snapshot(state, 4);
    state = "ab";
    ASSERT_TRUE(history.Undo(state, 4));
    EXPECT_EQ(state, "a");
    history.Snapshot(state, 4);
    state = "ac";
    // The redo brings back "ab" and puts the current "ac" on the undo list, above the "a" stored
    // before it. That is why the undos below pass through "ac" first.
    ASSERT_TRUE(history.Redo(state, 4));
    EXPECT_EQ(state, "ab");
    ASSERT_TRUE(history.Undo(state, 4));
    EXPECT_EQ(state, "ac");
    ASSERT_TRUE(history.Undo(state, 4));
    EXPECT_EQ(state, "a");
    // After two undos the redo list is filled as well, so this shows both lists being emptied.
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(UndoList, ADepthOfNoneKeepsNothing) {
    CUndoHistory<std::string> history;
    std::string state = "a";
    // At depth 0 even the newest snapshot is dropped at once.
    history.Snapshot(state, 0);
    EXPECT_FALSE(history.CanUndo());
}
