// The output preview opened by the main frame over a new design, offscreen.
#include "app/tests/DesignProgramTest.h"
#include "common/SettingsContext.h"
#include "dialogs/OutputDlg.h"
#include "dialogs/tests/ModalAnswer.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/qt/ControlId.h"
#include "view/FramePreview.h"
#include "view/OutputCommands.h"

namespace {

class OutputPreviewProgram : public DesignProgramTest {
protected:
    CFramePreview* ShownPreview() {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pPreview = dynamic_cast<CFramePreview*>(pWidget); pPreview && pPreview->isVisible())
                return pPreview;
        return nullptr;
    }
};

// With an office printer and a cutter's queue of model 101 the design can be printed and cut.
class OutputPreviewWithPrinters : public OutputPreviewProgram {
protected:
    std::unique_ptr<CPrinterService> Printers() override { return OfficeAndCutter(101); }
};

TEST_F(OutputPreviewProgram, ThePreviewTakesThePlaceOfTheMainWindowUntilItCloses) {
    COutputSettings& output = Design().m_jobSettings.m_output;
    output.m_strDriver = "cutter";
    output.m_bWeedBorder = 1;
    m_pView->GetDocument()->SetPathName(m_env.Path() / "drawing.ZVD");
    ASSERT_TRUE(m_pFrame->ShowOutputPreview(*m_pView));
    CFramePreview* pPreview = ShownPreview();
    ASSERT_NE(pPreview, nullptr);
    EXPECT_FALSE(m_pFrame->isVisible());
    EXPECT_FALSE(m_pFrame->isEnabled());
    EXPECT_EQ(pPreview->windowTitle(), "Preview - drawing.ZVD");
    EXPECT_EQ(pPreview->GetView().m_pEditingView, m_pView);
    EXPECT_EQ(pPreview->GetView().m_nPlotterModel, GetSettingsContext().m_nPlotterModel);
    // A second view of the design, after the editing view.
    const std::vector<CView*>& views = m_pView->GetDocument()->GetViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views.front(), m_pView);
    EXPECT_EQ(views.back(), &pPreview->GetView());

    // The cut it hands to the editing view asks for copies and pages; the job is not wanted here.
    bool bAsked = false;
    AnswerModalDialogWhenUp(
        COutputDlg::kDialogId, [&bAsked](QDialog&) { bAsked = true; }, false);
    ASSERT_TRUE(pPreview->DispatchCommand(ID_PREVIEW_PLOTTER));
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_TRUE(m_pFrame->isEnabled());
    EXPECT_TRUE(PumpUntil([&] { return ShownPreview() == nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return bAsked; }));
    EXPECT_TRUE(PumpUntil([&] { return m_pView->GetDocument()->GetViews().size() == 1; }));
}

TEST_F(OutputPreviewProgram, APreviewThatCannotBeMadeLeavesTheMainWindowAsItWas) {
    m_pFrame->m_pfnCreatePreview = [](CKELMORNView&) { return nullptr; };
    EXPECT_FALSE(m_pFrame->ShowOutputPreview(*m_pView));
    EXPECT_TRUE(m_pFrame->isVisible());
    EXPECT_TRUE(m_pFrame->isEnabled());
}

} // namespace

TEST_F(OutputPreviewWithPrinters, PreviewFromTheMenuClosedForTheCutAsksTheOutputDialog) {
    // The weed border gives the empty design something to cut.
    Design().m_jobSettings.m_output.m_bWeedBorder = 1;
    ASSERT_EQ(Design().m_jobSettings.m_output.m_strPrinter, "cutter");
    ASSERT_TRUE(m_pFrame->QueryCommand(ID_OUTPUT_PREVIEW).m_bEnabled);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_OUTPUT_PREVIEW));
    CFramePreview* pPreview = ShownPreview();
    ASSERT_NE(pPreview, nullptr);
    // The closed preview hands the cut to the editing view, whose Output dialog comes up.
    bool bAsked = false;
    AnswerModalDialogWhenUp(
        COutputDlg::kDialogId, [&bAsked](QDialog&) { bAsked = true; }, false);
    ASSERT_TRUE(pPreview->DispatchCommand(ID_PREVIEW_PLOTTER));
    EXPECT_TRUE(PumpUntil([&] { return bAsked; }));
    EXPECT_TRUE(m_pFrame->isVisible());
}
