/*
 * Checks the progress bar that a long task shows in the main frame's status bar. A CProgressBar
 * finds the frame by itself, puts up its message and a control when constructed and removes both
 * when destroyed, so the tests use scopes to end a bar and read the control's geometry and value
 * in between. The framework application must exist first, or the bar stays uncreated. The last
 * test reaches the same control through the installed CProgressSink.
 */
#include "platform/qt/ProgressBar.h"

#include "platform/qt/StatusBarProgressSink.h"
#include "platform/qt/tests/TestFrameworkApp.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

QProgressBar* Control(CMdiFrame& frame) {
    // Found by its object name; null while no bar is shown, which the tests use to see that one is
    // gone.
    return frame.statusBar()->findChild<QProgressBar*>("1");
}

// A frame with a pane widget at the status bar's right, as the indicators sit there.
std::unique_ptr<CTestFrameworkApp> FrameWithPane(CFakeLog& log, QLabel*& pPane) {
    auto pApp = CTestFrameworkApp::Make(log);
    CMdiFrame* pFrame = pApp->GetMainFrame();
    pFrame->resize(800, 600);
    pPane = new QLabel("Width : 99999999");
    pFrame->statusBar()->addPermanentWidget(pPane);
    // The pane gets its place only once events are processed, and the geometry checked later
    // depends on that place.
    PumpUntil([&] { return pPane->isVisible() && pPane->x() > 0; });
    return pApp;
}

} // namespace

TEST(ProgressBar, FillsItsShareOfThePaneRightOfTheMessage) {
    CFakeLog log;
    QLabel* pPane = nullptr;
    auto pApp = FrameWithPane(log, pPane);
    CMdiFrame& frame = *pApp->GetMainFrame();
    const QFontMetrics metrics = frame.statusBar()->fontMetrics();
    const QRect pane = frame.MessagePaneRect(nullptr);
    EXPECT_LT(pane.right(), pPane->x());

    {
        CProgressBar bar("Sorting", 100, 10);
        QProgressBar* pControl = Control(frame);
        ASSERT_TRUE(pControl);
        EXPECT_EQ(frame.statusBar()->currentMessage(), "Sorting");
        const QRect rect = pControl->geometry();
        // The bar starts four spaces after the message: with the pane at 0, a message 45 wide and
        // spaces of 4, at 61.
        EXPECT_EQ(rect.left(),
                  pane.left() + metrics.horizontalAdvance("Sorting") + 4 * metrics.horizontalAdvance(' '));
        // Left plus width is compared because QRect::right() lies one pixel short of that sum.
        EXPECT_EQ(rect.left() + rect.width(), pane.left() + pane.width());
        EXPECT_EQ(rect.top(), pane.top() + pane.height() / 10);
    }
    {
        CProgressBar half("Sorting", 50, 10);
        const QRect rect = Control(frame)->geometry();
        const int nLeft = rect.left();
        // The share is taken of what the message leaves free, not of the whole pane: 300 free
        // pixels at 50 percent give 150.
        EXPECT_EQ(rect.width(), (pane.left() + pane.width() - nLeft) * 50 / 100);
    }
    // Removed again, with the idle message back.
    EXPECT_FALSE(Control(frame));
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Ready");
}

TEST(ProgressBar, AMessageLongerThanThePaneLeavesNoRoom) {
    CFakeLog log;
    QLabel* pPane = nullptr;
    auto pApp = FrameWithPane(log, pPane);
    // Far wider than the 800 pixel frame; the width must stop at 0 and not turn negative.
    CProgressBar bar(std::string(400, 'M'), 100, 10);
    EXPECT_EQ(Control(*pApp->GetMainFrame())->width(), 0);
}

TEST(ProgressBar, PositionsAreAbsoluteOrRelativeAsTheCallSays) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    CProgressBar bar("Loading", 100, 100);
    QProgressBar* pControl = Control(*pApp->GetMainFrame());
    bar.SetPos(40);
    EXPECT_EQ(pControl->value(), 40);
    bar.SetPos(10);
    EXPECT_EQ(pControl->value(), 10);
    bar.OffsetPos(25);
    EXPECT_EQ(pControl->value(), 35);
    bar.SetStep(5);
    bar.StepIt();
    EXPECT_EQ(pControl->value(), 40);
    // The third argument is the new step, and the position outlives the change of range: 40 + 100
    // = 140.
    bar.SetRange(0, 1000, 100);
    bar.StepIt();
    EXPECT_EQ(pControl->value(), 140);
    // Beyond the range the control stays at its end.
    bar.OffsetPos(5000);
    EXPECT_EQ(pControl->value(), 1000);
}

TEST(ProgressBar, WithoutAMainFrameNothingIsMade) {
    // Only the Qt application, with no main frame, so each call below must simply do nothing.
    TestApp();
    CProgressBar bar("Loading", 100, 10);
    EXPECT_FALSE(bar.IsCreated());
    bar.SetPos(3);
    bar.OffsetPos(3);
    bar.StepIt();
    bar.SetRange(0, 5, 1);
}

TEST(ProgressBar, TheWindowProgramsSinkShowsTheCoresProgress) {
    CFakeLog log;
    auto pApp = CTestFrameworkApp::Make(log);
    CStatusBarProgressSink sink;
    // The previous sink is put back at the end, since this one is a local that dies with the test.
    CProgressSink* pPrevious = InstallProgressSink(&sink);
    CProgressSink& progress = CurrentProgressSink();
    progress.Begin("Writing", 20);
    progress.SetPos(5);
    progress.OffsetPos(2);
    EXPECT_EQ(Control(*pApp->GetMainFrame())->value(), 7);
    EXPECT_EQ(pApp->GetMainFrame()->statusBar()->currentMessage(), "Writing");
    progress.End();
    EXPECT_FALSE(Control(*pApp->GetMainFrame()));
    InstallProgressSink(pPrevious);
}
