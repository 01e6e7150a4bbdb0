// The whole road of a design in the program, by commands and control ids: draw, select, move,
// group, cut on the plotter, undo, save and open again.
#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/SplashWnd.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/BoxWatch.h"
#include "app/tests/NewDesign.h"
#include "common/StringTable.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "document/ControllerStart.h"
#include "document/PlotterOutput.h"
#include "model/EllipseObject.h"
#include "model/RectObject.h"
#include "output/PlotterModels.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/CupsSpooler.h"
#include "platform/FakeSpooler.h"
#include "platform/RecordingLauncher.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtTestApp.h"
#include "platform/tests/LoopbackListener.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempDir.h"
#include "view/EditCommands.h"
#include "view/KELMORNView.h"
#include "view/OutputCommands.h"
#include "view/ToolCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Written to the machine profile in SetUp and expected back as the program of the first recorded
// run.
constexpr const char* kController = "/opt/zevo/controller";

// Answers the Output dialog with the copies, then OK.
void AnswerOutputDialog(const char* pszCopies) {
    // To be called before the command that opens the dialog, as that command blocks until the
    // dialog closes. The lambda keeps only the pointer, so the text must live until then; a
    // literal does.
    AnswerModalDialogWhenUp(
        COutputDlg::kDialogId,
        [pszCopies](QDialog& dialog) {
            FindControl<QLineEdit>(dialog, COutputDlg::IDC_COPIES)->setText(QString::fromLatin1(pszCopies));
        },
        true);
}

// Returns the first object of the wanted kind in page order, or null if there is none. The object
// still belongs to the page.
template <class TObject> const TObject* FirstOf(const CKELMORNDoc& doc) {
    for (const auto& pObject : doc.m_page.m_objects)
        if (const auto* pKind = dynamic_cast<const TObject*>(pObject.get()))
            return pKind;
    return nullptr;
}

// Runs the whole program on a fake printer service, a fake spooler and a recording launcher, so
// that the tests can read the jobs and the controller runs afterwards.
class DesignRoad : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        // The controller's entry is written before the program is constructed, so it is there from
        // the start.
        std::filesystem::create_directories(m_env.MachineProfile().parent_path());
        std::ofstream(m_env.MachineProfile()) << "[Zevo Controller]\nEXENAME=" << kController << "\n";
        auto pPrinters = std::make_unique<CFakePrinterService>();
        pPrinters->AddPrinter(OfficePrinter("office"));
        pPrinters->AddPrinter(CutterPrinter("cutter", 101));
        // The default is the office printer on purpose: the design is expected to choose the
        // cutter all the same.
        pPrinters->SetDefaultPrinter("office");
        auto pSpooler = std::make_unique<CFakeSpooler>();
        // The plain pointers are taken before ownership moves into the program, and are good for
        // as long as m_pApp lives.
        m_pSpooler = pSpooler.get();
        m_pSpooler->AddQueue({"cutter", "socket://10.0.0.9", "Zevo LM14", ""});
        auto pLauncher = std::make_unique<CRecordingLauncher>();
        m_pLauncher = pLauncher.get();
        m_pApp = std::make_unique<CMainApp>(std::vector<std::string>{}, "VOLTARI",
                                            std::make_unique<CDesignFactory>(), std::move(pPrinters),
                                            std::move(pSpooler), std::move(pLauncher));
        ASSERT_TRUE(m_pApp->InitInstance());
        m_pFrame = m_pApp->MainFrame();
        ASSERT_TRUE(PumpUntil([&] { return m_pFrame->isVisible(); }));
        if (CSplashWnd::Current())
            QTest::keyClick(m_pFrame, Qt::Key_Escape);
    }
    // Points m_pView at the first view of the newest document. It must be called again after a
    // file is opened, or Design() and the mouse helpers would go on using the earlier view.
    void OpenView() {
        const auto& documents = m_pApp->m_pDesignTemplate->GetDocuments();
        m_pView = dynamic_cast<CKELMORNView*>(documents.back()->GetViews().front());
        ASSERT_TRUE(m_pView);
        m_pFrame->MdiArea()->subWindowList().back()->showMaximized();
        // Pixel() depends on the view's final size, so the maximised window has to be laid out
        // before any position is worked out.
        ASSERT_TRUE(PumpUntil(
            [&] { return m_pView->viewport()->isVisible() && m_pView->viewport()->width() > 300; }));
        QTest::qWait(20);
    }
    CKELMORNDoc& Design() { return m_pView->GetDesignDocument(); }
    // Turns millimetres, with y counted upwards, into a viewport pixel. Document units are
    // thousandths with y counted downwards: on a page 300 high, (20, 50) becomes (20000, 250000)
    // before the view maps it.
    QPoint Pixel(double x, double y) {
        const double dHeight = Design().m_page.m_ptExtMax.y;
        const CDevicePoint pt =
            m_pView->DocToClient({static_cast<int32_t>(std::lround(x * 1000)),
                                  static_cast<int32_t>(std::lround((dHeight - y) * 1000))});
        return {pt.x, pt.y};
    }
    void ClickAt(const QPoint& pt) {
        QTest::mouseMove(m_pView->viewport(), pt);
        QTest::mouseClick(m_pView->viewport(), Qt::LeftButton, {}, pt);
    }
    // The pointer moves in two steps with the button held, so the view sees a real drag and not a
    // jump at release.
    void Drag(const QPoint& from, const QPoint& to) {
        QWidget* pViewport = m_pView->viewport();
        QTest::mousePress(pViewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(pViewport, (from + to) / 2);
        QTest::mouseMove(pViewport, to);
        QTest::mouseRelease(pViewport, Qt::LeftButton, {}, to);
    }

    // Declared first and so destroyed last, after the program that works in its folders.
    CAppTestEnvironment m_env;
    CFakeSpooler* m_pSpooler = nullptr;
    CRecordingLauncher* m_pLauncher = nullptr;
    std::unique_ptr<CMainApp> m_pApp;
    CMainFrame* m_pFrame = nullptr;
    CKELMORNView* m_pView = nullptr;
};

} // namespace

TEST_F(DesignRoad, DrawnShapesMovedAndGroupedAreCutTwiceWhereTheyStandAndTheGroupSurvivesTheFile) {
    ASSERT_TRUE(NewDesign(*m_pFrame));
    OpenView();
    ASSERT_EQ(Design().m_jobSettings.m_output.m_strPrinter, "cutter");
    Design().m_jobSettings.m_grid.m_dSpacing = 5.0;
    // A pixel rarely falls exactly on a millimetre. Snapping to 5 mm pulls the clicks below onto
    // exact values, which is what allows the tolerance of 1e-9 later.
    Design().m_jobSettings.m_grid.m_bSnapToGrid = 1;

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_RECTANGLE));
    // Two clicks set opposite corners, giving a rectangle of 40 by 30.
    ClickAt(Pixel(20, 20));
    ClickAt(Pixel(60, 50));
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_CIRCLE));
    // Centre first, then a point on the edge: the radius is 115 - 100 = 15.
    ClickAt(Pixel(100, 40));
    ClickAt(Pixel(115, 40));
    ASSERT_EQ(Design().m_page.m_objects.size(), 2u);

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_SELECT));
    // The dragged box must enclose both shapes: the rectangle spans 20 to 60 by 20 to 50, the
    // circle 85 to 115 by 25 to 55.
    Drag(Pixel(10, 70), Pixel(130, 10));
    ASSERT_EQ(Design().m_selection.m_objects.size(), 2u);
    // The frame's left side, away from its handles, carries both onto the grid 10 mm on.
    Drag(Pixel(20, 28), Pixel(30, 28));
    const auto* pRect = FirstOf<CRectObject>(Design());
    const auto* pCircle = FirstOf<CEllipseObject>(Design());
    ASSERT_TRUE(pRect && pCircle);
    // The drag was level, so x goes from 20 to 30 and y stays at 20; the circle's centre goes from
    // 100 to 110.
    EXPECT_NEAR(pRect->m_ptCorner[0].x, 30.0, 1e-9);
    EXPECT_NEAR(pRect->m_ptCorner[0].y, 20.0, 1e-9);
    EXPECT_NEAR(pCircle->m_ptCenter.x, 110.0, 1e-9);

    EXPECT_TRUE(m_pFrame->QueryCommand(ID_EDIT_GROUP).m_bEnabled);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_GROUP));
    ASSERT_EQ(Design().m_groups.GetCount(), 1u);

    // Two exit codes for two copies, queued beforehand because the command runs through both
    // before it returns.
    m_pLauncher->QueueExitCode(2);
    m_pLauncher->QueueExitCode(2);
    AnswerOutputDialog("2");
    {
        // The second copy asks for a new medium first; Continue.
        CBoxWatch watch;
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_OUTPUT_PLOTTER));
        // One box for two copies: the first starts without asking.
        ASSERT_EQ(watch.m_texts.size(), 1u);
        // rfind with position 0 matches only at the start of the text.
        EXPECT_EQ(watch.m_texts[0].rfind("Outputting repeat copy 2.", 0), 0u) << watch.m_texts[0];
    }
    ASSERT_EQ(m_pSpooler->Jobs().size(), 2u);
    EXPECT_EQ(m_pSpooler->Jobs()[0].m_strQueue, "cutter");
    // Both copies must be the same to the byte, which lets the first stand for both from here on.
    EXPECT_EQ(m_pSpooler->Jobs()[0].m_strBytes, m_pSpooler->Jobs()[1].m_strBytes);
    const std::string& strJob = m_pSpooler->Jobs()[0].m_strBytes;
    // Model 101 counts 20 steps to the millimetre: the rectangle from (30, 20) to (70, 50).
    EXPECT_NE(strJob.find("M600,400"), std::string::npos) << strJob;
    // The opposite corner: 70 * 20 = 1400 and 50 * 20 = 1000. Had the move been lost, the
    // rectangle would run from 400,400 to 1200,1000.
    EXPECT_NE(strJob.find("1400,1000"), std::string::npos) << strJob;
    ASSERT_FALSE(m_pLauncher->Runs().empty());
    EXPECT_EQ(m_pLauncher->Runs().front().m_program, kController);

    // A raw queue of a real scheduler receives the same bytes.
    CPrivateCupsd cupsd;
    // A fatal failure inside a helper returns only from that helper; the macro makes it end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(StartPrivateCupsdForTest(cupsd));
    CTempDir folder;
    CLoopbackListener listener;
    ASSERT_TRUE(listener.Start(folder.Path() / "device", std::numeric_limits<size_t>::max()));
    std::string strError;
    ASSERT_TRUE(cupsd.AddRawQueue("zevo", listener.DeviceUri(),
                                  LoadString(static_cast<uint32_t>(GetModelDriverNameId(101))), strError))
        << strError;
    CCupsSpooler cups;
    CRecordingLauncher launcher;
    launcher.QueueExitCode(2);
    launcher.QueueExitCode(2);
    CControllerStart controller(m_pApp->Profile(), launcher, {});
    auto& document = static_cast<CDesignDocument&>(*m_pApp->m_pDesignTemplate->GetDocuments().back());
    // Built by hand, because the program's own output goes to the fake spooler. No dialog is shown
    // this time, and the two copies come from the settings the dialog left in the design.
    CPlotterOutput output(Design(), document, cups, controller);
    COutputSettings& settings = Design().m_jobSettings.m_output;
    const std::string strPrinter = settings.m_strPrinter;
    // The name is changed only for this one output and put back below, so the file saved later
    // does not name the temporary queue.
    settings.m_strPrinter = "zevo";
    {
        CBoxWatch watch;
        EXPECT_TRUE(output.OutputToPlotter()) << cupsd.ErrorLog();
    }
    settings.m_strPrinter = strPrinter;
    // One connection per copy, each carrying exactly the bytes the fake spooler received.
    EXPECT_EQ(listener.Connections(), (std::vector<std::string>{strJob, strJob}));

    // A single undo takes back the grouping, so the two outputs in between left no step of their
    // own to undo.
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_UNDO));
    EXPECT_EQ(Design().m_groups.GetCount(), 0u);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_REDO));
    ASSERT_EQ(Design().m_groups.GetCount(), 1u);

    const std::filesystem::path file = m_env.Path() / "road.ZVD";
    // Saved after the redo, so that the file holds the group.
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    ASSERT_TRUE(m_pApp->OpenDocumentFile(file));
    // Moves m_pView to the opened document; the counts below would otherwise be read from the
    // design that was drawn.
    OpenView();
    EXPECT_EQ(Design().m_page.m_objects.size(), 2u);
    EXPECT_EQ(Design().m_groups.GetCount(), 1u);
}
