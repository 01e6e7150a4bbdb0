// The document's dialogs as the user meets them in the program: the commands open them, their
// controls are driven by id, and what OK gives reaches the document, its file and its window.

#include "app/PlotterToolBar.h"
#include "app/tests/BoxWatch.h"
#include "app/tests/DesignProgramTest.h"
#include "app/tests/NewDesign.h"
#include "common/SettingsContext.h"
#include "dialogs/DocSettingDlg.h"
#include "dialogs/GridSettingDlg.h"
#include "dialogs/OffsetDlg.h"
#include "dialogs/OptGenericDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "document/DocumentFile.h"
#include "model/DrawPage.h"
#include "model/LayerList.h"
#include "model/PolylineObject.h"
#include "model/RectObject.h"
#include "output/JobSettings.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/FakePrinterService.h"
#include "platform/IniProfileStore.h"
#include "platform/module/ModuleLibrary.h"
#include "platform/tests/FileBytes.h"
#include "view/SettingsCommands.h"
#include "view/ToolCommands.h"
#include "view/WeldCommands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <fstream>

namespace {

// Runs the program and answers its grid, offset, preferences and page dialogs, then checks what
// each answer changed. An answer is set up first and the command that opens the dialog is sent
// after it, since the dialog holds control until it closes. Results are read from the open
// designs, the drawn window, the saved file or the profile. PreferencesProgram adds printers, a
// preset profile and a second design to the base fixture, while the last test builds its own
// application. Profile checks made after the frame has closed go through a fresh store.
class DocumentDialogsProgram : public DesignProgramTest {
public:
    // A black pixel within two of the point: the grid hangs from the page's rounded-up pixel edge,
    // a model point's pixel is rounded to the nearest.
    static bool HasBlackNear(const QImage& image, const QPoint& pt) {
        // Tries a block of 5 by 5 pixels, so the point must lie at least two pixels inside the
        // image for the lookups to be valid. The comparison is with exact black, so a grey or
        // blended pixel does not count.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.pixel(pt + QPoint(dx, dy)) == qRgb(0, 0, 0))
                    return true;
        return false;
    }
};

} // namespace

TEST_F(DocumentDialogsProgram, GridSettingsShowsDotsAndSavesThemWithTheDocument) {
    // The answer has to be in place before the command, because the dispatch does not return until
    // the dialog is closed. The last argument chooses OK; false chooses Cancel.
    AnswerModalDialog(
        CGridSettingDlg::kDialogId,
        [](QDialog& dialog) {
            // A click toggles the box, so the grid must still be hidden here for the dots to
            // appear.
            FindControl<QCheckBox>(dialog, CGridSettingDlg::IDC_SHOW_GRID)->click();
            auto* pType = FindControl<QComboBox>(dialog, CGridSettingDlg::IDC_TYPE);
            pType->setCurrentIndex(pType->findText(QStringLiteral("Dot")));
            // Qt emits activated for a choice made by the user but not for setCurrentIndex, so it
            // is emitted by hand to make the dialog react as it would to the mouse.
            emit pType->activated(pType->currentIndex());
            FindControl<QLineEdit>(dialog, CGridSettingDlg::IDC_SPACING)->setText(QStringLiteral("5"));
        },
        true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_GRID_SETTINGS));
    EXPECT_TRUE(Design().IsModified());

    ASSERT_TRUE(PumpUntil([&] { return m_pView->viewport()->isVisible(); }));
    QTest::qWait(20);
    const QImage image = m_pView->viewport()->grab().toImage();
    // With a spacing of 5 these are grid points, as 5, 10, 20, 50 and 100 are multiples of it. The
    // point checked afterwards, 7.5, lies halfway between 5 and 10 on both axes, so a grid of half
    // the spacing would fail there.
    for (const QPoint pt : {Pixel(5, 5), Pixel(20, 10), Pixel(50, 100)})
        EXPECT_TRUE(HasBlackNear(image, pt)) << pt.x() << ", " << pt.y();
    EXPECT_FALSE(HasBlackNear(image, Pixel(7.5, 7.5)));

    const std::filesystem::path file = m_env.Path() / "grid.ZVD";
    ASSERT_TRUE(Design().OnSaveDocument(file.string()));
    const std::vector<uint8_t> bytes = ReadFileBytes(file.string());
    const std::vector<uint8_t> group = {0x00, 0x0F, 0x00, 0x04, 0x01, 0x0F, 0x01, 0x01, 0x01, 0x02, 0x0F,
                                        0x02, 0x01, 0x01, 0x00, 0x03, 0x0F, 0x04, 0x01, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x00, 0x14, 0x40, 0x04, 0x0F, 0x01, 0x01, 0x00};
    // The group must occur as one unbroken run, but its place in the file is left open, so what is
    // written before it may change length without breaking the check.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), group.begin(), group.end()), bytes.end());

    // Saving has cleared the modified mark. That matters for the next step, where OK on an
    // untouched dialog must leave it clear; a mark left over from the first dialog would hide the
    // difference.
    EXPECT_FALSE(Design().IsModified());
    AnswerModalDialog(
        CGridSettingDlg::kDialogId, [](QDialog&) {}, true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_GRID_SETTINGS));
    EXPECT_FALSE(Design().IsModified());
}

TEST_F(DocumentDialogsProgram, OffsetShapesAsksTheOffsetDialogAndKeepsItsAnswerInTheProfile) {
    GetSettingsContext().m_programFolder =
        FolderOfCodeAt(reinterpret_cast<const void*>(&DocumentDialogsProgram::HasBlackNear));
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_RECTANGLE));
    ClickAt(Pixel(20, 20));
    ClickAt(Pixel(60, 50));
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    // Copied by value, because the offset command puts an outline in the rectangle's place and the
    // original corners are still needed for the comparison.
    const std::array<CPointD, 4> corners =
        dynamic_cast<const CRectObject&>(*Design().m_page.m_objects[0]).m_ptCorner;
    ASSERT_TRUE(m_pFrame->QueryCommand(ID_EDIT_OFFSET_SHAPES).m_bEnabled);

    AnswerModalDialog(
        COffsetDlg::kDialogId,
        [](QDialog& dialog) {
            FindControl<QLineEdit>(dialog, COffsetDlg::IDC_VALUE)->setText(QStringLiteral("2"));
            FindControl<QRadioButton>(dialog, COffsetDlg::IDC_ROUND)->click();
        },
        true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_EDIT_OFFSET_SHAPES));
    ASSERT_EQ(Design().m_page.m_objects.size(), 1u);
    const auto* pOutline = dynamic_cast<const CPolylineObject*>(Design().m_page.m_objects[0].get());
    ASSERT_TRUE(pOutline);
    EXPECT_TRUE(pOutline->IsClosed());
    // The box starts inside out so that the first vertex sets all four sides: for an x of 18,
    // min(1e9, 18) and max(-1e9, 18) both give 18. An outline without vertices stays inverted and
    // fails the checks.
    CRectD box{1e9, 1e9, -1e9, -1e9};
    for (const CPolyVertex& v : pOutline->m_vertices)
        box = {std::min(box.minX, v.x), std::min(box.minY, v.y), std::max(box.maxX, v.x),
               std::max(box.maxY, v.y)};
    // Corners 0 and 2 are opposite each other, and minmax sorts them whichever way the rectangle
    // was drawn. The braces select the overload that returns copies, so the bindings do not refer
    // to dead temporaries.
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[2].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[2].y});
    // For a rectangle from 20 to 60 and from 20 to 50, an offset of 2 gives 18 to 62 and 18 to 52.
    // The corners actually drawn are the base, since a click lands on whole pixels.
    EXPECT_NEAR(box.minX, minX - 2.0, 0.05);
    EXPECT_NEAR(box.maxX, maxX + 2.0, 0.05);
    EXPECT_NEAR(box.minY, minY - 2.0, 0.05);
    EXPECT_NEAR(box.maxY, maxY + 2.0, 0.05);
    // The distance is stored as a whole number of ten-thousandths, so 2 becomes 20000. Both reads
    // fall back to 0, so a key that was not written fails the check.
    EXPECT_EQ(m_pApp->Profile().GetInt(ProfileScope::user, "Option", "Offset Value", 0), 20000);
    EXPECT_EQ(m_pApp->Profile().GetInt(ProfileScope::user, "Option", "Offset Connect Type", 0), 2);
}

namespace {

// An office printer, the system's default, and the queues of a model 101 and a model 103 cutter,
// with model 101 chosen in the profile.
class PreferencesProgram : public DocumentDialogsProgram {
protected:
    // The profile must be on disk before the base SetUp starts the program, or model 101 would not
    // be found there. Its folder comes first because ofstream creates no directories, and the
    // unnamed stream closes at the end of its statement, which writes the text out in time. The
    // added design makes two, so that tests can tell a change to every design from a change to the
    // active one.
    void SetUp() override {
        std::filesystem::create_directories(m_env.UserProfile().parent_path());
        std::ofstream(m_env.UserProfile()) << "[Option]\nPlotter Model=101\n";
        DocumentDialogsProgram::SetUp();
        ASSERT_TRUE(NewDesign(*m_pFrame));
    }
    // Two cutter queues make a change of model visible as a change of queue. With the office
    // printer as default, a cutter cannot be chosen merely for being the system's default.
    std::unique_ptr<CPrinterService> Printers() override {
        auto pService = std::make_unique<CFakePrinterService>();
        pService->AddPrinter(OfficePrinter("office"));
        pService->AddPrinter(CutterPrinter("cutter101", 101));
        pService->AddPrinter(CutterPrinter("cutter103", 103));
        pService->SetDefaultPrinter("office");
        return pService;
    }
    // The pointers reach into the open documents and own nothing, so a list is good only while
    // those documents stay open and has to be fetched again after File New. The cast is unchecked
    // and relies on the template holding CDesignDocument objects.
    std::vector<const COutputSettings*> Outputs() {
        std::vector<const COutputSettings*> outputs;
        for (const auto& pDocument : m_pApp->m_pDesignTemplate->GetDocuments())
            outputs.push_back(&static_cast<CDesignDocument&>(*pDocument).GetDesign().m_jobSettings.m_output);
        return outputs;
    }
    // Preferences with the model of the display name chosen, then OK or Cancel.
    void RunPreferences(const char* pszModel, bool bAccept) {
        AnswerModalDialog(
            COptGenericDlg::kDialogId,
            [pszModel](QDialog& dialog) {
                auto* pModel = FindControl<QComboBox>(dialog, COptGenericDlg::IDC_MODEL);
                const int nIndex = pModel->findText(QString::fromLatin1(pszModel));
                // A failed assert leaves this lambda only, not the test. Without it the -1 that
                // findText gives for an unknown name would clear the selection.
                ASSERT_GE(nIndex, 0) << pszModel;
                pModel->setCurrentIndex(nIndex);
                emit pModel->activated(nIndex);
            },
            bAccept);
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREFERENCES));
    }
};

} // namespace

TEST_F(PreferencesProgram, ANewModelFindsItsCutterForEveryOpenDesign) {
    ASSERT_EQ(Outputs().size(), 2u);
    for (const COutputSettings* pOutput : Outputs())
        ASSERT_EQ(pOutput->m_strPrinter, "cutter101");
    // Hidden by hand, to see that the new model shows it.
    m_pFrame->ShowPlotterBar(false);

    CBoxWatch boxes;
    RunPreferences("LM38-65", true);
    // Two designs change but exactly one text is expected, so a notice repeated for each design
    // would fail here.
    EXPECT_EQ(boxes.m_texts, (std::vector<std::string>{
                                 "Model of plotter was changed then the valid cut area was changed."}));
    for (const COutputSettings* pOutput : Outputs()) {
        EXPECT_EQ(pOutput->m_strPrinter, "cutter103");
        EXPECT_EQ(pOutput->m_bCarrierSheet, 1);
    }
    EXPECT_EQ(GetSettingsContext().m_nPlotterModel, 103);
    EXPECT_EQ(GetSettingsContext().m_nStepSize, 50);
    EXPECT_FALSE(m_pFrame->PlotterToolBar().isHidden());

    // The same model again, or another one cancelled, changes nothing.
    RunPreferences("LM38-65", true);
    RunPreferences("LM14-65", false);
    // The count is still the one from the first change, so neither of the two later runs raised a
    // notice.
    EXPECT_EQ(boxes.m_texts.size(), 1u);
    EXPECT_EQ(GetSettingsContext().m_nPlotterModel, 103);
    EXPECT_EQ(Outputs()[0]->m_strPrinter, "cutter103");

    ASSERT_TRUE(m_pFrame->close());
    // A new store reads the file itself, so the model must have reached the disk and not just the
    // program's memory.
    CIniProfileStore profile(m_env.UserProfile(), {});
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "Plotter Model", 0), 103);
}

namespace {

// Closes every Document Settings dialog that comes up, and counts them.
class CDocSettingsWatch {
public:
    // The timer also fires inside a modal dialog's own event loop, which is how a dialog can be
    // closed while the code that opened it is still waiting. Without a modal widget the cast gives
    // null and the tick does nothing; a dialog with another id is left alone. The lambda keeps
    // this, so the watch must stay where it was built, and the polling ends with the timer member.
    CDocSettingsWatch() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* pDialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                pDialog && ControlIdOf(*pDialog) == CDocSettingDlg::kDialogId) {
                ++m_nSeen;
                pDialog->reject();
            }
        });
        m_timer.start(10);
    }
    int m_nSeen = 0;

private:
    QTimer m_timer;
};

} // namespace

TEST_F(PreferencesProgram, FileNewAsksForThePageAndTheFrameKeepsTheChoice) {
    const size_t nBefore = Outputs().size();
    AnswerModalDialog(
        CDocSettingDlg::kDialogId,
        [](QDialog& dialog) {
            auto* pPaper = FindControl<QComboBox>(dialog, CDocSettingDlg::IDC_PAPER);
            pPaper->setCurrentIndex(pPaper->findText(QStringLiteral("Letter")));
            emit pPaper->activated(pPaper->currentIndex());
            FindControl<QRadioButton>(dialog, CDocSettingDlg::IDC_LANDSCAPE)->click();
        },
        true);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_FILE_NEW));
    ASSERT_EQ(Outputs().size(), nBefore + 1);
    // Fetched after the command, as the new design stands at the end of the list.
    const COutputSettings& output = *Outputs().back();
    // Width and height remain those of the upright sheet although landscape is chosen, and count
    // hundredths of a millimetre: 27940 is 279.4 mm.
    EXPECT_EQ(output.m_paper.m_nWidth, 21000);
    EXPECT_EQ(output.m_paper.m_nHeight, 27940);
    EXPECT_EQ(output.m_bLandscape, 1);
    EXPECT_EQ(output.m_nPrintOrientation, 2);
    EXPECT_EQ(output.m_nPrintPaperIndex, 9) << "A4 holds 210 x 279.4 mm";
    const auto& pDocument = m_pApp->m_pDesignTemplate->GetDocuments().back();
    const CDrawPage& page = static_cast<CDesignDocument&>(*pDocument).GetDesign().m_page;
    // On the page landscape swaps the sides, so 21000 by 27940 becomes an extent of 279.4 by 210.
    EXPECT_DOUBLE_EQ(page.m_ptExtMax.x, 279.4);
    EXPECT_DOUBLE_EQ(page.m_ptExtMax.y, 210.0);

    AnswerModalDialog(
        CDocSettingDlg::kDialogId, [](QDialog&) {}, false);
    // The result of the command is not checked here; the number of documents decides.
    m_pFrame->DispatchCommand(ID_FILE_NEW);
    EXPECT_EQ(Outputs().size(), nBefore + 1) << "Cancel makes no document";

    ASSERT_TRUE(m_pFrame->close());
    CIniProfileStore profile(m_env.UserProfile(), {});
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "Paper Index", 0), 67);
    EXPECT_EQ(profile.GetInt(ProfileScope::user, "Option", "Paper Orient", 0), 1);
}

TEST_F(PreferencesProgram, AnOpenDesignOfItsOwnSizeKeepsItAndTheUserSizes) {
    CKELMORNDoc& design = Design();
    // A square of 250 by 250 mm is put straight into the design, so the dialog has to show a size
    // that the document brings along.
    design.m_jobSettings.m_output.m_paper = CPaperSize{0, "Poster", 25000, 25000};
    AnswerModalDialog(
        CDocSettingDlg::kDialogId,
        [](QDialog& dialog) {
            EXPECT_EQ(FindControl<QComboBox>(dialog, CDocSettingDlg::IDC_PAPER)->currentText(),
                      QStringLiteral("Poster"));
        },
        true);
    ASSERT_TRUE(design.RunDocumentSettings(false));
    EXPECT_EQ(design.m_jobSettings.m_output.m_paper.m_nWidth, 25000);
    EXPECT_EQ(design.m_jobSettings.m_output.m_paper.m_nHeight, 25000);
    ASSERT_TRUE(m_pFrame->close());
    CIniProfileStore profile(m_env.UserProfile(), {});
    // The entry must read like a default-built paper size, whereas a key missing from the profile
    // would give the question mark.
    EXPECT_EQ(profile.GetString(ProfileScope::user, "UserPaper", "UserSize 16", "?"), CPaperSize{}.Format());
}

TEST(DocumentSettingsProgram, AHandedOverTemplateMakesItsDesignWithoutTheDialog) {
    // Declared before the application and therefore destroyed after it, so the environment
    // outlasts the program running in it.
    CAppTestEnvironment env;
    TestApp();
    CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>());
    ASSERT_TRUE(app.InitInstance());
    CDocSettingsWatch watch;
    const std::filesystem::path file = env.Path() / "star.zvt";
    CLayerList layers;
    CDrawPage page;
    auto pRect = std::make_unique<CRectObject>();
    // The chained assignment gives frame and corners the same square of 10 by 10.
    pRect->m_ptCorner = pRect->m_ptFrame = {CPointD{0, 0}, CPointD{10, 0}, CPointD{10, 10}, CPointD{0, 10}};
    page.m_objects.push_back(std::move(pRect));
    CJobSettings settings;
    ASSERT_EQ(SaveDocument(file.string(), layers, page, settings), DocSaveResult::saved);
    ASSERT_TRUE(app.OpenCommandLineFile(file.string()));
    // The design may appear only after the call has returned, so events are pumped until it is
    // there.
    ASSERT_TRUE(PumpUntil([&] { return app.m_pDesignTemplate->GetDocuments().size() == 1; }));
    // The wait spans about five ticks of the watch's 10 ms timer, so a dialog that comes up late
    // is still counted.
    QTest::qWait(50);
    EXPECT_EQ(watch.m_nSeen, 0);
    // The new design places the template at once.
    const auto* pView =
        dynamic_cast<CKELMORNView*>(app.m_pDesignTemplate->GetDocuments().front()->GetViews().front());
    ASSERT_TRUE(pView);
    EXPECT_EQ(pView->GetDesignDocument().m_nToolMode, tmTemplate);
}
