// The scan's outline as mark's window makes it, measured against the outside tracer on the same
// file, and a thickened conversion and a threshold that leaves nothing to trace.

#include "platform/tests/FileBytes.h"
#include "platform/tests/ToolRun.h"
#include "tracer/tests/OutlineArea.h"
#include "tracer/tests/PeerTracer.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QSlider>

using namespace mark;

TEST(MarkPeer, TheOutlineRunsHalfAPixelInsideThePeersAndHasItsLoops) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    const COtlObj& outline = *mark.View().Conversion().m_pOutline;

    const std::string strPgm = mark.m_dir.File("peer.pgm"), strSvg = mark.m_dir.File("peer.svg");
    ASSERT_EQ(RunTool({"potrace", "-b", "pgm", "-G", "1", "-o", strPgm, mark.m_scan.string()}).m_nExitCode,
              0);
    ASSERT_EQ(RunTool({"potrace", "-b", "svg", "-o", strSvg, mark.m_scan.string()}).m_nExitCode, 0);
    // The peer's outline runs along the boundary pixels' outer edges, ours through their centres:
    // half a pixel less for every unit of the perimeter, less where the peer's curves cut inside.
    const double d = (PeerArea(strPgm) - OutlineArea(outline)) / scan::Perimeter();
    EXPECT_GE(d, 0.25);
    EXPECT_LE(d, 0.6);
    EXPECT_EQ(outline.GetLoopLengths().size(), 7u);
    EXPECT_EQ(PeerSubpaths(strSvg), 7);
    std::cout << "half-pixel share " << d << ", segments " << OutlineSegments(outline) << " against "
              << PeerSegments(strSvg) << "\n";
}

TEST(MarkPeer, ThickeningGrowsTheCanvasAndATooLowThresholdLeavesNothingToTrace) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    // 1.0 mm at 300 dpi is a radius of 12 pixels.
    mark.Control<QSlider>(IDC_THICKNESS)->setValue(10);
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    const COtlObj& outline = *mark.View().Conversion().m_pOutline;
    EXPECT_EQ(outline.GetCanvasWidth(), 1224);
    EXPECT_EQ(outline.GetCanvasHeight(), 924);
    EXPECT_EQ(mark.View().Conversion().m_nMargin, 12);

    // The canvas shows grey in the margin that thickening added around the image.
    ASSERT_TRUE(mark.Dispatch(IDC_BACKGROUND));
    mark.View().ScrollToCentre(CPointD{0, 0});
    EXPECT_EQ(mark.ShownAt(mark.Shot(), {5, 5}), qRgb(192, 192, 192));

    const std::filesystem::path saved = mark.m_dir.Path() / "dick.ZMK";
    mark.AnswerFileDialog(saved);
    ASSERT_TRUE(mark.Dispatch(ID_SAVE_DATA));
    const std::vector<uint8_t> bytes = ReadFileBytes(saved.string());
    ASSERT_GT(bytes.size(), 42u);
    EXPECT_EQ(bytes[bytes.size() - 4], 12);
    EXPECT_EQ(bytes[30] | bytes[31] << 8, 1224);

    ASSERT_TRUE(mark.Dispatch(IDC_EDIT_IMAGE));
    mark.Control<QSlider>(IDC_THRESHOLD)->setValue(10);
    mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeImage);
    EXPECT_EQ(mark.PromptTexts(),
              std::vector<std::string>{"Es können keine Umrissdaten gefunden werden, oder die "
                                       "Konvertierung ist fehlgeschlagen."});
}
