/*
 * Checks how group membership moves between the ids on the page's objects and the index lists in
 * CGroupList. RebuildGroups takes the ids off the page into lists, and StoreGroupIds writes them
 * back as group positions. Because the lists hold page indices, the tests also cover objects that
 * are already listed and a page that has become shorter.
 */
#include "document/GroupList.h"

#include "document/tests/DocTestObjects.h"
#include "model/DrawObject.h"

#include <gtest/gtest.h>

namespace {

using Ids = std::vector<int32_t>;

// A page whose objects carry the group ids in page order.
class GroupListTest : public ::testing::Test {
protected:
    void SetIds(const Ids& ids) {
        m_page.m_objects.clear();
        for (const int32_t nId : ids)
            AddLine(m_page, 0.0, 0, nId);
    }
    std::vector<Ids> Groups() const {
        std::vector<Ids> groups;
        for (size_t p = 0; p < m_groups.GetCount(); ++p)
            groups.push_back(m_groups.GetAt(p).GetIndices());
        return groups;
    }

    CDrawPage m_page;
    CGroupList m_groups;
};

} // namespace

TEST_F(GroupListTest, GroupsFollowTheFirstAppearanceOfEachId) {
    // Id 5 appears first and becomes group 0, although id 2 is smaller; -1 marks a loose object.
    SetIds({5, -1, 5, 2, 2});
    EXPECT_TRUE(m_groups.RebuildGroups(m_page));
    EXPECT_EQ(Groups(), (std::vector<Ids>{{0, 2}, {3, 4}}));
    // Rebuilding resets the ids on the page to -1; from here on only the lists know the groups.
    EXPECT_EQ(GroupIds(m_page), (Ids{-1, -1, -1, -1, -1}));

    EXPECT_EQ(m_groups.GroupIndexOf(2), 0);
    EXPECT_EQ(m_groups.GroupIndexOf(4), 1);
    EXPECT_EQ(m_groups.GroupIndexOf(1), -1);

    // What is written is the group's position, not its former id: 5 becomes 0 and 2 becomes 1.
    EXPECT_TRUE(m_groups.StoreGroupIds(m_page));
    EXPECT_EQ(GroupIds(m_page), (Ids{0, -1, 0, 1, 1}));
    EXPECT_TRUE(m_groups.ClearGroups());
    EXPECT_FALSE(m_groups.ClearGroups());
    // The lists are empty now, so the groups come back from the ids stored above.
    EXPECT_TRUE(m_groups.RebuildGroups(m_page));
    EXPECT_EQ(Groups(), (std::vector<Ids>{{0, 2}, {3, 4}}));
}

TEST_F(GroupListTest, UngroupedPagesMakeNoGroups) {
    SetIds({-1, -1});
    EXPECT_FALSE(m_groups.RebuildGroups(m_page));
    EXPECT_FALSE(m_groups.StoreGroupIds(m_page));
    EXPECT_EQ(GroupIds(m_page), (Ids{-1, -1}));
}

TEST_F(GroupListTest, AnObjectAlreadyListedStartsNoSecondGroup) {
    SetIds({7, 7, -1});
    m_groups.RebuildGroups(m_page); // {0, 1}
    // Object 0 is listed: its id opens nothing, so object 2 starts the id's group on its own.
    m_page.m_objects[0]->m_nGroupId = 3;
    m_page.m_objects[2]->m_nGroupId = 3;
    EXPECT_TRUE(m_groups.RebuildGroups(m_page));
    EXPECT_EQ(Groups(), (std::vector<Ids>{{0, 1}, {2}}));
    EXPECT_EQ(GroupIds(m_page), (Ids{-1, -1, -1}));
}

TEST_F(GroupListTest, SelectingAMemberSelectsItsGroup) {
    SetIds({1, -1, 1});
    m_groups.RebuildGroups(m_page);
    // The result is the number of groups selected; the last argument also turns on the rotate
    // handles of the members.
    EXPECT_EQ(m_groups.SelectGroupOf(m_page, 2, true, true), 1);
    EXPECT_TRUE(m_page.m_objects[0]->m_bSelected && m_page.m_objects[0]->m_bRotateHandles);
    EXPECT_FALSE(m_page.m_objects[1]->m_bSelected);
    EXPECT_TRUE(m_page.m_objects[2]->m_bSelected && m_page.m_objects[2]->m_bRotateHandles);
    // Object 1 is loose: the result is 0 and even the object itself stays unselected.
    EXPECT_EQ(m_groups.SelectGroupOf(m_page, 1, true, false), 0);
    EXPECT_FALSE(m_page.m_objects[1]->m_bSelected);
}

TEST_F(GroupListTest, IndicesBeyondAShrunkenPageAreLeftAlone) {
    SetIds({4, 4, 4});
    m_groups.RebuildGroups(m_page);
    // The group still lists {0, 1, 2} while the page holds two objects, so index 2 must be
    // skipped.
    m_page.m_objects.pop_back();
    EXPECT_TRUE(m_groups.StoreGroupIds(m_page));
    EXPECT_EQ(GroupIds(m_page), (Ids{0, 0}));
    EXPECT_EQ(m_groups.SelectGroupOf(m_page, 0, true, false), 1);
}
