// mark's main window: its commands' states before anything is loaded, the sliders and their
// labels, the image bar's states for a one-bit picture, the placement kept over a restart, files
// dropped on the window, and the help page.

#include "platform/qt/CommandIds.h"
#include "platform/tests/ToolRun.h"
#include "tracer/window/ImageBar.h"
#include "tracer/window/MarkHelp.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QDesktopServices>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <fstream>

using namespace mark;

// Drives mark's main window inside the test: commands are queried or dispatched by id, and their
// effect is read back from the view, the controls, the profile and the prompts. Controls take on
// the state of their commands when UpdateCommandUI runs, so it is called before their enabling is
// checked. Settings files are written before Start, and answers to file dialogs and prompts are
// set before the command that asks for them. What mark does only after an event has been handled
// is waited for with PumpUntil.
TEST(MarkFrame, BeforeAnythingIsLoadedOnlyTheLoadingCommandsRun) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    EXPECT_EQ(mark.Title(), "Unbenannt - Lintora");
    for (const uint32_t nID : {ID_LOAD_IMAGE, ID_LOAD_DATA, ID_SETTINGS, ID_VIEW_IMAGEBAR, ID_VIEW_EDITBAR,
                               ID_VIEW_STATUS_BAR, ID_APP_EXIT, ID_HELP_FINDER})
        EXPECT_TRUE(mark.Query(nID).m_bEnabled) << nID;
    for (const uint32_t nID : {ID_SAVE_DATA, ID_ZOOM_FIRST, ID_ZOOM_LAST, ID_ZOOM_FIT, ID_ZOOM_TOOL, ID_BRUSH,
                               IDC_CONVERT, IDC_EDIT_IMAGE, IDC_UPDATE, IDC_BACKGROUND, IDC_THRESHOLD,
                               IDC_THICKNESS, IDC_OUTER_ONLY, ID_INSERT_AND_EXIT})
        EXPECT_FALSE(mark.Query(nID).m_bEnabled) << nID;
    mark.Frame().UpdateCommandUI();
    EXPECT_FALSE(mark.Control<QPushButton>(IDC_CONVERT)->isEnabled());
    // isVisibleTo leaves the frame's own visibility out of account: the button is greyed, not
    // hidden.
    EXPECT_TRUE(mark.Control<QPushButton>(IDC_CONVERT)->isVisibleTo(&mark.Frame()));
    // The number is padded to four characters, so 0.0 has a blank in front where 50.8 has none.
    EXPECT_EQ(mark.Control<QLabel>(IDC_THICKNESS_TEXT)->text(), " 0.0mm   ");
    // With nothing shown the pointer's pane stays empty.
    QTest::mouseMove(mark.View().viewport(), {20, 20});
    EXPECT_EQ(mark.Pane(ID_INDICATOR_MOUSE), "");
    EXPECT_EQ(mark.Pane(ID_INDICATOR_CAPS), "");

    ASSERT_TRUE(mark.Dispatch(ID_VIEW_IMAGEBAR));
    // QueryCommand works out the state when asked, so the check mark follows at once without
    // UpdateCommandUI.
    EXPECT_EQ(mark.Query(ID_VIEW_IMAGEBAR).m_check, false);
    EXPECT_TRUE(mark.Frame().ImageBar().isHidden());
    ASSERT_TRUE(mark.Dispatch(ID_VIEW_IMAGEBAR));
    EXPECT_EQ(mark.Query(ID_VIEW_IMAGEBAR).m_check, true);
}

TEST(MarkFrame, TheAboutBoxAndTheEnd) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    std::string strTitle;
    // The about command does not return while its box is open, so the click that closes it has to
    // be scheduled beforehand and runs inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        // The timer may fire before the box has become the active modal window.
        PumpUntil([] { return QApplication::activeModalWidget() != nullptr; });
        if (QWidget* pBox = QApplication::activeModalWidget()) {
            strTitle = pBox->windowTitle().toStdString();
            FindControl<QPushButton>(*pBox, IDOK)->click();
        }
    });
    ASSERT_TRUE(mark.Dispatch(ID_APP_ABOUT));
    EXPECT_EQ(strTitle, "Über Lintora");
    ASSERT_TRUE(mark.Dispatch(ID_APP_EXIT));
    EXPECT_FALSE(mark.Frame().isVisible());
    // The exit command closes the window and saves its placement, but the program object lives on
    // in the fixture and its profile can still be read.
    EXPECT_FALSE(mark.App()
                     .Profile()
                     .GetString(ProfileScope::user, profile::kSettings, profile::kWindowsPosition, "")
                     .empty());
}

TEST(MarkFrame, SlidersSetTheirLabelsAndHomeAndEndGoWhereTheThumbGoes) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    // Loading the image enables the threshold's command; the slider follows only with this update.
    mark.Frame().UpdateCommandUI();
    auto* pThreshold = mark.Control<QSlider>(IDC_THRESHOLD);
    auto* pThickness = mark.Control<QSlider>(IDC_THICKNESS);
    ASSERT_TRUE(pThreshold->isEnabled());
    pThreshold->setFocus();
    QTest::keyClick(pThreshold, Qt::Key_Home);
    EXPECT_EQ(pThreshold->value(), 0);
    EXPECT_EQ(mark.Control<QLabel>(IDC_THRESHOLD_TEXT)->text(), "0");
    EXPECT_EQ(mark.View().Conversion().m_nThreshold, 0);
    QTest::keyClick(pThreshold, Qt::Key_End);
    EXPECT_EQ(mark.Control<QLabel>(IDC_THRESHOLD_TEXT)->text(), "255");
    EXPECT_EQ(mark.View().Conversion().m_nThreshold, 255);
    // A page step is 10, so 255 becomes 245, and that is the threshold in force when the pixel
    // below is read.
    QTest::keyClick(pThreshold, Qt::Key_PageDown);
    EXPECT_EQ(mark.View().Conversion().m_nThreshold, 245);
    // A threshold of 255 makes every pixel of the sheet black.
    EXPECT_EQ(mark.View().Conversion().m_binary.GetPixel(600, 600), 0u);

    pThickness->setFocus();
    QTest::keyClick(pThickness, Qt::Key_End);
    // The slider counts tenths of a millimetre: 508 is 50.8 mm.
    EXPECT_EQ(pThickness->value(), 508);
    EXPECT_EQ(mark.Control<QLabel>(IDC_THICKNESS_TEXT)->text(), "50.8mm   ");

    // In outline editing a new threshold is only kept.
    pThreshold->setValue(128);
    pThickness->setValue(0);
    // Converting switches to outline editing, and from here on a new threshold must leave the
    // picture alone.
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    // The outline and the bits are copied, not referred to, so that they can be compared after the
    // slider has moved.
    const COtlObj outline = *mark.View().Conversion().m_pOutline;
    const std::vector<uint8_t> binary = mark.View().Conversion().m_binary.GetBlock();
    pThreshold->setValue(40);
    EXPECT_EQ(mark.View().Conversion().m_nThreshold, 40);
    EXPECT_EQ(*mark.View().Conversion().m_pOutline, outline);
    EXPECT_EQ(mark.View().Conversion().m_binary.GetBlock(), binary);
}

TEST(MarkFrame, AOneBitPictureHasNoThresholdButAThickness) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    const std::string strMono = mark.m_dir.File("mono.bmp");
    // The bilevel type makes ImageMagick write one bit per pixel, which the source's bit count
    // confirms below.
    ASSERT_EQ(RunTool({"convert", "-size", "80x60", "xc:white", "-fill", "black", "-draw",
                       "rectangle 10,10 50,40", "-type", "bilevel", "BMP3:" + strMono})
                  .m_nExitCode,
              0);
    mark.AnswerFileDialog(strMono);
    ASSERT_TRUE(mark.Dispatch(ID_LOAD_IMAGE));
    ASSERT_EQ(mark.View().GetMode(), CMarkView::modeImage);
    EXPECT_EQ(mark.View().SourceBitCount(), 1);
    mark.Frame().UpdateCommandUI();
    // The caption and the value label go grey together with the slider.
    for (const int nId : {IDC_THRESHOLD, IDC_THRESHOLD_CAPTION, IDC_THRESHOLD_TEXT})
        EXPECT_FALSE(mark.Control(nId)->isEnabled()) << nId;
    for (const int nId :
         {IDC_THICKNESS, IDC_THICKNESS_CAPTION, IDC_THICKNESS_TEXT, IDC_OUTER_ONLY, IDC_CONVERT})
        EXPECT_TRUE(mark.Control(nId)->isEnabled()) << nId;
    // (20,20) lies inside the black rectangle from 10,10 to 50,40 and (5,5) outside it, so the
    // binary picture is there although no threshold applies.
    EXPECT_EQ(mark.View().Conversion().m_binary.GetPixel(20, 20), 0u);
    EXPECT_EQ(mark.View().Conversion().m_binary.GetPixel(5, 5), 0xFFFFFFu);
}

TEST(MarkFrame, TheWindowComesBackWhereItWasAndOnlyWholePlacementsCount) {
    std::string strSaved;
    {
        CMarkFixture mark;
        ASSERT_TRUE(mark.Start());
        mark.Frame().showMaximized();
        ASSERT_TRUE(PumpUntil([&] { return mark.Frame().isMaximized(); }));
        mark.Frame().close();
        strSaved = mark.App().Profile().GetString(ProfileScope::user, profile::kSettings,
                                                  profile::kWindowsPosition, "");
        // A window closed while maximised saves a text beginning with 2,3, whereas the texts for a
        // normal window below begin with 0,1.
        EXPECT_TRUE(strSaved.starts_with("2,3,")) << strSaved;

        // The second mark has a folder of its own and would not find the first one's settings, so
        // the saved text is carried over by hand.
        CMarkFixture again;
        // The settings of the first live in its own folder.
        std::filesystem::create_directories(again.m_dir.Path() / "config" / "MIROL SYSTEMS");
        std::ofstream(again.m_dir.Path() / "config" / "MIROL SYSTEMS" / "Lintora.ini")
            << "[Settings]\nWindowsPosition=" << strSaved << "\n";
        ASSERT_TRUE(again.Start());
        EXPECT_TRUE(PumpUntil([&] { return again.Frame().isMaximized(); }));
    }
    // The same placement with ten numbers, with nine and with eleven; only the text with exactly
    // ten is taken.
    for (const char* pszText :
         {"0,1,-1,-1,-1,-1,30,40,630,540", "0,1,-1,-1,-1,30,40,630,540", "0,1,-1,-1,-1,-1,30,40,630,540,7"}) {
        CMarkFixture mark;
        std::filesystem::create_directories(mark.m_dir.Path() / "config" / "MIROL SYSTEMS");
        std::ofstream(mark.m_dir.Path() / "config" / "MIROL SYSTEMS" / "Lintora.ini")
            << "[Settings]\nWindowsPosition=" << pszText << "\n";
        ASSERT_TRUE(mark.Start());
        const bool bTaken = std::string(pszText) == "0,1,-1,-1,-1,-1,30,40,630,540";
        // The rectangle is saved as left, top, right, bottom: 630 - 30 = 600 wide and 540 - 40 =
        // 500 high. Comparing two truth values also fails the test when a text of the wrong length
        // is used after all.
        EXPECT_EQ(mark.Frame().geometry() == QRect(30, 40, 600, 500), bTaken) << pszText;
        EXPECT_FALSE(mark.Frame().isMaximized()) << pszText;
    }
}

TEST(MarkFrame, ADroppedDataFileOpensOnceTheEventIsDone) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    mark.AnswerFileDialog(mark.m_dir.Path() / "fall.ZMK");
    ASSERT_TRUE(mark.Dispatch(ID_SAVE_DATA));
    mark.AnswerFileDialog(mark.m_scan);
    // Loading the scan again leaves outline editing, so the outline mode awaited below can only
    // come from the dropped file.
    ASSERT_TRUE(mark.Dispatch(ID_LOAD_IMAGE));
    ASSERT_EQ(mark.View().GetMode(), CMarkView::modeImage);

    // Qt's drag events keep only a pointer to the data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(mark.m_dir.File("fall.ZMK").c_str())});
    // Dropped on the view, the file reaches the window.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Sent to the viewport, the widget that covers the view's inside, and in the order of a real
    // drag, the enter before the drop.
    QApplication::sendEvent(mark.View().viewport(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(mark.View().viewport(), &drop);
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeImage); // not while the drop is handled
    // The file is opened from the event loop after the drop has returned.
    ASSERT_TRUE(PumpUntil([&] { return mark.View().GetMode() == CMarkView::modeOutline; }));
    EXPECT_EQ(mark.Title(), "fall - Ziru");
    EXPECT_EQ(mark.App().RecentFiles().GetEntries().front(), mark.m_dir.File("fall.ZMK"));
}

TEST(MarkFrame, HelpOpensThePageOfTheDataFolderOrSaysWhereItIsMissing) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    // The page is looked for in the share folder beside the program's own, since the fixture's
    // program folder is "bin" in the same place.
    const std::filesystem::path page = mark.m_dir.Path() / "share" / "voltari" / "mark.html";
    mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(mark.Dispatch(ID_HELP_FINDER));
    EXPECT_EQ(mark.PromptTexts(),
              std::vector<std::string>{"Not Exist Html Help File\n\n   File Path [ " + page.string() + " ]"});

    std::filesystem::create_directories(page.parent_path());
    std::ofstream(page) << "<html><body>Hilfe</body></html>";
    // A browser of our own takes the page instead of the desktop's.
    QTextBrowser browser;
    // Qt calls the handler's slot by its name with the address to open, so the browser's source
    // shows what was asked for.
    QDesktopServices::setUrlHandler("file", &browser, "setSource");
    ASSERT_TRUE(mark.Dispatch(ID_HELP_FINDER));
    EXPECT_EQ(browser.source(), QUrl::fromLocalFile(QString::fromStdString(page.string())));
    // Given an id, the help goes to that id as the page's fragment, as in mark.html#32803.
    ShowHelp(mark.m_programFolder, 32803, mark.m_prompter);
    EXPECT_EQ(browser.source().fragment(), "32803");
    // The handler is registered for the whole process, so it is taken back before the browser that
    // serves it goes out of scope.
    QDesktopServices::unsetUrlHandler("file");
    // Still the one prompt from the start: neither of the later calls complained once the page was
    // there.
    EXPECT_EQ(mark.m_prompter.Shown().size(), 1u);
}
