// The brush popup: where it opens against its button, and the mouse actions that pick a brush or
// close it without one.

#include "tracer/window/BrushSizeDlg.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QTimer>
#include <functional>

using namespace mark;

namespace {

// Runs the popup for the current brush; the action acts on it once it shows.
int RunPopup(int nCurrent, const std::function<void(CBrushSizeDlg&)>& act) {
    TestApp();
    CBrushSizeDlg popup;
    popup.m_rcAnchor = QRect(200, 100, 23, 22);
    popup.m_nSelected = nCurrent;
    // exec blocks until the popup closes, so the action is set up beforehand: the timer fires
    // inside the popup's event loop, and the wait makes sure that the mouse finds a visible
    // window.
    QTimer::singleShot(0, [&] {
        PumpUntil([&] { return popup.isVisible(); });
        act(popup);
    });
    // Closing without a choice also counts as accepted; the caller tells the two apart by
    // m_nSelected, which then still holds nCurrent.
    EXPECT_EQ(popup.exec(), QDialog::Accepted);
    EXPECT_FALSE(popup.isVisible());
    return popup.m_nSelected;
}

} // namespace

TEST(MarkBrushPopup, ItOpensBelowTheButtonAndTurnsAtTheScreensEdges) {
    const QRect screen(0, 0, 1600, 1000);
    struct CCase {
        QRect m_anchor;
        QPoint m_at;
    };
    // Away from the edges the popup stands 4 right and 2 down of the anchor's corner. The two
    // turns are independent: the last case joins the x 1483 of the second with the y 974 of the
    // third.
    for (const CCase& c : {CCase{{100, 50, 23, 22}, {104, 52}}, CCase{{1560, 50, 23, 22}, {1483, 52}},
                           CCase{{100, 980, 23, 22}, {104, 974}}, CCase{{1560, 980, 23, 22}, {1483, 974}}})
        EXPECT_EQ(CBrushSizeDlg::PopupPosition(c.m_anchor, screen), c.m_at)
            << c.m_anchor.x() << "," << c.m_anchor.y();
}

TEST(MarkBrushPopup, AClickPicksTheCellUnderItAndAnythingElseClosesIt) {
    struct CCase {
        const char* m_pszAction;
        std::function<void(CBrushSizeDlg&)> m_act;
        int m_nSelected;
    };
    const auto click = [](Qt::MouseButton button, QPoint pt) {
        return [=](CBrushSizeDlg& popup) { QTest::mouseClick(&popup, button, {}, pt); };
    };
    // The popup starts with brush 1 in each case, so a 1 at the end means that nothing was picked,
    // while 3 and 0 can come from the click alone.
    const CCase cases[] = {
        {"left at 96", click(Qt::LeftButton, {96, 10}), 3},
        {"left at 1", click(Qt::LeftButton, {1, 10}), 0},
        {"left below the cells", click(Qt::LeftButton, {50, 27}), 1},
        {"right on a cell", click(Qt::RightButton, {96, 10}), 1},
        {"move three pixels past the cells",
         [](CBrushSizeDlg& popup) {
             QTest::mouseMove(&popup, {99, 10});
         },
         1},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(RunPopup(1, c.m_act), c.m_nSelected) << c.m_pszAction;
}

TEST(MarkBrushPopup, TheBrushButtonTakesTheChosenBrush) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    // Set up before the command, which does not return while the popup is open.
    QTimer::singleShot(0, [] {
        const auto shown = [] { return dynamic_cast<CBrushSizeDlg*>(QApplication::activePopupWidget()); };
        PumpUntil([&] { return shown() != nullptr; });
        // The wait can give up without a popup, so the pointer is checked before the click.
        if (CBrushSizeDlg* pPopup = shown())
            QTest::mouseClick(pPopup, Qt::LeftButton, {}, {60, 10});
    });
    ASSERT_TRUE(mark.Dispatch(ID_BRUSH));
    EXPECT_EQ(mark.View().GetBrush(), 2);
    EXPECT_EQ(mark.View().GetImageTool(), CMarkView::toolBrush);
    EXPECT_EQ(mark.Query(ID_BRUSH).m_check, true);
}
