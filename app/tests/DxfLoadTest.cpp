// Drawing-exchange files opened in the running program: by Load DXF, the command line and a load
// that Escape cancels.

#include "app/ChildFrame.h"
#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/BoxWatch.h"
#include "document/DocumentFile.h"
#include "exchange/tests/DxfFixture.h"
#include "exchange/tests/support/DxfDump.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/View.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Starts the program and opens drawing-exchange files by menu command, by command line and by a
// direct call. Dialogs and key presses are queued on timers beforehand, because the call under
// test keeps control while it waits or loads. A successful load is compared with a separate import
// of the same file and then with the saved design read back. Failed and cancelled loads must give
// a message and leave no new design behind.
std::unique_ptr<CMainApp> StartVoltari(std::vector<std::string> args) {
    TestApp();
    return std::make_unique<CMainApp>(std::move(args), "VOLTARI", std::make_unique<CDesignFactory>());
}

// The list is a snapshot of pointers that the documents own, so it is taken anew after an open or
// a failed load.
std::vector<CKELMORNDoc*> Designs(CMainApp& app) {
    std::vector<CKELMORNDoc*> designs;
    for (const auto& pDocument : app.m_pDesignTemplate->GetDocuments())
        designs.push_back(&static_cast<CDesignDocument&>(*pDocument).GetDesign());
    return designs;
}

// The next file dialog chooses the file; strProposed gets the file it proposed.
void AnswerFileDialog(const std::filesystem::path& file, QString* pProposed = nullptr) {
    // The timer fires once events are processed, normally inside the file dialog's own loop. By
    // then this function has returned, so file and pProposed are captured by value, and the string
    // behind pProposed must live until the dialog is answered.
    QTimer::singleShot(0, [file, pProposed] {
        PumpUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
        // Looked up again because the result of the wait is ignored; if no dialog came up, nothing
        // is done.
        if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // Read before selectFile replaces the proposal. An empty selection gives an empty
            // string.
            if (pProposed)
                *pProposed = pDialog->selectedFiles().value(0);
            pDialog->selectFile(QString::fromStdString(file.string()));
            // QFileDialog makes accept protected, so the slot is invoked by name.
            QMetaObject::invokeMethod(pDialog, "accept");
        }
    });
}

} // namespace

TEST(DxfLoad, LoadDxfOpensTheDrawingAsAModifiedDesignThatSavesBesideTheCuts) {
    CAppTestEnvironment env;
    const std::filesystem::path drawing = env.Path() / "r2000.dxf";
    std::filesystem::copy_file(FixturePath("r2000.dxf"), drawing);
    // Kept to show after the save that the drawing itself was not overwritten.
    const std::string original = ReadBytes(drawing.string());
    auto pApp = StartVoltari({});
    ASSERT_TRUE(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    pFrame->m_settings.m_strCutFolder = (env.Path() / "cuts").string();
    std::filesystem::create_directory(env.Path() / "cuts");

    AnswerFileDialog(drawing);
    ASSERT_TRUE(pFrame->DispatchCommand(ID_FILE_LOAD_DXF));
    ASSERT_EQ(Designs(*pApp).size(), 1u);
    CKELMORNDoc& doc = *Designs(*pApp).front();
    // The drawing as the oracle vouches for its import.
    CLayerList imported;
    CDrawPage page;
    // This second import is first checked by the oracle and then compared with the open design, so
    // the design is vouched for through it.
    ASSERT_EQ(CDxfFile().ImportDxf(drawing.string(), imported, page), dxfLoaded);
    std::string strDifferences;
    EXPECT_EQ(RunDxfOracle(drawing.string(), DumpImportAsJson(imported, page),
                           (env.Path() / "dump.json").string(), strDifferences),
              0);
    EXPECT_EQ(strDifferences, "");
    EXPECT_EQ(DumpKeptAsJson(doc.m_layers, doc.m_page), DumpKeptAsJson(imported, page));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetTitle(), "r2000.dxf");
    const CDocument& document = *pApp->m_pDesignTemplate->GetDocuments().front();
    EXPECT_EQ(dynamic_cast<CChildFrame*>(document.GetViews().front()->GetParentFrame())->windowTitle(),
              "r2000.dxf *");

    // The proposal is expected to join the cut folder, the drawing's base name and the ZVD
    // extension: r2000.dxf becomes cuts/r2000.ZVD.
    const std::filesystem::path saved = env.Path() / "cuts" / "r2000.ZVD";
    QString strProposed;
    AnswerFileDialog(saved, &strProposed);
    ASSERT_TRUE(pFrame->DispatchCommand(ID_FILE_SAVE));
    EXPECT_EQ(strProposed.toStdString(), saved.string());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadBytes(drawing.string()), original);
    CLayerList layers;
    CDrawPage reopened;
    CJobSettings jobSettings;
    ASSERT_EQ(LoadDocument(saved.string(), layers, reopened, jobSettings, 0), DocLoadResult::loaded);
    EXPECT_EQ(DumpKeptAsJson(layers, reopened), DumpKeptAsJson(imported, page));
}

TEST(DxfLoad, ADrawingOnTheCommandLineOpensAndABadOneShowsItsMessage) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({FixturePath("exact.dxf")});
    ASSERT_TRUE(pApp->InitInstance());
    ASSERT_EQ(Designs(*pApp).size(), 1u);
    EXPECT_EQ(Designs(*pApp).front()->m_page.m_objects.size(), 5u);

    const std::string strBad = (env.Path() / "bad.dxf").string();
    // The last group code is a 1 followed by the letter O, not a zero, so it cannot be read as a
    // number.
    WriteBytes(strBad, "  0\nSECTION\n  2\nENTITIES\n1O\nLINE\n");
    CBoxWatch boxes;
    EXPECT_EQ(pApp->OpenDocumentFile(strBad), nullptr);
    EXPECT_EQ(boxes.m_texts, std::vector<std::string>{"There is an error in the file contents."});
    // The failed open leaves no design behind and does not touch the one from the command line.
    EXPECT_EQ(Designs(*pApp).size(), 1u);
}

TEST(DxfLoad, EscapeOnTheMainWindowCancelsALoad) {
    CAppTestEnvironment env;
    const std::string strLarge = (env.Path() / "large.dxf").string();
    DxfGroups lines;
    // The drawing is made large so that the load is still running when the queued key press
    // arrives.
    for (int i = 0; i < 20000; ++i)
        lines.insert(lines.end(), {{"0", "LINE"}, {"10", std::to_string(i)}, {"11", std::to_string(i + 1)}});
    WriteBytes(strLarge, DxfFileText({}, {}, lines));
    auto pApp = StartVoltari({});
    ASSERT_TRUE(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    // While the splash window is up it gets an Escape of its own, so that the next one is meant
    // for the frame.
    if (CSplashWnd::Current())
        QTest::keyClick(pFrame, Qt::Key_Escape);

    // Escape before a load does nothing.
    QTest::keyClick(pFrame, Qt::Key_Escape);
    EXPECT_EQ(g_bUserAbort, 0);
    bool bPressedWhileLoading = false;
    // The load has to process events for this to run in the middle of it. The locals are captured
    // by reference, which holds because they outlive the call below. Testing the size first keeps
    // front from being called on an empty list.
    QTimer::singleShot(0, [&] {
        bPressedWhileLoading = Designs(*pApp).size() == 1 && Designs(*pApp).front()->m_bLoading;
        QTest::keyClick(pFrame, Qt::Key_Escape);
    });
    CBoxWatch boxes;
    EXPECT_EQ(pApp->OpenDocumentFile(strLarge), nullptr);
    EXPECT_TRUE(bPressedWhileLoading);
    EXPECT_EQ(boxes.m_texts, std::vector<std::string>{"File loading aborted."});
    // The design that existed during the load must be gone again after the cancel.
    EXPECT_TRUE(Designs(*pApp).empty());
    // The flag is global, so it is cleared for tests that run later in the same process.
    g_bUserAbort = 0;
}
