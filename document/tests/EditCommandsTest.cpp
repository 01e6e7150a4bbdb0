/*
 * Checks the editing commands of the document and its single undo level. Objects flagged on the
 * page get working copies in m_selection, and each copy remembers its page index in
 * m_nSourceIndex. Commands and commits change the page from those copies, and most of them need
 * m_bEditsPending set first. The step goes to m_undoSet, which Undo and Redo apply in turn, with
 * m_nUndoState telling which of the two is due. The tests recognise objects by pen colour, which
 * serves as their label, and the last one runs random commands to compare whole pages.
 */
#include "document/DrawObjectCopy.h"
#include "document/tests/EditFixture.h"
#include "model/ArcObject.h"

#include <gmock/gmock.h>
#include <random>

namespace {

using ::testing::ElementsAre;
using Labels_ = std::vector<uint32_t>;

// One set serves both directions: a non-zero state means the step can be undone, zero that it can
// be redone. The two offers therefore exclude each other, and an empty set gives neither.
bool UndoOffered(const CKELMORNDoc& doc) {
    return !doc.m_undoSet.m_objects.empty() && doc.m_nUndoState != 0;
}
bool RedoOffered(const CKELMORNDoc& doc) {
    return !doc.m_undoSet.m_objects.empty() && doc.m_nUndoState == 0;
}

class EditCommandsTest : public EditFixture {};

} // namespace

TEST_F(EditCommandsTest, DeleteUndoAndRedoOneLevel) {
    AddRow(m_doc, 5);
    Select(m_doc, {1, 2, 4});
    // Delete works straight after Select, without m_bEditsPending, unlike the order commands
    // below.
    ASSERT_TRUE(m_doc.DeleteSelection());
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 3}));
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(UndoOffered(m_doc));
    EXPECT_FALSE(RedoOffered(m_doc));

    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 1, 2, 3, 4}));
    EXPECT_EQ(m_doc.m_page.m_objects[4]->m_rcBounds.minX, 80.0); // at its place again
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1, 2, 4));
    // The new working copies must name the places the objects went back to, or a later commit
    // would write to the wrong ones.
    EXPECT_THAT(SourceIndices(m_doc.m_selection), ElementsAre(1, 2, 4));
    EXPECT_FALSE(UndoOffered(m_doc));
    EXPECT_TRUE(RedoOffered(m_doc));
    // A second Undo is not offered, and asked for anyway it changes nothing.
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 1, 2, 3, 4}));

    // Redo makes the same step undoable again, so the pair can be repeated.
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 3}));
    EXPECT_TRUE(UndoOffered(m_doc));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 1, 2, 3, 4}));
}

TEST_F(EditCommandsTest, FrontAndBackMoveTheSelectionAndUndoPutsItBack) {
    struct Row {
        const char* pszCommand;
        bool (CKELMORNDoc::*pCommand)();
        Labels_ order;
    };
    // The end of the page list is the front. Moving 0 and 2 there gives 1, 3, 4, 0, 2, and moving
    // them to the back gives 0, 2, 1, 3, 4; the moved objects keep their order among themselves.
    const Row rows[] = {
        {"Bring to Front", &CKELMORNDoc::BringToFront, {1, 3, 4, 0, 2}},
        {"Send to Back", &CKELMORNDoc::SendToBack, {0, 2, 1, 3, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszCommand);
        // A fresh document for each command, so that no undo step of the previous row is left.
        CKELMORNDoc doc(m_host);
        AddRow(doc, 5);
        Select(doc, {0, 2});
        // Nothing happens unless the view has marked the selection.
        EXPECT_FALSE((doc.*row.pCommand)());
        EXPECT_EQ(Labels(doc.m_page), (Labels_{0, 1, 2, 3, 4}));

        doc.m_selection.m_bEditsPending = true;
        ASSERT_TRUE((doc.*row.pCommand)());
        EXPECT_EQ(Labels(doc.m_page), row.order);
        EXPECT_EQ(doc.m_selection.m_objects.size(), 2u);
        // The order mode belongs to the finished step and must not stay on the selection, where it
        // could affect the next commit.
        EXPECT_EQ(doc.m_selection.m_nOrderMode, CDrawSelection::omNone);

        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Labels(doc.m_page), (Labels_{0, 1, 2, 3, 4}));
        EXPECT_THAT(SelectedIndices(doc.m_page), ElementsAre(0, 2));
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Labels(doc.m_page), row.order);

        // The file keeps the order of the objects, so the redone order must survive a save and a
        // load.
        EXPECT_EQ(Labels(Reloaded(doc)->m_page), row.order);
    }
}

// Edits of working copies reach the page only through the commit, and Undo brings back the
// objects as they were.
TEST_F(EditCommandsTest, ACommitWritesTheEditedCopiesBack) {
    AddRow(m_doc, 3);
    Select(m_doc, {1});
    CRectObject& copy = dynamic_cast<CRectObject&>(*m_doc.m_selection.m_objects[0]);
    // Rectangle 1 spans x from 20 to 30, so moving this corner to 55 makes its right edge 55. The
    // bounds are stored, not worked out on reading, hence the RecalcBounds.
    copy.m_ptCorner[2].x = 55.0;
    copy.RecalcBounds();
    EXPECT_EQ(m_doc.m_page.m_objects[1]->m_rcBounds.maxX, 30.0); // not yet
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.CommitSelectionEdits(false));
    EXPECT_EQ(m_doc.m_page.m_objects[1]->m_rcBounds.maxX, 55.0);
    EXPECT_TRUE(m_doc.m_page.m_objects[1]->m_bSelected);
    // Only working copies name a source; an object written back to the page must not keep the
    // index.
    EXPECT_EQ(m_doc.m_page.m_objects[1]->m_nSourceIndex, -1);
    EXPECT_FALSE(m_doc.m_selection.m_bEditsPending);
    // Nothing pending: nothing to write.
    EXPECT_FALSE(m_doc.CommitSelectionEdits(false));
    EXPECT_TRUE(UndoOffered(m_doc));

    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.m_page.m_objects[1]->m_rcBounds.maxX, 30.0);
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(m_doc.m_page.m_objects[1]->m_rcBounds.maxX, 55.0);
}

TEST_F(EditCommandsTest, AFailedCommitLeavesPageGroupsAndUndoAsTheyWere) {
    AddRow(m_doc, 4);
    MakeGroup(m_doc, {2, 3});
    // Object 0 is at the back already, so SendToBack leaves the order alone but still records a
    // step. Its order mode lets the test recognise that step later.
    Select(m_doc, {0});
    m_doc.m_selection.m_bEditsPending = true;
    ASSERT_TRUE(m_doc.SendToBack()); // the undo level to keep
    ASSERT_EQ(Labels(m_doc.m_page), (Labels_{0, 1, 2, 3}));

    // An edit of two objects of which the second cannot be written.
    Select(m_doc, {1});
    dynamic_cast<CRectObject&>(*m_doc.m_selection.m_objects[0]).m_crPen = 9;
    // CreateSameType gives null for this kind, so the edit fails at its second object. Source
    // index 3 is also a member of the group {2, 3}, which puts the groups at risk too.
    auto pBad = std::make_unique<CStandInObject>(otTrace);
    pBad->m_nSourceIndex = 3;
    pBad->m_bSelected = true;
    m_doc.m_selection.m_objects.push_back(std::move(pBad));
    m_doc.m_selection.m_bEditsPending = true;
    EXPECT_FALSE(m_doc.CommitSelectionEdits(false));
    // The pen colour is the label, so if the first object had been written before the failure, a 9
    // would stand at index 1.
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 1, 2, 3}));
    EXPECT_EQ(Groups(m_doc), (std::vector<std::vector<int32_t>>{{2, 3}}));
    EXPECT_EQ(m_doc.m_undoSet.m_nOrderMode, CDrawSelection::omSendToBack);
    EXPECT_EQ(m_doc.m_nUndoState, 1);

    // A step whose records cannot be put back changes nothing either.
    m_doc.m_undoSet.m_objects.push_back(std::make_unique<CStandInObject>(otTrace));
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_EQ(Labels(m_doc.m_page), (Labels_{0, 1, 2, 3}));
    // The state stays at 1, so the step still counts as one to undo and not as one to redo.
    EXPECT_EQ(m_doc.m_nUndoState, 1);
}

TEST_F(EditCommandsTest, CopiesOfEveryKindThatCanBeCopied) {
    EXPECT_EQ(CreateSameType(nullptr), nullptr);
    CStandInObject trace(otTrace);
    EXPECT_EQ(CreateSameType(&trace), nullptr);
    CRectObject target;
    // A source of another kind, then a missing target: both must give null.
    EXPECT_EQ(CopyDrawObject(&target, &trace, {}), nullptr);
    EXPECT_EQ(CopyDrawObject(nullptr, &target, {}), nullptr);

    CArcObject arc;
    arc.m_ptCenter = {5.0, 5.0};
    arc.m_dRadius = 3.0;
    arc.m_dStartAngle = 30.0;
    arc.m_dEndAngle = 120.0;
    // The offset moves the centre from (5, 5) to (6, 7) and must leave the radius and the angles
    // alone.
    const std::unique_ptr<CDrawObject> pCopy = CloneDrawObject(arc, {1.0, 2.0});
    ASSERT_NE(pCopy, nullptr);
    const auto& copy = dynamic_cast<const CArcObject&>(*pCopy);
    EXPECT_EQ(copy.m_ptCenter.x, 6.0);
    EXPECT_EQ(copy.m_ptCenter.y, 7.0);
    EXPECT_EQ(copy.m_dRadius, 3.0);
    EXPECT_EQ(copy.m_dStartAngle, 30.0);
    EXPECT_EQ(copy.m_dEndAngle, 120.0);
    // A target of another kind is left alone.
    target.m_crPen = 4;
    EXPECT_EQ(CopyDrawObject(&target, &arc, {}), nullptr);
    EXPECT_EQ(target.m_crPen, 4u);
}

namespace {

// What an undo must bring back: the objects in order with their places, and the groups.
struct CPageState {
    // Labels start from 0 again at each refill and pasted copies may repeat them, so the left
    // edges and groups are compared as well.
    std::vector<uint32_t> labels;
    std::vector<double> lefts;
    std::vector<std::vector<int32_t>> groups;
    // Compares the left edges exactly, without a tolerance: an undo must bring back the very same
    // values.
    bool operator==(const CPageState&) const = default;
};

} // namespace

// Random commands on random selections, whole groups selected as a click would: Undo gives back
// the page before each command and Redo the page after it.
TEST_F(EditCommandsTest, UndoAndRedoOfRandomCommandsGiveBackBothPages) {
    // The fixed seed gives the same sequence on each run, so the step number in a failure message
    // is enough to find the case again.
    std::mt19937 random(4711);
    // Pairs grouped at the start and whenever the page runs low, so that groups are about.
    auto Refill = [this] {
        const size_t nFirst = m_doc.m_page.m_objects.size();
        AddRow(m_doc, 12);
        // Steps of three leave singles between the pairs: twelve new objects on an empty page give
        // 0-1, 3-4, 6-7 and 9-10, with 2, 5, 8 and 11 ungrouped.
        for (size_t i = nFirst; i + 1 < m_doc.m_page.m_objects.size(); i += 3)
            MakeGroup(m_doc, {i, i + 1});
    };
    Refill();
    auto State = [this] {
        CPageState state{Labels(m_doc.m_page), {}, Groups(m_doc)};
        for (const auto& pObject : m_doc.m_page.m_objects)
            state.lefts.push_back(pObject->m_rcBounds.minX);
        return state;
    };
    for (int nStep = 0; nStep < 300; ++nStep) {
        if (m_doc.m_page.m_objects.size() < 6)
            Refill();
        m_doc.DeselectAll();
        for (size_t i = 0; i < m_doc.m_page.m_objects.size(); ++i) {
            if (random() % 4 == 0) {
                m_doc.m_page.m_objects[i]->m_bSelected = true;
                // Extends the selection to the rest of the object's group, so that no command
                // meets half a group.
                m_doc.m_groups.SelectGroupOf(m_doc.m_page, static_cast<int32_t>(i), true, false);
            }
        }
        m_doc.CommitSelectionEdits(true);
        // With six objects, about 18 per cent of the draws mark nothing ((3/4)^6). The commands
        // would then have nothing to work on.
        if (m_doc.m_selection.m_objects.empty())
            continue;
        const CPageState before = State();
        const unsigned nCommand = random() % 7;
        SCOPED_TRACE("step " + std::to_string(nStep) + " command " + std::to_string(nCommand));
        m_doc.m_selection.m_bEditsPending = true;
        switch (nCommand) {
        case 0:
            ASSERT_TRUE(m_doc.DeleteSelection());
            break;
        case 1:
            ASSERT_TRUE(m_doc.BringToFront());
            break;
        case 2:
            ASSERT_TRUE(m_doc.SendToBack());
            break;
        case 3:
            ASSERT_TRUE(m_doc.GroupSelection());
            break;
        case 4:
            ASSERT_TRUE(m_doc.UngroupSelection());
            break;
        case 5:
            // The single Undo below must remove the pasted objects, so copy and paste together may
            // count as only one step.
            ASSERT_TRUE(m_doc.CopySelection(m_clipboard));
            ASSERT_TRUE(m_doc.PasteClipboard(m_clipboard));
            break;
        default:
            // Each copy is its own source here, which shifts it in place by 1 mm. The labels stay
            // the same and only the left edges show the edit.
            for (const auto& pCopy : m_doc.m_selection.m_objects)
                pCopy->CopyShape(*pCopy, {1.0, 0.0});
            ASSERT_TRUE(m_doc.CommitSelectionEdits(true));
            break;
        }
        const CPageState after = State();
        ASSERT_TRUE(m_doc.Undo());
        ASSERT_EQ(State(), before);
        // Ending on Redo leaves the page as the command made it, so the next step builds on the
        // change and the pages drift away from the starting row.
        ASSERT_TRUE(m_doc.Redo());
        ASSERT_EQ(State(), after);
    }
}
