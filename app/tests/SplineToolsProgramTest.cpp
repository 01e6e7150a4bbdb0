// The spline tools and the anchor point menus as the user meets them in the program: the Draw
// menu's commands, presses on the editing view's window, its context menus and the saved file.

#include "app/tests/DesignProgramTest.h"
#include "document/DocumentFile.h"
#include "model/PolylineObject.h"
#include "model/SplineObject.h"
#include "model/tests/SplinePeer.h"
#include "view/EditCommands.h"
#include "view/PointerPosition.h"
#include "view/ToolCommands.h"
#include "view/tests/PointLists.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

class SplineToolsProgram : public DesignProgramTest {
protected:
    // A right click at the pixel, and a click on the item of the context menu that comes up (or,
    // with no such item, the menu closed); the object names of the menu's items.
    QStringList RightClickAndChoose(const QPoint& pt, uint32_t nChoice) {
        QStringList items;
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu)
                return;
            timer.stop();
            for (const QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator())
                    items << pAction->objectName();
            if (QAction* pChoice = pMenu->findChild<QAction*>(QString::number(nChoice));
                pChoice && pChoice->isEnabled())
                QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pChoice).center());
            else
                pMenu->close();
        });
        timer.start();
        QTest::mouseMove(m_pView->viewport(), pt);
        QTest::mouseClick(m_pView->viewport(), Qt::RightButton, {}, pt);
        return items;
    }
    // As a window system gives a double click: a click, then the double click in place of the
    // second press.
    void DoubleClickAt(const QPoint& pt) {
        ClickAt(pt);
        QTest::mouseDClick(m_pView->viewport(), Qt::LeftButton, {}, pt);
        QTest::mouseRelease(m_pView->viewport(), Qt::LeftButton, {}, pt);
    }
    // The single selected object after a click on it in Edit Point mode.
    template <class TObject> const TObject& EditPointsOf(const CPointD& ptOn) {
        EXPECT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_EDIT_POINT));
        ClickAt(Pixel(ptOn.x, ptOn.y));
        EXPECT_EQ(Design().m_nToolMode, tmEditPoint);
        EXPECT_EQ(Design().m_selection.m_objects.size(), 1u);
        return dynamic_cast<const TObject&>(*Design().m_selection.m_objects.at(0));
    }
    // The design saved and read back.
    void SaveAndLoad(CDrawPage& page) {
        const std::filesystem::path file = m_env.Path() / "curves.ZVD";
        ASSERT_TRUE(Design().OnSaveDocument(file.string()));
        CLayerList layers;
        CJobSettings settings;
        ASSERT_EQ(LoadDocument(file.string(), layers, page, settings, 0), DocLoadResult::loaded);
    }
};

// scipy's natural spline (make_interp_spline) and periodic spline (CubicSpline) through the spline's
// fit points.
void ExpectScipysNaturalSpline(const CSplineObject& spline) {
    std::istringstream out(RunSplinePeer("interp", PeerCase(FitPoints(spline))));
    ExpectPeerNaturalSpline(out, spline);
}

void ExpectScipysPeriodicSpline(const CSplineObject& spline) {
    std::istringstream out(RunSplinePeer("periodic", PeerCase(FitPoints(spline))));
    ExpectPeerPeriodicSpline(out, spline);
}

const QStringList kAddMenu{"40415", "40417"};
const QStringList kDeleteMenu{"40416", "40417"};

} // namespace

TEST_F(SplineToolsProgram, SplinesDrawnOnTheGridAreScipysCurvesAndTheirAnchorsComeAndGoByTheContextMenu) {
    Design().m_jobSettings.m_grid.m_bSnapToGrid = 1;
    Design().m_jobSettings.m_grid.m_dSpacing = 5.0;
    const std::vector<CPointD> open{{20, 20}, {40, 50}, {70, 30}, {90, 60}};
    const std::vector<CPointD> closed{{110, 20}, {150, 30}, {160, 70}, {120, 80}, {100, 55}};

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_SPLINE));
    EXPECT_TRUE(IsChecked(ID_DRAW_SPLINE));
    for (size_t k = 0; k < 3; ++k)
        ClickAt(Pixel(open[k].x, open[k].y, k % 2 ? 2 : -2));
    DoubleClickAt(Pixel(open[3].x, open[3].y, 2));
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_CLOSED_SPLINE));
    EXPECT_TRUE(IsChecked(ID_DRAW_CLOSED_SPLINE));
    for (size_t k = 0; k < 4; ++k)
        ClickAt(Pixel(closed[k].x, closed[k].y, k % 2 ? -2 : 2));
    QTest::mouseMove(m_pView->viewport(), Pixel(closed[4].x, closed[4].y, 1));
    QTest::keyClick(m_pView, Qt::Key_Return);
    ASSERT_EQ(Design().m_page.m_objects.size(), 2u);

    {
        CDrawPage page;
        ASSERT_NO_FATAL_FAILURE(SaveAndLoad(page));
        ASSERT_EQ(page.m_objects.size(), 2u);
        const auto& loadedOpen = dynamic_cast<const CSplineObject&>(*page.m_objects[0]);
        ExpectSamePoints(FitPoints(loadedOpen), open);
        EXPECT_FALSE(loadedOpen.IsClosed());
        ExpectScipysNaturalSpline(loadedOpen);
        const auto& loadedClosed = dynamic_cast<const CSplineObject&>(*page.m_objects[1]);
        std::vector<CPointD> round = closed;
        round.push_back(closed.front());
        ExpectSamePoints(FitPoints(loadedClosed), round);
        EXPECT_TRUE(loadedClosed.IsClosed());
        ExpectScipysPeriodicSpline(loadedClosed);
    }

    // On a segment of the open spline only Add is offered; it puts a fit point at the snapped click.
    const auto& spline = EditPointsOf<CSplineObject>(open[1]);
    const CPointD ptOnCurve = spline.EvaluateSpan(0.5 * (spline.m_fitParams[1] + spline.m_fitParams[2]), 3);
    const QPoint ptClick = Pixel(ptOnCurve.x, ptOnCurve.y);
    CPointD ptAdded =
        DocUnitsToModel(m_pView->ClientToDoc({ptClick.x(), ptClick.y()}), 0.0, Design().m_page.m_ptExtMax.y);
    ASSERT_TRUE(m_pView->SnapToGrid(&ptAdded));
    EXPECT_EQ(RightClickAndChoose(ptClick, ID_EDIT_ADD_ANCHOR), kAddMenu);
    const std::vector<CPointD> added{open[0], open[1], ptAdded, open[2], open[3]};
    const auto& onPage = dynamic_cast<const CSplineObject&>(*Design().m_page.m_objects[0]);
    ExpectSamePoints(FitPoints(onPage), added);
    // On that node only Delete; it goes, and Undo brings it back.
    EXPECT_EQ(RightClickAndChoose(Pixel(ptAdded.x, ptAdded.y), ID_EDIT_DELETE_ANCHOR), kDeleteMenu);
    ExpectSamePoints(FitPoints(dynamic_cast<const CSplineObject&>(*Design().m_page.m_objects[0])), open);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_UNDO));
    ExpectSamePoints(FitPoints(dynamic_cast<const CSplineObject&>(*Design().m_page.m_objects[0])), added);

    // The same on a polyline.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_POLYLINE));
    const std::vector<CPointD> chain{{20, 120}, {60, 120}, {60, 160}, {20, 190}};
    for (size_t k = 0; k < 3; ++k)
        ClickAt(Pixel(chain[k].x, chain[k].y, 1));
    DoubleClickAt(Pixel(chain[3].x, chain[3].y, 1));
    ASSERT_EQ(Design().m_page.m_objects.size(), 3u);
    EditPointsOf<CPolylineObject>(chain[2]);
    EXPECT_EQ(RightClickAndChoose(Pixel(60, 139, 1), ID_EDIT_ADD_ANCHOR), kAddMenu);
    const std::vector<CPointD> longer{chain[0], chain[1], {60, 140}, chain[2], chain[3]};
    ExpectSamePoints(Vertices(dynamic_cast<const CPolylineObject&>(*Design().m_page.m_objects[2])), longer);
    EXPECT_EQ(RightClickAndChoose(Pixel(60, 140), ID_EDIT_DELETE_ANCHOR), kDeleteMenu);
    ExpectSamePoints(Vertices(dynamic_cast<const CPolylineObject&>(*Design().m_page.m_objects[2])), chain);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_UNDO));
    ExpectSamePoints(Vertices(dynamic_cast<const CPolylineObject&>(*Design().m_page.m_objects[2])), longer);

    CDrawPage page;
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad(page));
    ASSERT_EQ(page.m_objects.size(), 3u);
    const auto& savedSpline = dynamic_cast<const CSplineObject&>(*page.m_objects[0]);
    ExpectSamePoints(FitPoints(savedSpline), added);
    ExpectScipysNaturalSpline(savedSpline);
    ExpectSamePoints(Vertices(dynamic_cast<const CPolylineObject&>(*page.m_objects[2])), longer);
}
