/*
 * Starts the whole application object in a temporary environment and checks its start-up, profile,
 * batch mode, hand-over between instances and frame commands. InitInstance returns true when the
 * program is to go on running and false when the work, or a command line error, is finished within
 * the start. A fake design factory writes its calls into a log, which the tests read to see what
 * the program asked of its documents. Modal dialogs are answered by timers queued before the
 * command that opens them.
 */
#include "app/MainApp.h"

#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/BoxWatch.h"
#include "app/tests/FakeDesign.h"
#include "common/SettingsContext.h"
#include "platform/IniProfileStore.h"
#include "platform/qt/tests/QtTestApp.h"
#include "raster/ScreenSettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QMdiArea>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The Qt application is set up before the program object is made. The factory writes into the
// caller's log, so each test declares the log before the app, which makes it outlive the app.
std::unique_ptr<CMainApp> MakeApp(std::vector<std::string> args, CFakeLog& log) {
    TestApp();
    return std::make_unique<CMainApp>(std::move(args), "VOLTARI", std::make_unique<CDesignFakeFactory>(log));
}

// The splash of the start-up swallows the first key; the tests that press keys end it first.
void EndSplash(CMainApp& app) {
    // Without a splash no key is sent, because it would go to the frame as ordinary input.
    if (CSplashWnd::Current())
        QTest::keyClick(app.MainFrame(), Qt::Key_Escape);
}

// Every file gets the same single byte, so the fake design can tell a good file from a bad one by
// its name alone. A subfolder in the name must exist already, since the stream does not create it.
std::string Touch(const CAppTestEnvironment& env, const std::string& strName) {
    const std::filesystem::path file = env.Path() / strName;
    std::ofstream(file).put('x');
    return file.string();
}

} // namespace

TEST(MainApp, StartsOnTheScreenWithAnEmptyDocumentArea) {
    CAppTestEnvironment env;
    CFakeLog log;
    TestApp();
    // A null factory starts the program without a design document type, which the disabled command
    // below relies on.
    CMainApp app({}, "VOLTARI", nullptr);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* pFrame = app.MainFrame();
    ASSERT_TRUE(pFrame);
    // The window is shown through the event loop, so the picture must not be grabbed before both
    // parts are visible.
    ASSERT_TRUE(PumpUntil([&] { return pFrame->isVisible() && pFrame->MdiArea()->isVisible(); }));
    EXPECT_EQ(pFrame->windowTitle(), "Voltari");
    EXPECT_TRUE(pFrame->MdiArea()->subWindowList().empty());
    EXPECT_TRUE(CSplashWnd::Current());

    const QImage image = pFrame->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), pFrame->size() * pFrame->devicePixelRatio());
    const QPoint areaCentre = pFrame->MdiArea()->mapTo(pFrame, pFrame->MdiArea()->rect().center());
    EXPECT_EQ(image.pixel(areaCentre), pFrame->MdiArea()->background().color().rgb());

    // Without the design document there is nothing to make; the other commands are there.
    pFrame->UpdateCommandUI();
    // The actions are found by their command id, which serves as the object name.
    EXPECT_FALSE(pFrame->findChild<QAction*>("57600")->isEnabled());
    for (const char* pszId : {"57601", "40200", "57664"})
        EXPECT_TRUE(pFrame->findChild<QAction*>(pszId)->isEnabled()) << pszId;
}

TEST(MainApp, TheWindowedStartTellsTheEngineItsScreenAndWorkSpaceColour) {
    // The screen settings are shared by the whole process, so they are put back at the end for the
    // tests that follow.
    const CScreenSettings saved = CScreenSettings::Get();
    CAppTestEnvironment env;
    CFakeLog log;
    {
        // A batch run shows nothing: the engine keeps the settings it has.
        CScreenSettings::Get() = CScreenSettings{};
        // The settings were reset just before, so 1024 x 768 still being there shows that the
        // batch run wrote nothing. The block destroys this app before the windowed one starts.
        auto pBatch = MakeApp({"/CONVERT", "/COMMANDLINE", Touch(env, "one.WMF")}, log);
        EXPECT_FALSE(pBatch->InitInstance());
        EXPECT_EQ(CScreenSettings::Get().m_nWidth, 1024);
        EXPECT_EQ(CScreenSettings::Get().m_nHeight, 768);
    }
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(pScreen);
    // Qt gives the size in logical units, and the engine is expected to get device pixels: 1280
    // wide at a ratio of 2 would be 2560.
    const QSize pixels = pScreen->size() * pScreen->devicePixelRatio();
    // If the screen had the default size, the checks below would pass even when nothing had been
    // set.
    ASSERT_NE(pixels, QSize(1024, 768)) << "the test screen must differ from the engine's default";
    EXPECT_EQ(CScreenSettings::Get().m_nWidth, pixels.width());
    EXPECT_EQ(CScreenSettings::Get().m_nHeight, pixels.height());
    // The engine's colour holds red in the low byte, then green, then blue. Red 1, green 2 and
    // blue 3 would give 1 + 512 + 196608 = 197121.
    const QColor area = pApp->MainFrame()->MdiArea()->background().color();
    EXPECT_EQ(CScreenSettings::Get().m_crWorkSpace,
              uint32_t(area.red()) | uint32_t(area.green()) << 8 | uint32_t(area.blue()) << 16);
    pApp->MainFrame()->close();
    CScreenSettings::Get() = saved;
}

TEST(MainApp, ClosingTheFrameWritesTheProfile) {
    CAppTestEnvironment env;
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    // The start alone writes no profile, so what is read below must come from the close.
    EXPECT_FALSE(std::filesystem::exists(env.UserProfile()));
    pApp->MainFrame()->m_settings.m_strPlotHeader = "IN;";
    ASSERT_TRUE(pApp->MainFrame()->close());
    const CIniProfileStore profile(env.UserProfile(), {});
    // The key is spelled this way in the profile itself, so correcting it would lose the value
    // users have stored.
    EXPECT_EQ(profile.GetString(ProfileScope::user, "Option", "Add Plot Headder", ""), "IN;");
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "Plotter Model", 0), 101);
    // The default -9999 stands for a missing key, so any other value shows that the frame's place
    // was written.
    EXPECT_NE(profile.GetInt(ProfileScope::user, "Frame", "Right", -9999), -9999);
}

TEST(MainApp, TheProfileFillsTheSettingsContext) {
    CAppTestEnvironment env;
    // Both profiles must lie on the disk before InitInstance, which reads them. The plotter type
    // comes from the machine's file and the options from the user's.
    std::filesystem::create_directories(env.MachineProfile().parent_path());
    std::ofstream(env.MachineProfile()) << "[Setup]\nPlotterType=Type Letter\n";
    std::filesystem::create_directories(env.UserProfile().parent_path());
    std::ofstream(env.UserProfile()) << "[Option]\nPlotter Model=104\nSetting Unit=1\nSortNoneDisable=1\n"
                                        "Add Plot Headder=IN;\nAdd Plot Futter=PG;\n";
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    const CSettingsContext& context = GetSettingsContext();
    EXPECT_TRUE(context.m_bLetterPlotter);
    EXPECT_EQ(context.m_nPlotterModel, 104);
    EXPECT_EQ(context.m_nStepSize, 50); // step size 1 in inches
    EXPECT_EQ(context.m_nLanguageId, 2057);
    EXPECT_TRUE(context.m_bSortNoneDisable);
    EXPECT_EQ(context.m_strPlotHeader, "IN;");
    EXPECT_EQ(context.m_strPlotTrailer, "PG;");
    EXPECT_EQ(context.m_userDataFolder, env.Path() / "data" / "Quorvane" / "Voltari");
    // Neither profile names a paper, so this is the index the start arrives at without one.
    EXPECT_EQ(pApp->MainFrame()->m_settings.m_nPaperIndex, 67);
}

TEST(MainApp, ASecondStartHandsItsFileToTheFirstAndEnds) {
    CAppTestEnvironment env;
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    Touch(env, "b.ZVD");

    QProcess second;
    // The second process gets a relative name and this working folder, so it must complete the
    // path before handing it over.
    second.setWorkingDirectory(QString::fromStdString(env.Path().string()));
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QString::fromStdString((GetSettingsContext().m_programFolder / "VOLTARI").string()),
                 {"b.ZVD"});
    // Pumping keeps this process answering while the second one runs. A blocking wait would leave
    // the first instance unable to take the file.
    ASSERT_TRUE(PumpUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // It arrives as the absolute path, since the first instance runs in a folder of its own.
    ASSERT_TRUE(PumpUntil([&] { return pApp->m_pDesignTemplate->GetDocuments().size() == 1; }));
    EXPECT_EQ(pApp->m_pDesignTemplate->GetDocuments().front()->GetPathName(), env.Path() / "b.ZVD");
}

TEST(MainApp, ABadSwitchIsReportedAndEndsTheStart) {
    CAppTestEnvironment env;
    CFakeLog log;
    CBoxWatch boxes;
    // The unknown switch stands between valid arguments, and must be reported once however many
    // others there are.
    auto pApp = MakeApp({"a.ZVD", "/x", "/demo"}, log);
    EXPECT_FALSE(pApp->InitInstance());
    EXPECT_EQ(pApp->ExitCode(), CMainApp::kExitCommandLineError);
    EXPECT_EQ(boxes.m_texts,
              std::vector<std::string>{"A command line parameter has been incorrectly specified."});
    // The command line is judged before any window is made, so no frame exists.
    EXPECT_FALSE(pApp->MainFrame());
}

TEST(MainApp, TheBatchConversionShowsNothingAndExitsWithItsResult) {
    struct CCase {
        std::vector<std::string> m_files;
        int m_nExitCode;
    };
    // One failing file makes the whole batch fail, wherever it stands in the list. A wrong switch
    // has an exit code of its own, even after a good file.
    for (const CCase& row :
         {CCase{{"one.WMF", "two.WMF"}, CMainApp::kExitDone},
          CCase{{"one.WMF", "bad.WMF", "two.WMF"}, CMainApp::kExitFailed},
          CCase{{"ask.WMF"}, CMainApp::kExitFailed}, CCase{{"one.WMF", "empty.WMF"}, CMainApp::kExitFailed},
          CCase{{"one.WMF", "/x"}, CMainApp::kExitCommandLineError}}) {
        CAppTestEnvironment env;
        CFakeLog log;
        CBoxWatch boxes;
        std::vector<std::string> args{"/CONVERT", "/COMMANDLINE"};
        // An entry that begins with a slash is passed on as a switch, and any other is created as
        // a file. The names must not be empty, since front() is read.
        for (const std::string& strFile : row.m_files)
            args.push_back(strFile.front() == '/' ? strFile : Touch(env, strFile));
        auto pApp = MakeApp(args, log);
        // The batch does its work inside the start-up, and false tells the caller not to enter the
        // event loop.
        EXPECT_FALSE(pApp->InitInstance());
        EXPECT_EQ(pApp->ExitCode(), row.m_nExitCode) << row.m_files.size();
        EXPECT_TRUE(boxes.m_texts.empty());
        EXPECT_FALSE(CSplashWnd::Current());
        // The row with the wrong switch ends before a frame is made; for the others the frame
        // exists but stays hidden.
        if (CMainFrame* pFrame = pApp->MainFrame()) {
            EXPECT_FALSE(pFrame->isVisible());
            EXPECT_EQ(pFrame->m_nStartFlags, 10);
            EXPECT_TRUE(pApp->m_pDesignTemplate->GetDocuments().empty());
        }
    }
}

TEST(MainApp, AHandedOverTemplateGoesIntoTheActiveDesignView) {
    CAppTestEnvironment env;
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());

    // With no design document, a new one is made first, quietly.
    ASSERT_TRUE(pApp->OpenCommandLineFile("/lib/star.zvt"));
    // The insertion arrives through the event loop, after OpenCommandLineFile has returned, so the
    // log has to be awaited.
    ASSERT_TRUE(PumpUntil([&] { return log.m_entries.back() == "insert /lib/star.zvt"; }));
    EXPECT_EQ(log.m_entries.front(), "quiet new");
    // The quiet flag holds for that one new document and must be cleared again, or the user's next
    // new design would be quiet too.
    EXPECT_FALSE(pApp->MainFrame()->m_bQuietNewDocument);
    ASSERT_EQ(pApp->m_pDesignTemplate->GetDocuments().size(), 1u);

    // The extension is matched in either case, and the design that is already open is reused.
    ASSERT_TRUE(pApp->OpenCommandLineFile("/lib/moon.ZVT"));
    ASSERT_TRUE(PumpUntil([&] { return log.m_entries.back() == "insert /lib/moon.ZVT"; }));
    EXPECT_EQ(pApp->m_pDesignTemplate->GetDocuments().size(), 1u);

    EXPECT_FALSE(pApp->OpenCommandLineFile(""));
}

TEST(MainApp, TheShellsOpenCommandOpensItsFile) {
    CAppTestEnvironment env;
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    EXPECT_TRUE(pApp->OnDDECommand("[Open(\"" + Touch(env, "c.ZVD") + "\")]"));
    // The file exists but the fake design fails to load it, so the command reports failure and
    // leaves no document behind.
    EXPECT_FALSE(pApp->OnDDECommand("[Open(\"" + Touch(env, "bad.ZVD") + "\")]"));
    EXPECT_FALSE(pApp->OnDDECommand("[Print(\"c.ZVD\")]"));
    EXPECT_EQ(pApp->m_pDesignTemplate->GetDocuments().size(), 1u);
}

TEST(MainApp, FileOpenOpensEverySelectedFileAndRemembersTheirFolder) {
    CAppTestEnvironment env;
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    std::filesystem::create_directories(env.Path() / "cuts");
    Touch(env, "cuts/one.ZVD");
    Touch(env, "cuts/two.zvd");
    CMainFrame* pFrame = pApp->MainFrame();
    // This gives the dialog a known start folder, different from the one the files are chosen in.
    pFrame->m_settings.m_strCutFolder = env.Path().string();

    QString strStartFolder;
    QStringList filters;
    bool bSecondDialog = false;
    // The command below blocks in the dialog, so the answer is queued first and runs inside the
    // dialog's own event loop.
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        strStartFolder = pDialog->directory().absolutePath();
        filters = pDialog->nameFilters();
        // A second request while the dialog is up does nothing.
        pFrame->DispatchCommand(ID_FILE_OPEN);
        // A second dialog would have become the active modal widget in place of the first.
        bSecondDialog = QApplication::activeModalWidget() != pDialog;
        pDialog->setDirectory(QString::fromStdString((env.Path() / "cuts").string()));
        // Several names are given quoted in one string and are taken relative to the folder set
        // just before.
        pDialog->selectFile("\"one.ZVD\" \"two.zvd\"");
        // QFileDialog's accept is protected, so it is called by name through the meta object.
        QMetaObject::invokeMethod(pDialog, "accept");
    });
    ASSERT_TRUE(pFrame->DispatchCommand(ID_FILE_OPEN));
    EXPECT_EQ(strStartFolder.toStdString(), env.Path().string());
    EXPECT_EQ(filters, (QStringList{"ZVD File (*.ZVD *.zvd)", "ZVP File (*.ZVP *.zvp)"}));
    EXPECT_FALSE(bSecondDialog);
    // Each file is opened and gets its first update before the next one is opened, in the order of
    // the selection.
    EXPECT_EQ(log.m_entries,
              (std::vector<std::string>{"open one.ZVD", "initial update", "open two.zvd", "initial update"}));
    EXPECT_EQ(pFrame->GetCutFolder(), (env.Path() / "cuts").string());
    // Each kind of file has its own folder: opening designs leaves the DXF one at the program
    // folder.
    EXPECT_EQ(pFrame->GetDxfFolder(), GetSettingsContext().m_programFolder.string());
}

TEST(MainApp, AboutShowsThePictureUntilAKey) {
    CAppTestEnvironment env;
    CFakeLog log;
    auto pApp = MakeApp({}, log);
    ASSERT_TRUE(pApp->InitInstance());
    // The splash would swallow the key that is meant to close the picture.
    EndSplash(*pApp);
    ASSERT_FALSE(CSplashWnd::Current());
    QSize shown;
    bool bFrameless = false;
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return QApplication::activeModalWidget() != nullptr; });
        QWidget* pAbout = QApplication::activeModalWidget();
        if (!pAbout)
            return;
        EXPECT_EQ(pAbout->objectName(), "2000");
        shown = pAbout->size();
        bFrameless = pAbout->windowFlags().testFlag(Qt::FramelessWindowHint);
        // The key ends the modal picture. Without it DispatchCommand would not return.
        QTest::keyClick(pAbout, Qt::Key_A);
    });
    ASSERT_TRUE(pApp->MainFrame()->DispatchCommand(ID_APP_ABOUT));
    EXPECT_EQ(shown, QSize(480, 300));
    EXPECT_TRUE(bFrameless);
}
