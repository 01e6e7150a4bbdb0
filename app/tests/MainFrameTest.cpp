/*
 * Checks where the main window is put, when it may close, and what it reports or counts on the
 * way. The placement cases work on plain rectangles and bare windows, while the frame cases start
 * the whole program in a temporary environment. There the profile file serves as evidence: it
 * appears when a close goes through and stays absent when the close is refused.
 */
#include "app/MainFrame.h"

#include "app/DesignDocument.h"
#include "app/FramePlacement.h"
#include "app/MainApp.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/NewDesign.h"
#include "common/SettingsContext.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

TEST(FramePlacement, ASavedRectangleIsKeptOnTheScreens) {
    struct CCase {
        std::array<int, 4> m_saved;
        std::array<int, 4> m_placed;
    };
    // A rectangle that fits in size is moved and keeps its size: 1000 to 1500 passes the right
    // edge 1280 by 220, so it becomes 780 to 1280. One that is too large is cut to the screen, as
    // -500 to 5000 becomes 0 to 1280.
    for (const CCase& row :
         {CCase{{-500, 10, 5000, 710}, {0, 10, 1280, 710}}, CCase{{100, 100, 900, 700}, {100, 100, 900, 700}},
          CCase{{1000, 900, 1500, 1300}, {780, 624, 1280, 1024}},
          CCase{{10, -50, 200, 2000}, {10, 0, 200, 1024}},
          CCase{{2000, 100, 2500, 400}, {780, 100, 1280, 400}}}) {
        CFramePlacement placement;
        placement.m_nLeft = row.m_saved[0];
        placement.m_nTop = row.m_saved[1];
        placement.m_nRight = row.m_saved[2];
        placement.m_nBottom = row.m_saved[3];
        placement.ClampTo(0, 0, 1280, 1024);
        EXPECT_EQ((std::array{placement.m_nLeft, placement.m_nTop, placement.m_nRight, placement.m_nBottom}),
                  row.m_placed)
            << row.m_saved[0] << "," << row.m_saved[1];
    }
}

TEST(FramePlacement, UnsetTakesTheFreeScreenAndMinimisedComesUpNormal) {
    TestApp();
    QMainWindow unset;
    CFramePlacement().ShowWindow(unset);
    EXPECT_EQ(unset.geometry().size(), unset.screen()->availableGeometry().size());

    QMainWindow minimised;
    CFramePlacement placement;
    placement.m_nLeft = 10;
    placement.m_nTop = 20;
    placement.m_nRight = 410;
    placement.m_nBottom = 320;
    placement.m_nShowCmd = CFramePlacement::kShowMinimized;
    // The edges give 410 - 10 = 400 by 320 - 20 = 300. The saved minimised state must not bring
    // the window up as an icon.
    placement.ShowWindow(minimised);
    EXPECT_FALSE(minimised.isMinimized());
    EXPECT_TRUE(minimised.isVisible());
    EXPECT_EQ(minimised.geometry().size(), QSize(400, 300));
}

TEST(MainFrame, ClosingWhileADocumentIsBusyIsRefusedAndWritesNothing) {
    // The same steps run once for each flag, since either one alone has to block the close.
    for (bool CKELMORNDoc::*pFlag : {&CKELMORNDoc::m_bBusy, &CKELMORNDoc::m_bLoading}) {
        CAppTestEnvironment env;
        TestApp();
        CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>());
        ASSERT_TRUE(app.InitInstance());
        ASSERT_TRUE(NewDesign(*app.MainFrame()));
        auto& design =
            static_cast<CDesignDocument&>(*app.m_pDesignTemplate->GetDocuments().front()).GetDesign();
        design.*pFlag = true;
        EXPECT_FALSE(app.MainFrame()->close());
        EXPECT_FALSE(std::filesystem::exists(env.UserProfile()));
        EXPECT_EQ(app.m_pDesignTemplate->GetDocuments().size(), 1u);
        // With the flag cleared the same close succeeds, so the flag was the cause of the refusal.
        design.*pFlag = false;
        EXPECT_TRUE(app.MainFrame()->close());
        EXPECT_TRUE(std::filesystem::exists(env.UserProfile()));
    }
}

TEST(MainFrame, AMissingHelpFileIsReportedByItsPathAndUntitledNamesCount) {
    CAppTestEnvironment env;
    TestApp();
    CMainApp app({}, "VOLTARI", nullptr);
    ASSERT_TRUE(app.InitInstance());
    const CSettingsContext saved = GetSettingsContext();
    // The help files are looked for in share/voltari beside the program's folder, so moving that
    // folder into the empty environment makes them missing.
    GetSettingsContext().m_programFolder = env.Path() / "bin";
    const std::filesystem::path data = env.Path() / "share" / "voltari";
    std::vector<std::string> texts;
    QTimer watch;
    // Each message box blocks its command, so the timer notes the text and presses the first
    // button to let the command return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts.push_back(pBox->text().toStdString());
            pBox->buttons().front()->click();
        }
    });
    watch.start(10);
    for (const uint32_t nID : {41200u, 41203u})
        EXPECT_TRUE(app.MainFrame()->DispatchCommand(nID));
    GetSettingsContext() = saved;
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "The file cannot be found.\n" + (data / "ZEVOHINT.HTML").string(),
                         "The file cannot be found.\n" + (data / "Voltari Manual-318.pdf").string()}));
    // The number goes up with each call, even though no document is made from the name.
    EXPECT_EQ(app.MainFrame()->GetNextUntitledName(), "Untitled1");
    EXPECT_EQ(app.MainFrame()->GetNextUntitledName(), "Untitled2");
}
