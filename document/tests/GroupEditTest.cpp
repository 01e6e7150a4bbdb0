#include "document/tests/EditFixture.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using GroupSet = std::vector<std::vector<int32_t>>;

class GroupEditTest : public EditFixture {
protected:
    // Six objects: groups {0, 1} and {2, 3}, loose 4 and 5.
    void SetUp() override {
        AddRow(m_doc, 6);
        MakeGroup(m_doc, {0, 1});
        MakeGroup(m_doc, {2, 3});
    }
};

} // namespace

TEST_F(GroupEditTest, GroupIsEnabledForTwoUnitsAndUngroupForAGroup) {
    ASSERT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {2, 3}}));
    const struct {
        std::initializer_list<size_t> selected;
        bool bGroup;
        bool bUngroup;
    } rows[] = {
        {{0, 1, 4}, true, true},    // a group and a loose object
        {{0, 1, 2, 3}, true, true}, // two groups
        {{4, 5}, true, false},      // two loose objects
        {{0, 1}, false, true},      // one group alone
        {{4}, false, false},        // one object
        {{}, false, false},
    };
    for (const auto& row : rows) {
        Select(m_doc, row.selected);
        EXPECT_EQ(m_doc.CanGroupSelection(true), row.bGroup) << row.selected.size();
        EXPECT_EQ(m_doc.CanGroupSelection(false), row.bUngroup) << row.selected.size();
    }
}

TEST_F(GroupEditTest, GroupingMembersOfTwoGroupsMergesThemAndTheGroupsSurviveAReload) {
    Select(m_doc, {2, 3, 4});
    EXPECT_FALSE(m_doc.GroupSelection()); // not marked by the view
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.GroupSelection());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {2, 3, 4}}));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(2, 3, 4));

    Select(m_doc, {0, 1, 2, 3, 4});
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.GroupSelection());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1, 2, 3, 4}}));
    EXPECT_EQ(Groups(*Reloaded(m_doc)), (GroupSet{{0, 1, 2, 3, 4}}));
}

TEST_F(GroupEditTest, UngroupLeavesTheMembersSelected) {
    Select(m_doc, {2, 3});
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.UngroupSelection());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1}}));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(2, 3));
    EXPECT_EQ(Groups(*Reloaded(m_doc)), (GroupSet{{0, 1}}));
}

// The groups follow their members through moves in the drawing order, and through undo and redo.
TEST_F(GroupEditTest, GroupsFollowTheirMembersThroughMovesUndoAndRedo) {
    Select(m_doc, {0, 1});
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.BringToFront());
    EXPECT_EQ(Labels(m_doc.m_page), (std::vector<uint32_t>{2, 3, 4, 5, 0, 1}));
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {4, 5}}));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {2, 3}}));
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {4, 5}}));
}

// A group brought back by a step keeps apart from a group that is there already, also when the
// group positions have changed in between.
TEST_F(GroupEditTest, RedoOfAGroupBeforeAnotherKeepsThemApart) {
    Select(m_doc, {0, 1});
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.UngroupSelection());
    ASSERT_EQ(Groups(m_doc), (GroupSet{{2, 3}}));
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.GroupSelection());
    ASSERT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {2, 3}}));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{2, 3}}));
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1}, {2, 3}}));
}

TEST_F(GroupEditTest, TracedOutlinesJoinTheirImage) {
    Select(m_doc, {5});
    // Without an image in a group the outlines make a group of their own: 2G.
    m_doc.m_selection.m_bEditsPending = true;
    m_doc.GroupTracedOutlines(1);
    EXPECT_EQ(m_doc.m_selection.m_objects[0]->m_nGroupId, 4);

    auto pImage = std::make_unique<CStandInObject>(otImage);
    pImage->m_nGroupId = 7;
    m_doc.m_selection.m_objects.insert(m_doc.m_selection.m_objects.begin(), std::move(pImage));
    m_doc.GroupTracedOutlines(1);
    EXPECT_EQ(m_doc.m_selection.m_objects[1]->m_nGroupId, 7);
    m_doc.m_selection.m_bEditsPending = false;
    m_doc.m_selection.m_objects[1]->m_nGroupId = 1;
    m_doc.GroupTracedOutlines(1);
    EXPECT_EQ(m_doc.m_selection.m_objects[1]->m_nGroupId, 1); // not marked: nothing
}

TEST_F(GroupEditTest, LineOnlyConversionLeavesOneGroup) {
    EXPECT_TRUE(m_doc.KeepLinesOnly());
    EXPECT_EQ(Groups(m_doc), (GroupSet{{0, 1, 2, 3, 4, 5}}));
    CKELMORNDoc empty(m_host);
    EXPECT_FALSE(empty.KeepLinesOnly());
}

TEST_F(GroupEditTest, TheDisplayNameNeedsNoPath) {
    m_doc.SetTitle("Untitled3");
    EXPECT_EQ(m_doc.GetDisplayFileName(), "Untitled3");
    EXPECT_TRUE(m_doc.GetPathName().empty());
    m_doc.SetPathName("/work/designs/sign.ZVD");
    EXPECT_EQ(m_doc.GetDisplayFileName(), "sign.ZVD");
}
