// mark as the user drives it: a scan is loaded, converted, shown with and without its background,
// zoomed by menu, fit and tool, and saved; a second start opens the saved file.

#include "platform/tests/FileBytes.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QPushButton>
#include <cmath>
#include <numbers>

using namespace mark;

namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);

// Reads four bytes, lowest first: B0 04 00 00 gives 0x4B0, which is 1200. Each byte is widened to
// unsigned before the shift, so a top byte of 0x80 or more does not shift into an int's sign bit;
// only the finished value becomes signed.
int32_t I32At(const std::vector<uint8_t>& bytes, size_t nAt) {
    return int32_t(uint32_t(bytes[nAt]) | uint32_t(bytes[nAt + 1]) << 8 | uint32_t(bytes[nAt + 2]) << 16 |
                   uint32_t(bytes[nAt + 3]) << 24);
}

// Of the disc's rays, the share whose edge (radius 96 ... 104) shows the colour somewhere.
double EdgeShare(const CMarkFixture& mark, const QImage& shot, QRgb colour) {
    int nBlue = 0;
    for (int nDegree = 0; nDegree < 360; ++nDegree) {
        const double a = nDegree * std::numbers::pi / 180;
        bool bFound = false;
        // Up to 17 samples lie along a ray, half a pixel apart. The first hit ends the search, so
        // a ray counts once however thick the line is there.
        for (double r = 96; r <= 104 && !bFound; r += 0.5) {
            // The floor names the pixel that contains the point, for negative coordinates as well,
            // where a plain cast would round towards zero.
            const CDevicePoint pixel{int32_t(std::floor(scan::kDiscX + r * std::cos(a))),
                                     int32_t(std::floor(scan::kDiscY + r * std::sin(a)))};
            bFound = mark.ShownAt(shot, pixel) == colour;
        }
        nBlue += bFound;
    }
    // The divisor is a double to keep the fraction: 90 rays with a hit give 0.25, where whole
    // numbers would give 0.
    return nBlue / 360.0;
}

} // namespace

// One long session in which each step starts from the mode, zoom and scroll position the previous
// one left, so steps cannot be moved or dropped on their own.
TEST(MarkRoad, AScanIsTracedShownZoomedAndSavedAndOpensAgain) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    ASSERT_NO_FATAL_FAILURE(mark.LoadScan());
    EXPECT_EQ(mark.Title(), "Unbenannt - Lintora");
    EXPECT_EQ(mark.View().GetZoom(), 100);
    // Image editing has no zoom below 100 % and no 150 %.
    for (const uint32_t nID : {32778u, 32779u, 32780u, 32782u})
        EXPECT_FALSE(mark.Query(nID).m_bEnabled) << nID;
    for (const uint32_t nID : {32781u, 32783u, 32787u, uint32_t(ID_ZOOM_FIT)})
        EXPECT_TRUE(mark.Query(nID).m_bEnabled) << nID;

    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeOutline);
    // Asked relative to the frame, so the answer tells which of the two buttons the mode has
    // switched on, even if the frame itself is not on the screen.
    EXPECT_TRUE(mark.Control<QPushButton>(IDC_EDIT_IMAGE)->isVisibleTo(&mark.Frame()));
    EXPECT_FALSE(mark.Control<QPushButton>(IDC_CONVERT)->isVisibleTo(&mark.Frame()));
    // The samples below are given in picture coordinates and read from the shot, so the disc has
    // to be scrolled into the viewport before the shot is taken.
    mark.View().ScrollToCentre(CPointD{scan::kDiscX, scan::kDiscY});
    QImage shot = mark.Shot();
    int nNotWhite = 0;
    // A grid of points five pixels apart, kept to those nearer than 88 to the centre. The corner
    // (85, 85) is about 120 away and is left out. The edge is looked for from 96 on, so the
    // samples stay clear of line and markers.
    for (int32_t dy = -85; dy <= 85; dy += 5)
        for (int32_t dx = -85; dx <= 85; dx += 5)
            if (std::hypot(dx, dy) < 88)
                nNotWhite += mark.ShownAt(shot, {int32_t(scan::kDiscX) + dx, int32_t(scan::kDiscY) + dy}) !=
                             qRgb(255, 255, 255);
    EXPECT_EQ(nNotWhite, 0);
    // The break points' markers cover much of the edge, and some of it is straight; curves show in
    // the rest.
    EXPECT_GT(EdgeShare(mark, shot, kBlue), 0.15);

    // The command is a toggle: sent once here to show the background and once more below to take
    // it away before the zooming starts.
    ASSERT_TRUE(mark.Dispatch(IDC_BACKGROUND));
    EXPECT_TRUE(mark.Query(IDC_BACKGROUND).m_check.value_or(false));
    // The earlier shot is a finished picture and does not follow the window, so the background
    // needs a new one.
    shot = mark.Shot();
    EXPECT_EQ(mark.ShownAt(shot, {int32_t(scan::kDiscX), int32_t(scan::kDiscY)}), qRgb(192, 220, 220));
    EXPECT_EQ(mark.ShownAt(shot, {420, 440}), qRgb(255, 255, 255)); // paper between the shapes
    ASSERT_TRUE(mark.Dispatch(IDC_BACKGROUND));

    // 600 x 450 inside the bars' room gives half the sheet's size both ways.
    ASSERT_NO_FATAL_FAILURE(mark.SetClientSize({616, 466}));
    ASSERT_TRUE(mark.Dispatch(ID_ZOOM_FIT));
    EXPECT_EQ(mark.View().GetZoom(), 50);
    // Fitting came out at exactly 50, so the menu's entry for that step is checked together with
    // the fit entry.
    EXPECT_EQ(mark.Query(32779).m_check, true);
    EXPECT_EQ(mark.Query(ID_ZOOM_FIT).m_check, true);

    QWidget* pViewport = mark.View().viewport();
    const QPoint middle = pViewport->rect().center();
    // Starts one step below the top: the first click reaches 800 and the second finds nothing
    // above it.
    ASSERT_TRUE(mark.Dispatch(32786));
    EXPECT_EQ(mark.View().GetZoom(), 600);
    ASSERT_TRUE(mark.Dispatch(ID_ZOOM_TOOL));
    EXPECT_EQ(mark.Query(ID_ZOOM_TOOL).m_check, true);
    QTest::mouseClick(pViewport, Qt::LeftButton, {}, middle);
    EXPECT_EQ(mark.View().GetZoom(), 800);
    // The answer has to wait in the queue before the click, because the box opens while the click
    // is being handled.
    mark.m_prompter.QueueAnswer(IDOK);
    QTest::mouseClick(pViewport, Qt::LeftButton, {}, middle);
    EXPECT_EQ(mark.View().GetZoom(), 800);
    // Stops the test unless exactly one box was shown, since the next two lines read the first
    // entry.
    ASSERT_EQ(mark.PromptTexts(), std::vector<std::string>{"Weitere Vergrößerung nicht möglich"});
    EXPECT_EQ(mark.m_prompter.Shown()[0].m_strCaption, "Lintora");
    EXPECT_EQ(mark.m_prompter.Shown()[0].m_icon, PromptIcon::exclamation);

    ASSERT_TRUE(mark.Dispatch(IDC_EDIT_IMAGE));
    EXPECT_EQ(mark.View().GetMode(), CMarkView::modeImage);
    // Going back to the image switches the zoom tool off, which is why it is chosen again before
    // the right click.
    EXPECT_FALSE(mark.View().IsZoomToolOn());
    ASSERT_TRUE(mark.Dispatch(32781));
    ASSERT_TRUE(mark.Dispatch(ID_ZOOM_TOOL));
    mark.m_prompter.QueueAnswer(IDOK);
    // The right button zooms out. Image editing goes no lower than 100, so the zoom stays and a
    // message comes instead.
    QTest::mouseClick(pViewport, Qt::RightButton, {}, middle);
    EXPECT_EQ(mark.View().GetZoom(), 100);
    EXPECT_EQ(mark.PromptTexts().back(), "Weitere Verkleinerung nicht möglich");

    // Brings the point into the viewport first, so that the mouse can be moved over it and the
    // pane has a position to show.
    mark.View().ScrollToCentre(CPointD{123, 45});
    QTest::mouseMove(pViewport, mark.View().ClientPointOf({123, 45}) + QPoint(0, 0));
    EXPECT_EQ(mark.Pane(ID_INDICATOR_MOUSE), " 123 ,   45 ");

    ASSERT_TRUE(mark.Dispatch(ID_ZOOM_TOOL));
    ASSERT_TRUE(mark.Dispatch(IDC_CONVERT));
    const std::filesystem::path saved = mark.m_dir.Path() / "haus.ZMK";
    // The name is given without an ending, yet the file is read back as haus.ZMK: saving has to
    // add the ending itself.
    mark.AnswerFileDialog(mark.m_dir.Path() / "haus");
    ASSERT_TRUE(mark.Dispatch(ID_SAVE_DATA));
    EXPECT_EQ(mark.Title(), "haus - Ziru");
    const std::vector<uint8_t> bytes = ReadFileBytes(saved.string());
    // Guards the fixed offsets below and the four bytes counted back from the end.
    ASSERT_GT(bytes.size(), 42u);
    EXPECT_EQ(bytes[28], 1); // the binary image follows
    EXPECT_EQ(I32At(bytes, 30), scan::kWidth);
    EXPECT_EQ(I32At(bytes, 34), scan::kHeight);
    EXPECT_EQ(I32At(bytes, bytes.size() - 4), 0); // no thickening
    // A copy, not a reference, so the comparison with the second window does not depend on what
    // the first one does afterwards.
    const COtlObj outline = *mark.View().Conversion().m_pOutline;

    CMarkFixture again;
    ASSERT_TRUE(again.Start({saved.string()}));
    // The file named at the start need not be open when Start returns, so events are pumped until
    // the outline shows.
    ASSERT_TRUE(PumpUntil([&] { return again.View().GetMode() == CMarkView::modeOutline; }));
    EXPECT_EQ(*again.View().Conversion().m_pOutline, outline);
    EXPECT_EQ(again.Title(), "haus - Ziru");
    EXPECT_EQ(again.View().GetFileName(), "haus.ZMK");
    EXPECT_TRUE(again.Control<QPushButton>(IDC_EDIT_IMAGE)->isVisibleTo(&again.Frame()));
    EXPECT_EQ(again.App().RecentFiles().GetEntries(), std::vector<std::string>{saved.string()});
}
