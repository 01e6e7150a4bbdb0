/*
 * Drives a viewer window through its start, its key shortcuts and its close, and checks the
 * controls, the prompts and the settings left behind. What a start depends on, such as stored
 * settings, install path or database file, is put in place before the window's Start runs. Answers
 * are queued ahead of the action that brings the prompts up. Tests that expect a refused start
 * build the window with Make, because the fixture's own Start records a refusal as a test failure.
 * The last test claims the instance in this process and runs the real program against it.
 */
#include "library-viewer/ViewerTexts.h"
#include "library-viewer/window/VistrelInstance.h"
#include "library-viewer/window/tests/ViewerFixture.h"
#include "platform/ChildProcess.h"
#include "platform/RuntimeFolder.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/ScopedVariable.h"

#include <QComboBox>
#include <QKeyEvent>

TEST(VistrelStartUp, TheStoredImageSizeChoosesTheThumbnails) {
    struct CCase {
        const char* m_pszSize;
        int m_nChoice;
        int m_nRowHeight;
        size_t m_nWarnings;
    };
    // "2" selects entry 2 with rows of 120. "7" is a number without an entry, so the combo box has
    // no selection (-1), the rows take 72 and no warning comes. "x" is not a number: it brings the
    // warning and falls back to entry 0.
    for (const CCase& row : {CCase{"2", 2, 120, 0}, CCase{"7", -1, 72, 0}, CCase{"x", 0, 72, 1}}) {
        CViewerFixture viewer;
        viewer.m_settings.WriteString("Vistrel", "ImageSize", row.m_pszSize);
        viewer.m_settings.WriteString("Vistrel", "ImageView", "0");
        for (size_t i = 0; i < row.m_nWarnings; ++i)
            viewer.m_prompter.QueueAnswer(IDOK);
        ASSERT_TRUE(viewer.Start());
        EXPECT_EQ(viewer.Control<QComboBox>("cmbImageSize")->currentIndex(), row.m_nChoice) << row.m_pszSize;
        EXPECT_EQ(viewer.Grid().rowHeight(0), row.m_nRowHeight) << row.m_pszSize;
        EXPECT_EQ(viewer.m_prompter.Shown().size(), row.m_nWarnings) << row.m_pszSize;
        if (row.m_nWarnings) {
            EXPECT_EQ(viewer.m_prompter.Shown()[0].m_strText,
                      "Read registry warning (102)\r\rInvalid value for 'ImageSize'");
        }
    }
}

TEST(VistrelStartUp, TheLastFolderIsSelectedAgainAndTheSettingsAreSavedAtClose) {
    CViewerFixture viewer;
    viewer.m_settings.WriteString("Vistrel", "ImageSize", "0");
    viewer.m_settings.WriteString("Vistrel", "ImageView", "0");
    // No folder of the new library has this name, so the selection falls back to the search
    // results.
    viewer.m_settings.WriteString("Vistrel", "LastFolder", "Gone Folder");
    ASSERT_TRUE(viewer.Start());
    EXPECT_EQ(viewer.Tree().currentItem(), viewer.Tree().SearchResults());
    viewer.Control<QComboBox>("cmbImageSize")->setCurrentIndex(1);
    viewer.Control<QComboBox>("cmbImageView")->setCurrentIndex(1);
    viewer.Select(kMyDigitalDesigns);
    // Closing is what stores the settings; the new choices and the selected folder must be made
    // before it.
    viewer.m_pWindow->close();
    const auto value = [&](const char* pszKey) {
        return viewer.m_settings.GetString(ProfileScope::user, "Vistrel", pszKey, "missing");
    };
    EXPECT_EQ(value("ImageSize"), "1");
    EXPECT_EQ(value("ImageView"), "1");
    EXPECT_EQ(value("LastFolder"), kMyDigitalDesigns);
    EXPECT_EQ(value("ExpandSubFolders"), "1");
    EXPECT_FALSE(viewer.m_settings.GetString(ProfileScope::user, "frmMain", "Placement", "").empty());

    CViewerFixture again;
    // The second viewer starts from what the first one saved. Its library has a path of its own,
    // so the database is copied there as well.
    again.m_settings = viewer.m_settings;
    RunTool({"cp", viewer.m_library.Database().string(), again.m_library.Database().string()});
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(again.Tree().currentItem(), again.Tree().MyDigitalDesigns());
    EXPECT_EQ(again.Control<QComboBox>("cmbImageView")->currentIndex(), 1);
}

TEST(VistrelStartUp, TheStatusBarShowsTheShortVersionAndCtrlVTheFullOne) {
    for (const auto& [strFull, strShort] :
         {std::pair<std::string, std::string>{"3.05.1.0", "3.05"}, {"", "0.0"}}) {
        CViewerFixture viewer;
        ASSERT_TRUE(viewer.Start(strFull));
        EXPECT_EQ(viewer.Panel(0), "Version " + strShort);
        // One key at a time, as the keyboard sends them.
        const auto send = [&](QEvent::Type type, int nKey, Qt::KeyboardModifiers modifiers) {
            QKeyEvent event(type, nKey, modifiers);
            QApplication::sendEvent(&viewer.Grid(), &event);
        };
        send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        send(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(viewer.Panel(0), "Version " + strFull);
        // Letting go of V alone changes nothing: the full version stays until Ctrl itself is
        // released.
        send(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(viewer.Panel(0), "Version " + strFull);
        send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        EXPECT_EQ(viewer.Panel(0), "Version " + strShort);
    }
}

TEST(VistrelStartUp, CtrlUOffersToForceAnUpdateThatFindsNoConnection) {
    CViewerFixture viewer;
    ASSERT_TRUE(viewer.Start());
    viewer.m_prompter.QueueAnswer(IDNO);
    QTest::keyClick(&viewer.Grid(), Qt::Key_U, Qt::ControlModifier);
    // "none" is the default passed in, so getting it back shows that answering No wrote no date.
    EXPECT_EQ(viewer.m_update.GetString(ProfileScope::user, "VistrelUpdate", "LastDate", "none"), "none");
    // Yes answers the question and OK the message that follows it; the date is written although no
    // connection was found.
    viewer.m_prompter.QueueAnswer(IDYES);
    viewer.m_prompter.QueueAnswer(IDOK);
    QTest::keyClick(&viewer.Grid(), Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(viewer.m_update.GetString(ProfileScope::user, "VistrelUpdate", "LastDate", "none"),
              "12/30/1899");
    EXPECT_EQ(viewer.PromptTexts(),
              (std::vector<std::string>{kForceUpdateQuestion, kForceUpdateQuestion, kNoConnection}));
    EXPECT_EQ(viewer.m_prompter.Shown()[2].m_strCaption, "Information");
}

TEST(VistrelStartUp, WithoutAnInstallationTheViewerEnds) {
    CViewerFixture viewer;
    // The path must be emptied before Make, which hands it to the window.
    viewer.m_installPath.clear();
    viewer.m_prompter.QueueAnswer(IDOK);
    viewer.m_pWindow = viewer.Make();
    EXPECT_FALSE(viewer.m_pWindow->Start());
    EXPECT_EQ(viewer.PromptTexts(), std::vector<std::string>{kReinstall});
    // The installation is checked before the library is made, so a refused start leaves no
    // database behind.
    EXPECT_FALSE(std::filesystem::exists(viewer.m_library.Database()));
}

TEST(VistrelStartUp, ADamagedLibraryIsRefusedWithError001AndKeptAsItWas) {
    CViewerFixture made;
    ASSERT_TRUE(made.Start());
    // The window goes before the bytes are taken, so that they are those of a library no viewer is
    // showing.
    made.m_pWindow.reset();
    const std::string strDb = made.m_library.Database().string();
    const std::vector<uint8_t> good = ReadFileBytes(strDb);
    std::vector<uint8_t> flipped = good;
    for (size_t i = 0; i < 16; ++i) // the file's magic text
        flipped[i] ^= 0x5A;
    // A sound SQLite database whose Folder table lacks the fourth column of the viewer's own:
    // being readable is not enough to be accepted.
    const std::filesystem::path foreign = made.m_library.Dir() / "foreign.db";
    RunTool({"sqlite3", foreign.string(), "CREATE TABLE Folder (FolderID, ParentID, FolderName);"});
    struct CCase {
        const char* m_pszName;
        std::vector<uint8_t> m_bytes;
    };
    for (const CCase& row :
         {CCase{"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
          CCase{"flipped", flipped}, CCase{"foreign", ReadFileBytes(foreign.string())}}) {
        WriteFileBytes(strDb, row.m_bytes);
        made.m_prompter.QueueAnswer(IDOK);
        made.m_pWindow = made.Make();
        // Shown before Start, so that the visibility check below proves that the refusal hides the
        // window.
        made.m_pWindow->show();
        EXPECT_FALSE(made.m_pWindow->Start()) << row.m_pszName;
        EXPECT_FALSE(made.m_pWindow->isVisible()) << row.m_pszName;
        EXPECT_EQ(made.PromptTexts().back(), kNoDatabase) << row.m_pszName;
        EXPECT_EQ(made.m_prompter.Shown().back().m_strCaption, "Error");
        // A refused file must keep its bytes, so that nothing the user might still recover is
        // overwritten.
        EXPECT_EQ(ReadFileBytes(strDb), row.m_bytes) << row.m_pszName;
    }
    std::filesystem::remove(strDb);
    // A folder under the database's name cannot be opened as a file. Its prompt is the fourth,
    // after one for each of the three damaged files.
    std::filesystem::create_directory(strDb);
    made.m_prompter.QueueAnswer(IDOK);
    made.m_pWindow = made.Make();
    EXPECT_FALSE(made.m_pWindow->Start());
    EXPECT_EQ(made.m_prompter.Shown().size(), 4u);
    // Closing after a refused start must not store settings; ImageSize was never written here, so
    // it has to be still absent.
    made.m_pWindow->close();
    EXPECT_FALSE(made.m_settings.ReadValue(ProfileScope::user, "Vistrel", "ImageSize"));
}

TEST(VistrelStartUp, ASecondStartRaisesTheFirstAndEnds) {
    TestApp();
    CTempDir runtime;
    // The second also where the socket's path is too long for a socket address.
    for (const std::filesystem::path& folder : {runtime.Path(), runtime.Path() / std::string(120, 'r')}) {
        SCOPED_TRACE(folder.string());
        std::filesystem::create_directories(folder);
        // Set before the claim and before the child starts, since both look for the runtime folder
        // through it. On Linux a socket address holds 108 bytes of path, which the 120-character
        // folder name alone exceeds.
        const CScopedVariable runtimeVariable("XDG_RUNTIME_DIR", folder.c_str());
        bool bRaised = false;
        // Kept until the end of the pass: the second program has to find this claim while it runs.
        const CVistrelInstance first =
            ClaimVistrelInstance(UserRuntimeFolder("Quorvane"), [&] { bRaised = true; });
        ASSERT_FALSE(first.m_bRunsAlready);
        ASSERT_TRUE(first.m_pChannel);
        CChildProcess second;
        ASSERT_TRUE(second.Start(VISTREL_PROGRAM, {}));
        // Events of this process go on being handled during the wait, so that the second program's
        // request can be served.
        EXPECT_TRUE(PumpUntil([&] { return second.HasEnded(); }));
        second.Kill();
        EXPECT_TRUE(second.Exit().Exited());
        EXPECT_EQ(second.Exit().m_nExitCode, 0);
        // The request may be handled only after the second program has ended, so it gets a wait of
        // its own.
        EXPECT_TRUE(PumpUntil([&] { return bRaised; }));
    }
}
