// The main frame as a user with several designs meets it: Exit, the Window menu, the bars that
// give and take room, the pointer's pane, the drawing tools' hints and printers that come later.
#include "app/tests/DesignProgramTest.h"
#include "common/StringTable.h"
#include "output/AppPrinter.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/FakePrinterService.h"
#include "platform/PromptStyle.h"
#include "platform/qt/MdiChild.h"
#include "view/EditCommands.h"
#include "view/OutputCommands.h"
#include "view/ToolCommands.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <deque>

namespace {

// Answers each message box that comes up with the next of the answers (IDNO, IDCANCEL, ...), and
// keeps its text.
class CBoxAnswers {
public:
    // A message box runs its own event loop inside the call that opened it, so the test cannot go
    // on to click; the timer still fires in that loop and does it. The button is found by its
    // object name, which is the answer's number. An answer is used up even if the box has no such
    // button, and the next tick then tries the next answer on the same box. Once the answers run
    // out, a box stays open.
    explicit CBoxAnswers(std::deque<int> answers) : m_answers(std::move(answers)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox || m_answers.empty())
                return;
            m_texts.push_back(pBox->text().toStdString());
            auto* pButton = pBox->findChild<QAbstractButton*>(QString::number(m_answers.front()));
            m_answers.pop_front();
            if (pButton)
                pButton->click();
        });
        m_timer.start(10);
    }
    // One text for each answer used, in the order in which the boxes came up.
    std::vector<std::string> m_texts;

private:
    std::deque<int> m_answers;
    // Being a member, the timer ends with the object, so boxes are answered only within the
    // object's scope.
    QTimer m_timer;
};

// The menu of the menu bar with the title, its commands brought up to date as it opens.
QMenu* OpenedMenu(CMainFrame& frame, const QString& strTitle) {
    // Titles are compared with their mnemonic mark, so callers pass "&Window", not "Window".
    for (QAction* pAction : frame.menuBar()->actions())
        if (pAction->menu() && pAction->text() == strTitle) {
            // Emitting the signal runs the handlers that refresh the menu without popping it up,
            // which would otherwise grab the input.
            emit pAction->menu()->aboutToShow();
            return pAction->menu();
        }
    return nullptr;
}

// Starts from the one design the base fixture has opened, whose view is m_pView, and adds helpers
// for tests that need two.
class FrameWindowsProgram : public DesignProgramTest {
protected:
    // A second design; the first one's frame is then shown normal, filling the area.
    CKELMORNView* SecondDesign() {
        // The ASSERT macros return without a value and so cannot be used in a function that
        // returns one; callers assert on the returned pointer instead.
        EXPECT_TRUE(NewDesign(*m_pFrame));
        const auto& documents = m_pApp->m_pDesignTemplate->GetDocuments();
        EXPECT_EQ(documents.size(), 2u);
        return dynamic_cast<CKELMORNView*>(documents.back()->GetViews().front());
    }
    QMdiSubWindow* FrameOf(CKELMORNView* pView) { return dynamic_cast<CMdiChild*>(pView->GetParentFrame()); }
    QMdiSubWindow* Active() { return m_pFrame->MdiArea()->activeSubWindow(); }
    // The texts and checks of the Window menu's list of designs.
    std::vector<std::pair<QString, bool>> WindowList() {
        QMenu* pMenu = OpenedMenu(*m_pFrame, "&Window");
        std::vector<std::pair<QString, bool>> entries;
        if (!pMenu)
            return entries;
        // Actions are named after their command ids, and the designs' ids start at
        // ID_FIRST_MDICHILD. A name that is no number converts to 0, so it is left out along with
        // the ordinary commands below that id.
        for (QAction* pAction : pMenu->actions())
            if (pAction->objectName().toUInt() >= ID_FIRST_MDICHILD)
                entries.emplace_back(pAction->text(), pAction->isChecked());
        return entries;
    }
};

} // namespace

TEST_F(FrameWindowsProgram, ExitAsksToSaveEachModifiedDesignAndCancelKeepsThemAll) {
    CKELMORNView* pSecond = SecondDesign();
    ASSERT_TRUE(pSecond);
    // Both designs must be marked modified, or there would be no question to answer for them.
    for (CKELMORNView* pView : {m_pView, pSecond})
        pView->GetDesignDocument().SetModifiedFlag(true);
    EXPECT_EQ(m_pFrame->CommandAction(ID_APP_EXIT)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    const QList<QAction*> file = OpenedMenu(*m_pFrame, "&File")->actions();
    EXPECT_TRUE(file.contains(m_pFrame->CommandAction(ID_APP_EXIT)));
    {
        // No for the first design and Cancel for the second: the cancel must also save the first
        // from being closed, so both are still counted below. The block ends this object before
        // the next one starts its own timer.
        CBoxAnswers answers({IDNO, IDCANCEL});
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_APP_EXIT));
        EXPECT_EQ(answers.m_texts,
                  (std::vector<std::string>{"Save changes to Untitled1?", "Save changes to Untitled2?"}));
    }
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_EQ(m_pApp->m_pDesignTemplate->GetDocuments().size(), 2u);

    // Both are asked about again, since the No given before the cancelled exit left the first
    // design modified.
    CBoxAnswers answers({IDNO, IDNO});
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_APP_EXIT));
    EXPECT_EQ(answers.m_texts.size(), 2u);
    EXPECT_FALSE(m_pFrame->isVisible());
    // The window is hidden at once, but the documents may need further events before they are
    // gone, hence the pumping.
    EXPECT_TRUE(PumpUntil([&] { return m_pApp->m_pDesignTemplate->GetDocuments().empty(); }));
}

TEST_F(FrameWindowsProgram, TheWindowMenuListsTheDesignsAndNextWindowSwitchesBetweenThem) {
    CKELMORNView* pSecond = SecondDesign();
    ASSERT_TRUE(pSecond);
    QMdiSubWindow* pFirstFrame = FrameOf(m_pView);
    QMdiSubWindow* pSecondFrame = FrameOf(pSecond);
    // A new design becomes the active one, which the checks in the list below rely on.
    ASSERT_EQ(Active(), pSecondFrame);
    EXPECT_EQ(WindowList(),
              (std::vector<std::pair<QString, bool>>{{"&1 Untitled1", false}, {"&2 Untitled2", true}}));

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_NEXT_WINDOW));
    EXPECT_EQ(Active(), pFirstFrame);
    EXPECT_EQ(WindowList(),
              (std::vector<std::pair<QString, bool>>{{"&1 Untitled1", true}, {"&2 Untitled2", false}}));
    // Ctrl+F6 and Ctrl+Tab go on round the designs, from the editing view that has the keys.
    m_pFrame->activateWindow();
    // Without an active window focusWidget() can be null, and the keys below would have nowhere to
    // go.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame));
    // Each shortcut is compared with the frame active just before it, so the loop holds however
    // many shortcuts there are: with two designs, each press moves to the other one.
    for (const QKeySequence& keys : m_pFrame->CommandAction(ID_NEXT_WINDOW)->shortcuts()) {
        QMdiSubWindow* pBefore = Active();
        QTest::keySequence(QApplication::focusWidget(), keys);
        EXPECT_NE(Active(), pBefore) << keys.toString().toStdString();
    }
    // The ids count from 0 while the menu shows numbers from 1, so + 1 picks "&2 Untitled2".
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_FIRST_MDICHILD + 1));
    EXPECT_EQ(Active(), pSecondFrame);

    // Tiled, the two stand one above the other; cascaded, each is offset from the one before.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_WINDOW_TILE_HORZ));
    EXPECT_FALSE(pFirstFrame->geometry().intersects(pSecondFrame->geometry()));
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_WINDOW_CASCADE));
    EXPECT_NE(pFirstFrame->pos(), pSecondFrame->pos());
    EXPECT_TRUE(pFirstFrame->geometry().intersects(pSecondFrame->geometry()));
    // Minimised, Arrange Icons lines them up along the bottom of the area.
    for (QMdiSubWindow* pChild : {pFirstFrame, pSecondFrame})
        pChild->showMinimized();
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_WINDOW_ARRANGE));
    const int nBottom = m_pFrame->MdiArea()->viewport()->height();
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height: in an
    // area 600 high, a frame touching the lower edge has its bottom at 599.
    EXPECT_EQ(pFirstFrame->geometry().bottom(), nBottom - 1);
    EXPECT_EQ(pSecondFrame->geometry().bottom(), nBottom - 1);
    EXPECT_FALSE(pFirstFrame->geometry().intersects(pSecondFrame->geometry()));
}

TEST_F(FrameWindowsProgram, AFrameThatFilledTheDocumentAreaFillsItWhenABarIsHiddenOrShown) {
    QMdiSubWindow* pChild = FrameOf(m_pView);
    pChild->showNormal();
    // Worked out anew at each call, so it follows the area as the bar comes and goes. The origin
    // is 0, 0 because a child's geometry is relative to the viewport.
    const auto areaRect = [&] { return QRect(QPoint(0, 0), m_pFrame->MdiArea()->viewport()->size()); };
    pChild->setGeometry(areaRect());
    const int nWidthWithBar = areaRect().width();
    constexpr uint32_t ID_VIEW_DRAW_BAR = 40604;
    // The command toggles the bar: this first call hides it and widens the area, the second brings
    // the old width back.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_DRAW_BAR));
    EXPECT_GT(areaRect().width(), nWidthWithBar);
    EXPECT_EQ(pChild->geometry(), areaRect()) << "no strip is left where the bar stood";
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_DRAW_BAR));
    EXPECT_EQ(areaRect().width(), nWidthWithBar);
    EXPECT_EQ(pChild->geometry(), areaRect());
}

TEST_F(FrameWindowsProgram, TheStatusBarSaysWhatTheToolsNextClickDoes) {
    // Reads the status bar at each call, so every check sees the message left by the step before
    // it.
    const auto message = [&] { return m_pFrame->statusBar()->currentMessage().toStdString(); };
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_ARC));
    EXPECT_EQ(message(), LoadString(44808));
    ClickAt(Pixel(100, 100));
    EXPECT_EQ(message(), LoadString(44809));
    ClickAt(Pixel(140, 100));
    EXPECT_EQ(message(), LoadString(44810));
    // Escape takes back only the last click, not the whole arc: the first point stays, and the
    // click at 140, 100 is simply made again.
    QTest::keyClick(m_pView, Qt::Key_Escape);
    EXPECT_EQ(message(), LoadString(44809)) << "back to the radius";
    ClickAt(Pixel(140, 100));
    ClickAt(Pixel(100, 140));
    EXPECT_EQ(message(), LoadString(44808)) << "the arc is drawn; the next click starts another";
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_SELECT));
    EXPECT_EQ(message(), "Ready");
}

namespace {

// The text of the pointer's pane.
QString PositionPane(CMainFrame& frame) {
    // The pane's text is refreshed with the command state, so it has to be updated before it is
    // read.
    frame.UpdateCommandUI();
    const auto* pPane = frame.findChild<QLabel*>(QString::number(ID_INDICATOR_POSITION));
    // A missing pane gives a text of its own, so that it cannot pass for an empty one.
    return pPane ? pPane->text() : QStringLiteral("(no pane)");
}

} // namespace

TEST(FramePanes, NoPointerPositionShowsUntilThePointerIsOverAnOpenDesign) {
    CAppTestEnvironment env;
    TestApp();
    // The program is set up here by hand, not by the fixture, because the pane must first be seen
    // with no design open.
    CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>(), nullptr);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return frame.isVisible(); }));
    EXPECT_EQ(PositionPane(frame), "");
    // While the new design's settings are asked its view exists, hidden.
    QString strWhileAsked = QStringLiteral("(not asked)");
    // Arranged before the command is sent, because ID_FILE_NEW does not return until the dialog is
    // answered. If the dialog never came up, the text would stay "(not asked)" and the check below
    // would fail.
    AnswerModalDialog(
        CDocSettingDlg::kDialogId, [&](QDialog&) { strWhileAsked = PositionPane(frame); }, true);
    ASSERT_TRUE(frame.DispatchCommand(ID_FILE_NEW));
    EXPECT_EQ(strWhileAsked, "");
    auto* pView =
        dynamic_cast<CKELMORNView*>(app.m_pDesignTemplate->GetDocuments().front()->GetViews().front());
    ASSERT_TRUE(pView);
    frame.MdiArea()->subWindowList().front()->showMaximized();
    ASSERT_TRUE(PumpUntil([&] { return pView->viewport()->isVisible(); }));
    EXPECT_EQ(PositionPane(frame), "") << "the pointer has not been over the page";
    QTest::mouseMove(pView->viewport(), QPoint(120, 140));
    // The pane is refreshed on each round of the wait, as the mouse move may take some events to
    // arrive.
    EXPECT_TRUE(PumpUntil([&] { return !PositionPane(frame).isEmpty(); }));
}

TEST(FramePrinters, APrinterAddedWhileTheProgramRunsIsReadyWhenTheOutputMenuOpens) {
    CAppTestEnvironment env;
    TestApp();
    auto pOwnedService = std::make_unique<CFakePrinterService>();
    // Taken before the service is moved into the program. The move passes on ownership but leaves
    // the object where it is, so the reference holds as long as app does.
    CFakePrinterService& service = *pOwnedService;
    CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>(), std::move(pOwnedService));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return frame.isVisible(); }));
    ASSERT_TRUE(NewDesign(frame));
    EXPECT_FALSE(frame.m_bPrinterReady);
    EXPECT_FALSE(frame.QueryCommand(ID_FILE_PRINT).m_bEnabled);

    service.AddPrinter(OfficePrinter("office"));
    service.SetDefaultPrinter("office");
    // Opening the menu is what makes the frame look for printers again; the flag is checked only
    // after that.
    ASSERT_TRUE(OpenedMenu(frame, "&Output"));
    EXPECT_TRUE(frame.m_bPrinterReady);
    EXPECT_TRUE(frame.QueryCommand(ID_FILE_PRINT).m_bEnabled);
    std::string strDevice;
    // Null is passed for the parts that are not wanted; only the device name is asked for.
    EXPECT_TRUE(app.Printer().GetPrinterNames(nullptr, &strDevice, nullptr));
    EXPECT_EQ(strDevice, "office");

    // A printer that goes away gives its place to what is left.
    service.RemovePrinter("office");
    ASSERT_TRUE(OpenedMenu(frame, "&Output"));
    EXPECT_FALSE(frame.m_bPrinterReady);
    EXPECT_FALSE(frame.QueryCommand(ID_FILE_PRINT).m_bEnabled);
}
