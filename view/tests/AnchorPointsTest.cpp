// Anchor points added and deleted in point editing: what a right click offers where the hit test
// marked a node or a segment, and what the command then makes of polylines and splines.
#include "model/BulgeArc.h"
#include "model/DrawObjectFactory.h"
#include "view/EditCommands.h"
#include "view/PointerPosition.h"
#include "view/tests/DragObjects.h"
#include "view/tests/FakeViewHost.h"
#include "view/tests/PointLists.h"
#include "view/tests/ViewFixture.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Each test puts one polyline or spline on the page, selects it for point editing and drives the
// view at model points. A hit test marks the node or segment under the point, and the view's
// answer is 0 for nothing, 1 for adding a point and 2 for deleting one. The same call with the
// apply flag makes the edit, and the commit carries it to the page, where the results are read
// back. The last test goes through real mouse clicks and commands instead, down to undo.
class AnchorPoints : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_doc.m_layers.AddDefaultLayerIfEmpty();
        m_pView->SetHost(&m_viewHost);
    }
    // The object alone on the page, selected in Edit Point mode as a click leaves it.
    void SelectForPointEditing(std::unique_ptr<CDrawObject> pObject) {
        pObject->RecalcBounds();
        m_doc.m_page.m_objects.clear();
        m_doc.ClearSelection();
        m_doc.m_page.m_objects.push_back(std::move(pObject));
        // Set before the selection is made, since the object has to come out of it in node
        // editing, which the last assertion here checks.
        m_doc.m_nToolMode = tmEditPoint;
        // The rectangle from 0 to 300 takes in every shape used here, whose points lie between 20
        // and 80.
        ASSERT_TRUE(m_doc.SelectObjectsInRect({0.1, 0.1}, 0, {0, 0, 300, 300}));
        m_pView->m_bSelectionActive = true;
        ASSERT_TRUE(m_doc.m_selection.m_objects.at(0)->m_bNodeEdit);
    }
    // What a right click at the point would offer, after the hit test there.
    int Offer(const CPointD& pt, bool bApply = false) {
        const CDevicePoint ptDoc = Doc(pt);
        // The hit test has to come first: it leaves the marks from which the edit call knows the
        // node or segment meant.
        m_pView->HitTestSelection(ptDoc.x, ptDoc.y);
        return m_pView->EditAnchorPoint(0, ptDoc.x, ptDoc.y, bApply);
    }
    // The edit at the point, committed as the command does.
    void Apply(const CPointD& pt) {
        Offer(pt, true);
        // Has to succeed even where nothing was offered, as the table's rows with 0 also pass
        // through here.
        ASSERT_TRUE(m_doc.CommitSelectionEdits(false));
    }
    const CDrawObject& OnPage() const { return *m_doc.m_page.m_objects.at(0); }

    CFakeViewHost m_viewHost;
};

std::vector<CPointD> PointsOf(const CDrawObject& object) {
    // The pointer cast tests for a polyline; anything else must be a spline, or the reference cast
    // below throws.
    if (const auto* pPolyline = dynamic_cast<const CPolylineObject*>(&object))
        return Vertices(*pPolyline);
    return FitPoints(dynamic_cast<const CSplineObject&>(object));
}

std::vector<CPolyVertex> Chain(const std::vector<CPointD>& points) {
    std::vector<CPolyVertex> vertices;
    for (const CPointD& pt : points)
        vertices.push_back({pt.x, pt.y});
    return vertices;
}

// The curve halfway between fit points k and k + 1, on whole micrometres as a pointer gives it.
CPointD OnSegment(const CSplineObject& spline, size_t k) {
    // Takes the parameter midway between the two fit points, in the span numbered k + 2, so
    // segment 0 is evaluated in span 2. Rounding matters because the click passes through whole
    // document units: 41.23456 becomes 41.235, and the expected point then equals the one the view
    // receives.
    const CPointD pt = spline.EvaluateSpan(0.5 * (spline.m_fitParams[k] + spline.m_fitParams[k + 1]),
                                           static_cast<int>(k) + 2);
    return {std::round(pt.x * 1000) / 1000, std::round(pt.y * 1000) / 1000};
}

// A to D are the corners of a square of side 40, taken in order, so (40, 20) is halfway along A-B
// and (60, 40) halfway along B-C.
const CPointD A{20, 20};
const CPointD B{60, 20};
const CPointD C{60, 60};
const CPointD D{20, 60};
const CPointD E{40, 80};

} // namespace

TEST_F(AnchorPoints, ANodeOrASegmentUnderTheClickDecidesWhatIsOfferedAndDone) {
    // Returns a factory, so that each row builds its own object when its turn comes. The points
    // are captured by copy because the outer call has ended by then.
    const auto spline = [](std::vector<CPointD> points, bool bClosed) {
        return [=] { return std::unique_ptr<CDrawObject>(MakeSpline(points, bClosed)); };
    };
    const auto polyline = [](std::vector<CPointD> points) {
        return [=] { return std::unique_ptr<CDrawObject>(MakePolyline(Chain(points))); };
    };
    // Built from the same points as the open spline rows below, so a point on its first segment
    // also lies on theirs.
    const auto openAbc = MakeSpline({A, B, C});
    const CPointD ptOnAb = OnSegment(*openAbc, 0);
    struct CCase {
        const char* m_pszName;
        std::function<std::unique_ptr<CDrawObject>()> m_make;
        CPointD m_ptClick;
        int m_nOffered;
        std::vector<CPointD> m_after;
    };
    // Deletion needs enough points left: four vertices or open fit points may become three, but
    // three stay. A closed spline repeats its first point at the end, so A, B, C, A has only three
    // distinct nodes and keeps them. Deleting the first node A of A, B, C, D, A moves the closing
    // point too, giving B, C, D, B. Taking B from A, B, A, D would put two equal points side by
    // side, so nothing is offered.
    const CCase cases[] = {
        {"three vertices: no deletion", polyline({A, B, C}), B, 0, {A, B, C}},
        {"three vertices: a point on a segment", polyline({A, B, C}), {60, 45}, 1, {A, B, {60, 45}, C}},
        {"four vertices: a node", polyline({A, B, C, D}), C, 2, {A, B, D}},
        {"four vertices: a segment", polyline({A, B, C, D}), {40, 20}, 1, {A, {40, 20}, B, C, D}},
        {"closed spline of five fit points: a node", spline({A, B, C, D, A}, true), C, 2, {A, B, D, A}},
        {"closed spline of four fit points: no deletion", spline({A, B, C, A}, true), B, 0, {A, B, C, A}},
        {"closed spline: its first node", spline({A, B, C, D, A}, true), A, 2, {B, C, D, B}},
        {"open spline of four: a node", spline({A, B, C, D}, false), B, 2, {A, C, D}},
        {"open spline of three: no deletion", spline({A, B, C}, false), B, 0, {A, B, C}},
        {"open spline: a segment", spline({A, B, C}, false), ptOnAb, 1, {A, ptOnAb, B, C}},
        {"open spline: a node whose neighbours meet", spline({A, B, A, D}, false), B, 0, {A, B, A, D}},
    };
    for (const CCase& row : cases) {
        SCOPED_TRACE(row.m_pszName);
        SelectForPointEditing(row.m_make());
        const std::vector<CPointD> before = PointsOf(OnPage());
        EXPECT_EQ(Offer(row.m_ptClick), row.m_nOffered);
        // Asking what is offered must leave the page's object as it was.
        ExpectSamePoints(PointsOf(OnPage()), before);
        Apply(row.m_ptClick);
        ExpectSamePoints(PointsOf(OnPage()), row.m_after);
        // The frame is the edited shape's.
        const std::unique_ptr<CDrawObject> pFresh = CreateDrawObject(OnPage().GetType());
        // A second object with the same shape computes its frame from scratch, so a frame left
        // over from before the edit shows up as a difference in one of the four corners.
        pFresh->CopyShape(OnPage(), {0, 0});
        if (auto* pPolyline = dynamic_cast<CPolylineObject*>(pFresh.get()))
            pPolyline->RecalcFrame();
        else
            dynamic_cast<CSplineObject&>(*pFresh).RecalcFrame();
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(OnPage().m_ptFrame[c].x, pFresh->m_ptFrame[c].x, 1e-9) << c;
            EXPECT_NEAR(OnPage().m_ptFrame[c].y, pFresh->m_ptFrame[c].y, 1e-9) << c;
        }
        if (const auto* pSpline = dynamic_cast<const CSplineObject*>(&OnPage())) {
            ExpectListsInStep(*pSpline);
            ExpectThroughFitPoints(*pSpline);
        }
    }
}

TEST_F(AnchorPoints, APointOnAnEndOfTheMarkedSegmentAddsNothing) {
    SelectForPointEditing(MakeSpline({A, B, C, D}));
    // The selected object is examined here, not the page's, as this test never commits.
    auto& spline = dynamic_cast<CSplineObject&>(*m_doc.m_selection.m_objects.at(0));
    // The point lies between B and C, so the mark goes to fit point 1, where that segment starts.
    ASSERT_EQ(Offer(OnSegment(spline, 1)), 1);
    ASSERT_EQ(spline.m_fitPoints[1].nSecondMark, 1);
    // A copy taken before the calls, to show that a refused point leaves the curve's control
    // points alone.
    const std::vector<CSplineNode> controls = spline.m_controlPoints;
    for (const CPointD& pt : {B, C}) {
        const CDevicePoint ptDoc = Doc(pt);
        // Called directly, without a new hit test, so the B-C segment stays marked while the point
        // falls on one of its ends. Through a click, B would be hit as a node instead.
        EXPECT_EQ(m_pView->InsertFitPoint(spline, 0, ptDoc.x, ptDoc.y), 0);
        ExpectSamePoints(PointsOf(spline), (std::vector<CPointD>{A, B, C, D}));
        ASSERT_EQ(spline.m_controlPoints.size(), controls.size());
        EXPECT_EQ(spline.m_controlPoints[2].x, controls[2].x);
    }

    SelectForPointEditing(MakePolyline(Chain({A, B, C})));
    auto& polyline = dynamic_cast<CPolylineObject&>(*m_doc.m_selection.m_objects.at(0));
    ASSERT_EQ(Offer({40, 20}), 1);
    const CDevicePoint ptDoc = Doc(B);
    // A-B is the marked segment and B its far end, so the vertex would double an existing one.
    EXPECT_EQ(m_pView->InsertVertex(polyline, 0, ptDoc.x, ptDoc.y), 0);
    ExpectSamePoints(PointsOf(polyline), (std::vector<CPointD>{A, B, C}));
}

TEST_F(AnchorPoints, APointAddedOnAnArcSplitsItIntoTwoArcsOfItsCircleAndAStraightSegmentStaysStraight) {
    // A straight segment, then a quarter of the circle of radius 20 about (50, 50).
    const CPointD ptCentre{50, 50};
    // A bulge is the tangent of a quarter of the arc's angle: for 90 degrees that is tan(22.5°),
    // about 0.4142.
    const double dQuarter = std::tan(std::numbers::pi / 8);
    const std::vector<CPolyVertex> chain{{20, 50, 0.0}, {70, 50, dQuarter}, {50, 70, 0.0}};
    // Gives the distance by which a point misses the circle, not a yes or no.
    const auto onCircle = [&](const CPointD& pt) {
        return std::fabs(std::hypot(pt.x - ptCentre.x, pt.y - ptCentre.y) - 20.0);
    };

    SelectForPointEditing(MakePolyline(chain));
    const CPointD ptOnArc{62, 66}; // 12, 16 from the centre
    ASSERT_EQ(Offer(ptOnArc), 1);
    Apply(ptOnArc);
    const auto& split = dynamic_cast<const CPolylineObject&>(OnPage());
    // Three vertices become four, the new one at index 2, so the halves of the arc start at
    // vertices 1 and 2.
    ASSERT_EQ(split.m_vertices.size(), 4u);
    EXPECT_EQ(split.m_vertices[0].bulge, 0.0);
    ExpectPoint(split.m_vertices[2].Point(), ptOnArc.x, ptOnArc.y);
    // The new point lies about 53.13 degrees into the quarter, leaving 36.87, so the bulges come
    // to about 0.2361 and 0.1623.
    for (const size_t i : {1u, 2u}) {
        const CPolyVertex& a = split.m_vertices[i];
        const CPolyVertex& b = split.m_vertices[i + 1];
        EXPECT_GT(a.bulge, 0.0) << "counter-clockwise as the arc was";
        const CBulgeArc arc(a.Point(), a.bulge, b.Point());
        ASSERT_TRUE(arc.IsDrawable());
        EXPECT_NEAR(arc.GetCentre().x, ptCentre.x, 1e-9);
        EXPECT_NEAR(arc.GetCentre().y, ptCentre.y, 1e-9);
        int nSamples = 0;
        arc.ForEachSample(1.0, [&](const CPointD& pt) {
            EXPECT_LT(onCircle(pt), 0.001);
            ++nSamples;
        });
        // Guards against the distance check passing because hardly any samples were drawn.
        EXPECT_GT(nSamples, 10);
    }
    // The two halves make the quarter turn between them.
    EXPECT_NEAR(4 * (std::atan(split.m_vertices[1].bulge) + std::atan(split.m_vertices[2].bulge)),
                std::numbers::pi / 2, 1e-12);

    // This clears the page's objects, so the reference to the split polyline must not be used from
    // here on.
    SelectForPointEditing(MakePolyline(chain));
    Apply({45, 50});
    const auto& straight = dynamic_cast<const CPolylineObject&>(OnPage());
    ASSERT_EQ(straight.m_vertices.size(), 4u);
    EXPECT_EQ(straight.m_vertices[0].bulge, 0.0);
    EXPECT_EQ(straight.m_vertices[1].bulge, 0.0) << "the new vertex starts a straight half";
    EXPECT_EQ(straight.m_vertices[2].bulge, dQuarter) << "the arc after it stays";
}

TEST_F(AnchorPoints, TheRightClickChoosesTheMenuAndTheCommandEditsWhereItWasClicked) {
    SelectForPointEditing(MakePolyline(Chain({A, B, C, D})));
    QWidget* pViewport = m_pView->viewport();
    const auto pixel = [&](const CPointD& pt) {
        const CDevicePoint ptClient = m_pView->DocToClient(Doc(pt));
        return QPoint(ptClient.x, ptClient.y);
    };
    // One click on a node, one halfway along B-C and one in the middle of the square, 20 from
    // every edge. With four vertices the node may be deleted.
    const struct {
        CPointD m_pt;
        uint32_t m_nMenu;
    } clicks[] = {{B, IDR_DELETE_ANCHOR_MENU}, {{60, 40}, IDR_ADD_ANCHOR_MENU}, {{40, 40}, IDR_CONTEXT_MENU}};
    for (const auto& click : clicks) {
        QTest::mouseClick(pViewport, Qt::RightButton, {}, pixel(click.m_pt));
        EXPECT_EQ(m_viewHost.m_nLastContextMenu, click.m_nMenu);
    }
    // Outside point editing the general menu comes, whatever lies under the pointer.
    m_doc.m_nToolMode = tmSelect;
    QTest::mouseClick(pViewport, Qt::RightButton, {}, pixel(B));
    EXPECT_EQ(m_viewHost.m_nLastContextMenu, IDR_CONTEXT_MENU);
    EXPECT_FALSE(IsEnabled(ID_EDIT_ADD_ANCHOR));
    EXPECT_FALSE(IsEnabled(ID_EDIT_DELETE_ANCHOR));

    m_doc.m_nToolMode = tmEditPoint;
    EXPECT_TRUE(IsEnabled(ID_EDIT_ADD_ANCHOR));
    // The command is given only its identifier, so this click supplies the place where the point
    // goes.
    QTest::mouseClick(pViewport, Qt::RightButton, {}, pixel({60, 40}));
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_EDIT_ADD_ANCHOR));
    // The expected point is worked back from the clicked pixel, since rounding to whole pixels can
    // move it off (60, 40).
    const CPointD ptAdded = DocUnitsToModel(m_pView->ClientToDoc({pixel({60, 40}).x(), pixel({60, 40}).y()}),
                                            m_doc.m_page.m_ptExtMin.x, m_doc.m_page.m_ptExtMax.y);
    ExpectSamePoints(PointsOf(OnPage()), (std::vector<CPointD>{A, B, ptAdded, C, D}));
    EXPECT_TRUE(m_doc.IsModified());
    // A single undo has to take back the whole edit.
    ASSERT_TRUE(m_doc.Undo());
    ExpectSamePoints(PointsOf(OnPage()), (std::vector<CPointD>{A, B, C, D}));
}
