// The Spline and Closed Spline tools step by step, and random use of them and of the anchor
// commands.
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "view/EditCommands.h"
#include "view/ToolCommands.h"
#include "view/tests/FakeViewHost.h"
#include "view/tests/PointLists.h"
#include "view/tests/RandomInput.h"
#include "view/tests/ViewFixture.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using SplineTools = ViewTest;

// Must differ from every event value used in the steps: the loop compares with it first and would
// call Begin instead of Send.
constexpr int kBegin = 100; // a step that begins the spline rather than an event

// For a kBegin step the flags are ignored; Begin gets the tool mode and the point.
struct CStep {
    int m_nEvent;
    CPointD m_pt;
    uint32_t m_nFlags = 0;
};

// The points do not lie on one line, since a spline whose points share a horizontal line is
// refused. From B the Shift rows use offsets 20, 11, held to the diagonal at 80, 50, and 20, 1,
// held to the horizontal at 80, 30.
const CPointD A{20.0, 20.0};
const CPointD B{60.0, 30.0};
const CPointD C{70.0, 80.0};
const CPointD D{30.0, 70.0};

} // namespace

TEST_F(SplineTools, PointByPointToTheFinishOrBackToTheStart) {
    // About 0.36 away from C. The finished spline must still end exactly on C, so the rubber point
    // of the double click may not survive in it.
    const CPointD ptNearC{C.x + 0.3, C.y - 0.2}; // a hand not quite still in a double click
    struct CCase {
        const char* m_pszName;
        ToolMode m_nMode;
        std::vector<CStep> m_steps;
        bool m_bFinished;
        // The whole expected list in order: start, fixed points, the rubber point while there is
        // one and, for a closed spline, the copy of the start. Empty means that nothing may be
        // left, neither pending nor on the page.
        std::vector<CPointD> m_fits;
        bool m_bClosedBit;
        // Counts the points fixed after the start: A, B, C, D, A with B and C pressed gives 2.
        // Compared in rows that leave a spline pending; the 0 in the other rows is a filler.
        int m_nCounter; // while still under construction
    };
    // The finishing rows differ in what becomes of the pointer point. A double click ends the open
    // spline on the points already fixed, so B and C must both be pressed first. In the closed
    // spline the double-clicked D stays as a fit point before the closing copy. Enter adds the
    // pointer point in both, so the open spline finishes with just B pressed. After a refused
    // finish the spline stays pending and its counter is kept.
    const CCase cases[] = {
        {"open: three fixed points and the rubber finish on a double click",
         tmSpline,
         {{kBegin, A},
          {teMove, B},
          {tePress, B},
          {teMove, C},
          {tePress, C},
          {teMove, ptNearC},
          {teDoubleClick, ptNearC}},
         true,
         {A, B, C},
         false,
         0},
        {"open: two fixed points do not finish",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teDoubleClick, B}},
         false,
         {A, B, B},
         false,
         1},
        {"closed: start, two fixed, rubber and closing copy finish",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {tePress, C}, {teMove, D}, {teDoubleClick, D}},
         true,
         {A, B, C, D, A},
         true,
         0},
        {"closed: one fixed point fewer does not finish",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {teDoubleClick, C}},
         false,
         {A, B, C, A},
         true,
         1},
        {"closed: no closing copy before the second point is fixed",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}},
         false,
         {A, B},
         false,
         0},
        {"closed: the closing copy stays last",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {tePress, C}, {teMove, D}},
         false,
         {A, B, C, D, A},
         true,
         2},
        {"open: a press on the last fixed point is ignored",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {tePress, B}},
         false,
         {A, B, B},
         false,
         1},
        {"closed: a press on the closing point is ignored",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {tePress, C}, {teMove, A}, {tePress, A}},
         false,
         {A, B, C, A, A},
         true,
         2},
        {"closed: Escape on start, fixed, rubber and copy leaves an open start and rubber",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {teEscape, C}},
         false,
         {A, C},
         false,
         0},
        {"closed: Escape takes the last fixed point, the copy staying last",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {tePress, C}, {teMove, D}, {teEscape, D}},
         false,
         {A, B, D, A},
         true,
         1},
        {"open: Escape takes the last fixed point, the rubber staying",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {teEscape, C}},
         false,
         {A, C},
         false,
         0},
        {"open: Escape at the start discards",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teEscape, B}, {teEscape, B}},
         false,
         {},
         false,
         0},
        {"points on one horizontal line do not finish",
         tmSpline,
         {{kBegin, {10, 40}},
          {teMove, {30, 40}},
          {tePress, {30, 40}},
          {teMove, {50, 40}},
          {tePress, {50, 40}},
          {teDoubleClick, {50, 40}}},
         false,
         {{10, 40}, {30, 40}, {50, 40}},
         false,
         2},
        {"Enter without a fixed point does nothing",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {teEnter, B}},
         false,
         {A, B},
         false,
         0},
        {"open: Enter adds the pointer point and finishes",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {teEnter, C}},
         true,
         {A, B, C},
         false,
         0},
        {"closed: Enter adds the pointer point and finishes",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {tePress, C}, {teMove, D}, {teEnter, D}},
         true,
         {A, B, C, D, A},
         true,
         0},
        {"open: Shift holds the rubber point to a diagonal of the last fixed point",
         tmSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {teMove, {80, 41}, kKeyFlagShift}},
         false,
         {A, B, {80, 50}},
         false,
         1},
        {"closed: Shift takes the point before the rubber point",
         tmClosedSpline,
         {{kBegin, A}, {teMove, B}, {tePress, B}, {teMove, C}, {teMove, {80, 31}, kKeyFlagShift}},
         false,
         {A, B, {80, 30}, A},
         true,
         1},
    };
    for (const CCase& row : cases) {
        SCOPED_TRACE(row.m_pszName);
        // Rows share one view and document, and many end with a spline still pending. Without this
        // reset the next row would start on top of it, and the checks for an empty page would see
        // objects from earlier rows.
        m_doc.m_page.m_objects.clear();
        m_pView->m_bSelectionActive = false;
        m_doc.ClearSelection();
        for (const CStep& step : row.m_steps) {
            if (step.m_nEvent == kBegin)
                ASSERT_EQ(Begin(row.m_nMode, step.m_pt), 1);
            else
                EXPECT_EQ(Send(step.m_nEvent, step.m_pt, step.m_nFlags), 1);
            // Checked after every step, not just at the end, so a list that falls out of step for
            // a moment is caught too. The reference cast throws if the selection holds something
            // other than a spline.
            for (const auto& pObject : m_doc.m_selection.m_objects)
                ExpectListsInStep(dynamic_cast<const CSplineObject&>(*pObject));
        }
        if (row.m_bFinished) {
            const auto& spline = Committed<CSplineObject>();
            ExpectSamePoints(FitPoints(spline), row.m_fits);
            EXPECT_EQ(spline.IsClosed(), row.m_bClosedBit);
            ExpectListsInStep(spline);
            ExpectThroughFitPoints(spline);
            EXPECT_EQ(m_pView->GetToolState(), ToolState::selected);
        } else if (row.m_fits.empty()) {
            EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
            EXPECT_TRUE(m_doc.m_page.m_objects.empty());
        } else {
            const auto& spline = Pending<CSplineObject>();
            ExpectSamePoints(FitPoints(spline), row.m_fits);
            EXPECT_EQ(spline.IsClosed(), row.m_bClosedBit);
            EXPECT_EQ(m_doc.m_selection.m_nEditCounter, row.m_nCounter);
            EXPECT_TRUE(m_doc.m_page.m_objects.empty());
        }
        // Finishing, refusing and discarding all leave the tool chosen, ready for the next spline.
        EXPECT_EQ(m_doc.m_nToolMode, row.m_nMode);
    }
}

TEST_F(SplineTools, AFinishedSplineTakesTheCurrentLineAndTheFillOnlyWhenClosed) {
    m_pView->m_lineCurrent = {0x0000FF, 2, 5};
    m_pView->m_fillCurrent.m_nFillType = 1;
    m_pView->m_fillCurrent.m_crFill = 0x00FF00;
    for (const ToolMode nMode : {tmSpline, tmClosedSpline}) {
        SCOPED_TRACE(nMode);
        m_doc.m_page.m_objects.clear();
        m_pView->m_bSelectionActive = false;
        m_doc.ClearSelection();
        ASSERT_EQ(Begin(nMode, A), 1);
        Click(B);
        Click(C);
        Click(D);
        // Three clicks after the start are enough for either tool; the double click on the last of
        // them finishes the spline.
        Send(teDoubleClick, D);
        const auto& spline = Committed<CSplineObject>();
        EXPECT_EQ(spline.GetLineAttributes(), (CLineAttributes{0x0000FF, 2, 5}));
        // An open spline gets fill type 0 but still carries the current colour, which is why the
        // next check is the same for both tools.
        EXPECT_EQ(spline.GetFillRecord().m_nFillType, nMode == tmClosedSpline ? 1 : 0);
        EXPECT_EQ(spline.GetFillRecord().m_crFill, 0x00FF00u);
        EXPECT_EQ(spline.m_nLayerIndex, 0);
    }
}

namespace {

bool IsFinite(const CPointD& pt) {
    return std::isfinite(pt.x) && std::isfinite(pt.y);
}

// Every spline of the design keeps its lists in step and its coordinates finite; those on the
// page never have two equal neighbouring fit points.
void CheckSplines(const CKELMORNDoc& doc, int nStep) {
    SCOPED_TRACE("step " + std::to_string(nStep));
    // An ASSERT in here returns from the lambda alone, so the loops below go on to the next
    // object; the caller picks up the recorded fatal failure. Objects that are no spline, such as
    // the polylines of the random test, are skipped.
    const auto check = [](const CDrawObject& object, bool bCommitted) {
        const auto* pSpline = dynamic_cast<const CSplineObject*>(&object);
        if (!pSpline)
            return;
        ExpectListsInStep(*pSpline);
        const std::vector<CSplineNode>& fits = pSpline->m_fitPoints;
        for (size_t k = 0; k < fits.size(); ++k) {
            // Needed before the neighbour check: NaN is unequal even to itself, so a pair of NaN
            // points would pass as different.
            ASSERT_TRUE(IsFinite(fits[k].Point())) << k;
            // A spline under construction is exempt because its rubber point may lie on the last
            // fixed point, as in A, B, B after a press on B.
            if (bCommitted && k > 0) {
                ASSERT_FALSE(fits[k].x == fits[k - 1].x && fits[k].y == fits[k - 1].y) << "fit points " << k;
            }
        }
        for (const CSplineNode& node : pSpline->m_controlPoints)
            ASSERT_TRUE(IsFinite(node.Point()));
        for (const CPointD& pt : pSpline->m_ptFrame)
            ASSERT_TRUE(IsFinite(pt));
    };
    for (const auto& pObject : doc.m_page.m_objects)
        check(*pObject, true);
    for (const auto& pObject : doc.m_selection.m_objects)
        check(*pObject, false);
}

} // namespace

// Sends 4000 random steps of mouse and key input, tool changes, anchor commands and snap toggles,
// and checks every spline after each one. No particular result is expected; what must hold is the
// set of rules in CheckSplines, whatever the order of events.
TEST_F(SplineTools, RandomEventsAndAnchorEditsKeepEverySplineWhole) {
    CFakeViewHost host;
    m_pView->SetHost(&host);
    m_doc.m_layers.AddDefaultLayerIfEmpty();
    m_doc.m_jobSettings.m_grid.m_dSpacing = 5.0;
    // A constant seed makes a build repeat the same steps, so the step number in a failure message
    // can be reached again. An added or removed pick() call shifts everything after it.
    std::mt19937 random(55);
    QWidget* pViewport = m_pView->viewport();
    // Gives 0 to n - 1, so n must be at least 1.
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Converts to client pixels and shifts each coordinate by -2 to 2, so that clicks land near a
    // target and not always exactly on it.
    const auto pixel = [&](const CPointD& pt) {
        const CDevicePoint ptClient = m_pView->DocToClient(Doc(pt));
        return QPoint(ptClient.x + pick(5) - 2, ptClient.y + pick(5) - 2);
    };
    // One call in three uses a lattice of nine points, with 20, 50 or 80 for each coordinate.
    const auto point = [&] {
        // Mostly anywhere, now and then on a few fixed points, so that presses repeat.
        if (pick(3) == 0)
            return pixel({20.0 + 30 * pick(3), 20.0 + 30 * pick(3)});
        return QPoint(pick(pViewport->width()), pick(pViewport->height()));
    };
    // A node or a segment of the single selected polyline or spline, or anywhere.
    const auto anchorPoint = [&] {
        const auto& objects = m_doc.m_selection.m_objects;
        if (objects.size() == 1) {
            if (const auto* pSpline = dynamic_cast<const CSplineObject*>(objects[0].get());
                pSpline && pSpline->m_fitPoints.size() >= 2) {
                // Stops at the last but one fit point, so that k + 1 is still a valid index: four
                // points give k from 0 to 2.
                const size_t k = static_cast<size_t>(pick(static_cast<int>(pSpline->m_fitPoints.size()) - 1));
                if (pick(2) == 0)
                    return pixel(pSpline->m_fitPoints[k].Point());
                // Halfway in parameter between fit points k and k + 1, so the point lies on the
                // curve itself and not on the chord. The span number is k + 2: the first span, k =
                // 0, is 2.
                return pixel(pSpline->EvaluateSpan(
                    0.5 * (pSpline->m_fitParams[k] + pSpline->m_fitParams[k + 1]), static_cast<int>(k) + 2));
            }
            if (const auto* pPolyline = dynamic_cast<const CPolylineObject*>(objects[0].get());
                pPolyline && pPolyline->m_vertices.size() >= 2) {
                const size_t k =
                    static_cast<size_t>(pick(static_cast<int>(pPolyline->m_vertices.size()) - 1));
                const CPointD a = pPolyline->m_vertices[k].Point();
                const CPointD b = pPolyline->m_vertices[k + 1].Point();
                // A polyline segment is straight, so the mean of its ends already lies on it.
                return pick(2) == 0 ? pixel(a) : pixel({(a.x + b.x) / 2, (a.y + b.y) / 2});
            }
        }
        return point();
    };
    const uint32_t tools[] = {ID_DRAW_SPLINE, ID_DRAW_CLOSED_SPLINE, ID_DRAW_POLYLINE};
    int nAnchorEdits = 0;
    for (int nStep = 0; nStep < 4000; ++nStep) {
        const Qt::KeyboardModifiers mods = pick(5) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        const int nKind = pick(12);
        // A true result means that the input was already sent, and -1 then skips the other cases;
        // otherwise the same number selects one of the actions below.
        switch (SendRandomInput(*m_pView, nKind, mods, pick, point) ? -1 : nKind) {
        case -1:
            break;
        case 7:
            m_pView->OnCmdMsg(tools[pick(3)]);
            break;
        case 8:
            m_pView->OnCmdMsg(ID_DRAW_EDIT_POINT);
            break;
        case 9:
        case 10: {
            // Cleared first, so that a click that opens no menu is not taken for one that opened
            // the menu of an earlier step.
            host.m_nLastContextMenu = 0;
            QTest::mouseClick(pViewport, Qt::RightButton, {}, anchorPoint());
            const uint32_t nMenu = host.m_nLastContextMenu;
            // The command normally follows the menu that opened. One time in four it is sent
            // without an anchor menu, as a delete, to try it when nothing suitable was clicked.
            if (nMenu == IDR_ADD_ANCHOR_MENU || nMenu == IDR_DELETE_ANCHOR_MENU || pick(4) == 0) {
                m_pView->OnCmdMsg(nMenu == IDR_ADD_ANCHOR_MENU ? ID_EDIT_ADD_ANCHOR : ID_EDIT_DELETE_ANCHOR);
                nAnchorEdits += nMenu != IDR_CONTEXT_MENU ? 1 : 0;
            }
            break;
        }
        default:
            // Toggles snapping to the spacing of 5 set above, so points snapped to the grid and
            // free ones mix within one spline.
            m_doc.m_jobSettings.m_grid.m_bSnapToGrid = !m_doc.m_jobSettings.m_grid.m_bSnapToGrid;
            break;
        }
        // An ASSERT inside CheckSplines leaves just that function; this wrapper ends the test at
        // the first bad step.
        ASSERT_NO_FATAL_FAILURE(CheckSplines(m_doc, nStep));
    }
    // These two minimums keep the test from passing on a run in which hardly any anchor command
    // was sent or hardly any spline was finished.
    EXPECT_GT(nAnchorEdits, 20);
    // Counts objects on the page, so a spline still under construction in the selection does not
    // help to reach the minimum.
    const auto nSplines = std::count_if(m_doc.m_page.m_objects.begin(), m_doc.m_page.m_objects.end(),
                                        [](const auto& pObject) { return pObject->GetType() == otSpline; });
    EXPECT_GT(nSplines, 3);
}
