/*
 * Drives the document's selection with clicks, rubber bands and steps to the next object, then
 * checks which page objects are marked and what the selection holds. Objects are laid out first,
 * and the calls in a test build on the state left by the one before, so their order matters. Flag
 * 0 replaces the selection and shift toggles within it. Repeating a click or band on what is
 * already selected turns the handles or, on a line's end, finds the node.
 */
#include "document/PointEditing.h"
#include "document/tests/EditFixture.h"
#include "model/EllipseObject.h"
#include "model/ImageObject.h"
#include "model/LineObject.h"
#include "model/MetafileObject.h"
#include "model/PolylineObject.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;

// Passed as the flags of a click or a band; 0 stands for no key.
constexpr uint32_t kShift = 4;
const CPointD kTolerance{1.0, 1.0};

class SelectionTest : public EditFixture {};

} // namespace

TEST_F(SelectionTest, TheNearestHitWinsAndTheLaterDrawnKeepsATie) {
    // A small square inside a large one: the click is nearer the small one's sides.
    AddRect(m_doc.m_page, 40.0, 40.0, 20.0, 20.0, 0);
    // The large square is drawn later, so it would win here if the drawing order counted before
    // the distance.
    AddRect(m_doc.m_page, 0.0, 0.0, 100.0, 100.0, 1);
    // Two equal squares: the later one wins.
    AddRect(m_doc.m_page, 200.0, 0.0, 10.0, 10.0, 2);
    AddRect(m_doc.m_page, 200.0, 0.0, 10.0, 10.0, 3);

    // The click is 5 away from the small square's left side at x = 40 and 45 away from the large
    // one's at x = 0.
    EXPECT_TRUE(m_doc.ClickSelect({45.0, 50.0}, 0, kTolerance));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0));
    EXPECT_THAT(SourceIndices(m_doc.m_selection), ElementsAre(0));

    // Both squares are 3 away at their left side, so the drawing order settles the tie.
    EXPECT_TRUE(m_doc.ClickSelect({203.0, 5.0}, 0, kTolerance));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(3));

    // Empty space changes nothing.
    EXPECT_FALSE(m_doc.ClickSelect({500.0, 500.0}, 0, kTolerance));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(3));
}

TEST_F(SelectionTest, ShiftTogglesAndASecondClickTurnsTheHandles) {
    AddRow(m_doc, 3);
    m_doc.ClickSelect({1.0, 2.0}, 0, kTolerance);
    // The third object spans x = 40 to 50, so the frame around both ends at 50.
    m_doc.ClickSelect({41.0, 2.0}, kShift, kTolerance);
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0, 2));
    ASSERT_EQ(m_doc.m_selection.m_objects.size(), 2u);
    // Two selected: the frame around them is the page's and the selection's.
    EXPECT_EQ(m_doc.m_selection.m_pFrame->m_ptCorner[2].x, 50.0);
    EXPECT_TRUE(m_doc.m_selection.m_pFrame->m_bSelected);
    // A click inside the frame of several is the frame's: it turns the frame's handles.
    m_doc.ClickSelect({25.0, 2.0}, 0, kTolerance);
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0, 2));
    EXPECT_TRUE(m_doc.m_selection.m_pFrame->m_bRotateHandles);
    // With shift, a click inside the same frame goes to the object below it and takes that object
    // out of the selection.
    m_doc.ClickSelect({41.0, 2.0}, kShift, kTolerance);
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0));

    EXPECT_FALSE(m_doc.m_page.m_objects[0]->m_bRotateHandles);
    // The object is already the only one selected, so a plain click switches its handles, and the
    // next one switches them back.
    m_doc.ClickSelect({1.0, 2.0}, 0, kTolerance);
    EXPECT_TRUE(m_doc.m_page.m_objects[0]->m_bRotateHandles);
    m_doc.ClickSelect({1.0, 2.0}, 0, kTolerance);
    EXPECT_FALSE(m_doc.m_page.m_objects[0]->m_bRotateHandles);
}

TEST_F(SelectionTest, AClickOnAGroupSelectsTheWholeGroup) {
    AddRow(m_doc, 4);
    MakeGroup(m_doc, {1, 2});
    m_doc.ClickSelect({41.0, 2.0}, 0, kTolerance);
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1, 2));
}

TEST_F(SelectionTest, TheRubberBandTakesWhatLiesInside) {
    AddRow(m_doc, 4);
    // A band with nothing inside returns false.
    EXPECT_FALSE(m_doc.SelectObjectsInRect(kTolerance, 0, {100.0, 100.0, 200.0, 200.0}));
    EXPECT_TRUE(m_doc.SelectObjectsInRect(kTolerance, 0, {15.0, -1.0, 55.0, 6.0}));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1, 2));
    EXPECT_EQ(m_doc.m_selection.m_objects.size(), 2u);
    // The band covers objects 2 and 3. Object 2 was selected and drops out, object 3 comes in, and
    // object 1 outside the band stays.
    EXPECT_TRUE(m_doc.SelectObjectsInRect(kTolerance, kShift, {35.0, -1.0, 75.0, 6.0}));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1, 3));
}

// The same band is drawn twice. The second time would turn the handles, as the last part shows,
// but a picture in the selection keeps them as they are.
TEST_F(SelectionTest, PicturesInTheSelectionTakeTheTurnHandlesAway) {
    for (const int32_t nType : {int32_t{otImage}, int32_t{otMetafile}}) {
        CKELMORNDoc doc(m_host);
        AddRow(doc, 1);
        // The copies of the selection are made by type: pictures are real ones.
        std::unique_ptr<CDrawObject> pPicture;
        if (nType == otMetafile) {
            auto pMetafile = std::make_unique<CMetafileObject>();
            pMetafile->m_ptPosition = {20.0, 0.0};
            pMetafile->m_size = {10.0, 5.0};
            pPicture = std::move(pMetafile);
        } else if (nType == otImage) {
            pPicture = std::make_unique<CImageObject>();
        } else {
            pPicture = std::make_unique<CStandInObject>(nType);
        }
        // The bounds are set by hand so that the picture lies inside the band next to the row's
        // first object.
        pPicture->m_rcBounds = {20.0, 0.0, 30.0, 5.0};
        doc.m_page.m_objects.push_back(std::move(pPicture));
        doc.SelectObjectsInRect(kTolerance, 0, {-1.0, -1.0, 40.0, 6.0});
        doc.SelectObjectsInRect(kTolerance, 0, {-1.0, -1.0, 40.0, 6.0});
        EXPECT_FALSE(doc.m_page.m_objects[0]->m_bRotateHandles) << nType;
    }
    // Without a picture the second band turns the handles.
    AddRow(m_doc, 2);
    m_doc.SelectObjectsInRect(kTolerance, 0, {-1.0, -1.0, 40.0, 6.0});
    m_doc.SelectObjectsInRect(kTolerance, 0, {-1.0, -1.0, 40.0, 6.0});
    EXPECT_TRUE(m_doc.m_page.m_objects[0]->m_bRotateHandles);
}

TEST_F(SelectionTest, SteppingWrapsAndEntersAGroupAtItsFirstMember) {
    AddRow(m_doc, 5);
    MakeGroup(m_doc, {1, 2});
    Select(m_doc, {0});
    // The group counts as one stop, so five objects give four steps before the walk is back at
    // object 0.
    const std::vector<std::vector<size_t>> forwards = {{1, 2}, {3}, {4}, {0}};
    for (const std::vector<size_t>& expected : forwards) {
        ASSERT_TRUE(m_doc.SelectNextObject(1));
        EXPECT_EQ(SelectedIndices(m_doc.m_page), expected);
    }
    // Going backwards from the first object wraps to the last, and from object 3 it enters the
    // group as a whole.
    ASSERT_TRUE(m_doc.SelectNextObject(-1));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(4));
    Select(m_doc, {3});
    ASSERT_TRUE(m_doc.SelectNextObject(-1));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1, 2));
    // A step of 0 has no direction and is refused.
    EXPECT_FALSE(m_doc.SelectNextObject(0));
}

TEST_F(SelectionTest, NoSteppingOutOfAGroupThatHoldsEverything) {
    AddRow(m_doc, 3);
    MakeGroup(m_doc, {0, 1, 2});
    Select(m_doc, {0, 1, 2});
    // The group is the only stop there is, so the step fails and the selection stays.
    EXPECT_FALSE(m_doc.SelectNextObject(1));
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(0, 1, 2));
}

TEST_F(SelectionTest, NodeEditingNeedsOneObjectWithEditablePoints) {
    // A new ellipse is open and can be edited by its points; a closed one and a null pointer
    // cannot.
    CEllipseObject open;
    CEllipseObject closed;
    closed.m_nClosed = 1;
    const struct {
        const CDrawObject* pObject;
        bool bEditable;
    } rows[] = {{&open, true}, {&closed, false}, {nullptr, false}};
    for (const auto& row : rows)
        EXPECT_EQ(CanEditPoints(row.pObject), row.bEditable);

    auto pPolyline = std::make_unique<CPolylineObject>();
    pPolyline->m_vertices = {{0.0, 0.0, 0.0}, {10.0, 10.0, 0.0}};
    pPolyline->RecalcBounds();
    pPolyline->ResetFrameFromBounds();
    m_doc.m_page.m_objects.push_back(std::move(pPolyline));
    AddRect(m_doc.m_page, 50.0, 0.0, 10.0, 10.0, 1);
    // Tool mode 1 is node editing. It lasts through the click because the polyline has editable
    // points.
    m_doc.m_nToolMode = 1;
    m_doc.ClickSelect({5.0, 5.0}, 0, kTolerance);
    EXPECT_TRUE(m_doc.m_page.m_objects[0]->m_bNodeEdit);
    EXPECT_EQ(m_doc.m_nToolMode, 1);
    // Several objects, or one without editable points, end node editing.
    m_doc.ClickSelect({51.0, 5.0}, kShift, kTolerance);
    EXPECT_EQ(m_doc.m_nToolMode, 0);
    EXPECT_FALSE(m_doc.m_page.m_objects[0]->m_bNodeEdit);
    // The selection is emptied first, so the next click is judged on the rectangle alone.
    m_doc.DeselectAll();
    m_doc.m_nToolMode = 1;
    m_doc.ClickSelect({51.0, 5.0}, 0, kTolerance);
    EXPECT_THAT(SelectedIndices(m_doc.m_page), ElementsAre(1));
    EXPECT_EQ(m_doc.m_nToolMode, 0);
}

TEST_F(SelectionTest, AClickOnTheOnlySelectedObjectFindsItsNode) {
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_ptEnd = {10.0, 5.0};
    pLine->RecalcBounds();
    pLine->ResetFrameFromBounds();
    // The reference is taken before the pointer is moved into the page; the object itself stays
    // where it is, so it remains valid.
    CLineObject& line = *pLine;
    m_doc.m_page.m_objects.push_back(std::move(pLine));
    m_doc.ClickSelect({10.0, 5.0}, 0, kTolerance);
    EXPECT_EQ(line.m_nEndMark, 0); // not selected before the click
    // The first click selected the line, so this one looks for a node and marks the end at (10,
    // 5).
    m_doc.ClickSelect({10.0, 5.0}, 0, kTolerance);
    EXPECT_EQ(line.m_nEndMark, 1);
}
