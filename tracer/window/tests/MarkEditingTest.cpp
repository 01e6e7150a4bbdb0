// Editing in the real window, driven by command ids and the mouse: the brush at the corner, point
// strokes undone to the depth and redone across a new stroke, the fill that keeps to 4-connected
// pixels, dragging and deleting break points, and the undo lists that a saved and loaded data file
// starts without.

#include "platform/tests/ToolRun.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QPushButton>

using namespace mark;

namespace {

// The black pixels of the binary image, rows from the top.
std::vector<std::string> BlackRows(const CDIB& dib) {
    // The result is indexed as rows[y][x], with '#' for a pixel value of 0. As text, a failed
    // comparison prints the picture itself.
    std::vector<std::string> rows;
    for (int32_t y = 0; y < dib.GetHeight(); ++y) {
        std::string row;
        for (int32_t x = 0; x < dib.GetWidth(); ++x)
            row += dib.GetPixel(x, y) == 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// ImageMagick's 200 x 100 picture of a disc, and of a pixel that touches its top row across a corner.
struct CDiscPicture {
    // The disc has its centre at (120, 55) and a radius of 30, from 55 - 25. It is drawn twice:
    // first alone, to find where its top row really begins, then together with the extra pixel,
    // whose place depends on that.
    explicit CDiscPicture(const CTempDir& dir) {
        const std::vector<std::string> draw = {"convert",  "-size",      "200x100",
                                               "xc:white", "+antialias", "-fill",
                                               "black",    "-draw",      "circle 120,55 120,25"};
        const std::string strDisc = dir.File("disc.bmp");
        std::vector<std::string> args = draw;
        args.insert(args.end(), {"-type", "bilevel", "BMP3:" + strDisc});
        EXPECT_EQ(RunTool(args).m_nExitCode, 0);
        CDIB disc;
        EXPECT_EQ(disc.LoadBmpFile(strDisc), CDIB::loadOk);
        // Normalized first, because the search below takes the value 0 for black.
        disc.NormalizeMono();
        // Goes down row by row and from left to right, so the first black pixel found is the
        // leftmost of the top row. Setting m_top ends both loops through their conditions.
        for (int32_t y = 0; y < disc.GetHeight() && m_top.x < 0; ++y)
            for (int32_t x = 0; x < disc.GetWidth() && m_top.x < 0; ++x)
                if (disc.GetPixel(x, y) == 0)
                    m_top = {x, y};
        // The pixel left of m_top and the one above it are both white, so this one meets the disc
        // at a corner and shares no edge with it. A fill that went on diagonally would reach it.
        m_pixel = {m_top.x - 1, m_top.y - 1};
        m_strPath = dir.File("picture.bmp");
        args = draw;
        args.insert(args.end(),
                    {"-draw", "point " + std::to_string(m_pixel.x) + "," + std::to_string(m_pixel.y), "-type",
                     "bilevel", "BMP3:" + m_strPath});
        EXPECT_EQ(RunTool(args).m_nExitCode, 0);
    }

    CDevicePoint m_top{-1, -1}; // the leftmost pixel of the disc's top row
    CDevicePoint m_pixel;       // up and left of it
    std::string m_strPath;
};

// Each test starts with the disc picture loaded in image editing at 100 %, in a window of its own.
// The helpers turn pixels and outline entries into mouse positions, so the tests can speak in
// image coordinates.
class MarkEditing : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the body of the test from running, so the tests can rely
        // on the mode and zoom checked here.
        ASSERT_TRUE(m_mark.Start());
        m_mark.AnswerFileDialog(m_picture.m_strPath);
        ASSERT_TRUE(m_mark.Dispatch(ID_LOAD_IMAGE));
        ASSERT_EQ(View().GetMode(), CMarkView::modeImage);
        ASSERT_EQ(View().GetZoom(), 100);
    }

    CMarkView& View() const { return m_mark.View(); }
    const CDIB& Binary() const { return View().Conversion().m_binary; }
    QWidget* Viewport() const { return View().viewport(); }
    // Worked out at the time of the call, so a position taken before a zoom change must not be
    // used after it.
    QPoint At(CDevicePoint pixel) const { return View().ClientPointOf(pixel); }
    bool Enabled(uint32_t nID) const { return m_mark.Query(nID).m_bEnabled; }

    // The mouse makes a single move between press and release, so the pixels between the two ends
    // have to be filled in by the tool.
    void Stroke(CDevicePoint from, CDevicePoint to, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(Viewport(), button, {}, At(from));
        QTest::mouseMove(Viewport(), At(to));
        QTest::mouseRelease(Viewport(), button, {}, At(to));
    }
    // The first anchor of the outline's longest loop, and the entry count of that loop.
    std::pair<int32_t, int32_t> LongestLoop() const {
        // The loops lie one after another in the point list, so the start of a loop is the sum of
        // the lengths before it. Lengths of 12, 30 and 9 give the pair (12, 30).
        const COtlObj& outline = *View().Conversion().m_pOutline;
        int32_t nStart = 0, nBest = 0, nBestLength = 0;
        for (const int32_t nLength : outline.GetLoopLengths()) {
            // Of loops of equal length the first is kept; an outline without loops gives (0, 0).
            if (nLength > nBestLength) {
                nBest = nStart;
                nBestLength = nLength;
            }
            nStart += nLength;
        }
        return {nBest, nBestLength};
    }
    QPoint AtEntry(int32_t nEntry) const {
        // Reads the present outline, so after a drag or a deletion the same index can lead to
        // another place.
        const CPathPoint pt = View().Conversion().m_pOutline->GetPoints()[size_t(nEntry)];
        return At({pt.x, pt.y});
    }

    // The order of these two matters: m_picture writes its files into the directory of m_mark,
    // which must exist by then.
    CMarkFixture m_mark;
    CDiscPicture m_picture{m_mark.m_dir};
};

} // namespace

TEST_F(MarkEditing, TheBrushAtTheCornerPaintsOnlyWhatLiesInside) {
    ASSERT_EQ(Binary().GetWidth(), 200);
    ASSERT_EQ(Binary().GetHeight(), 100);
    std::vector<std::string> expected = BlackRows(Binary());
    ASSERT_EQ(expected[size_t(m_picture.m_pixel.y)][size_t(m_picture.m_pixel.x)], '#');
    ASSERT_TRUE(m_mark.Dispatch(ID_BRUSH_SMALL));
    EXPECT_EQ(View().GetImageTool(), CMarkView::toolBrush);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::BlankCursor);
    // At 200 % the corner pixel has a point of the window inside it, off the window's corner.
    ASSERT_TRUE(m_mark.Dispatch(32783));
    QTest::mouseMove(Viewport(), At({50, 50}) + QPoint(1, 1));
    // The small brush covers 4 x 4 pixels, from 2 before the pointer's pixel up to, but not
    // including, 2 after it.
    EXPECT_EQ(View().ShownBrush(), (CDeviceRect{48, 48, 52, 52}));
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({0, 0}) + QPoint(1, 1));
    // Around (0, 0) the brush would reach from -2 to 2, so the 2 x 2 pixels at the corner are what
    // is left to paint.
    expected[0].replace(0, 2, "##");
    expected[1].replace(0, 2, "##");
    EXPECT_EQ(BlackRows(Binary()), expected);
    // The outline stays where the stroke ended, clipped as the brush is.
    EXPECT_EQ(View().ShownBrush(), (CDeviceRect{0, 0, 2, 2}));
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(View().IsModified()); // the image's edits are not the outline's
}

TEST_F(MarkEditing, StrokesUndoToTheDepthAndRedoAcrossANewStroke) {
    ASSERT_EQ(View().GetUndoDepth(), 4);
    ASSERT_EQ(View().GetImageTool(), CMarkView::toolPoint);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    std::vector<std::vector<uint8_t>> after;
    for (int32_t k = 0; k < 5; ++k) {
        // The strokes keep clear of each other and of the disc: the first runs over x 10 to 14,
        // the second over 18 to 22, the last over 42 to 46.
        Stroke({10 + 8 * k, 70}, {14 + 8 * k, 90}, k % 2 ? Qt::RightButton : Qt::LeftButton);
        after.push_back(Binary().GetBlock());
    }
    EXPECT_EQ(BlackRows(Binary())[70].substr(10, 1), "#");
    EXPECT_EQ(BlackRows(Binary())[90].substr(14, 1), "#");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_UNDO));
    // Five strokes against a depth of 4: the undos end at the picture after the first stroke,
    // which can no longer be taken back.
    EXPECT_EQ(Binary().GetBlock(), after[0]);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(ID_EDIT_REDO));

    // A new stroke after an undo: the undone state can still come back.
    ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_REDO));
    ASSERT_EQ(Binary().GetBlock(), after[1]);
    ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_UNDO));
    Stroke({100, 5}, {110, 5});
    ASSERT_NE(Binary().GetBlock(), after[0]);
    ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_REDO));
    // The whole earlier picture comes back and the new stroke is gone from it. A redo that drew
    // the old stroke again over the present picture would leave both.
    EXPECT_EQ(Binary().GetBlock(), after[1]);
}

TEST_F(MarkEditing, TheFillTakesTheDiscButNotThePixelAtItsCorner) {
    ASSERT_TRUE(m_mark.Dispatch(ID_FILL));
    EXPECT_EQ(m_mark.Query(ID_FILL).m_check, true);
    EXPECT_EQ(m_mark.Query(ID_POINT_DRAWING).m_check, false);
    const std::vector<std::string> before = BlackRows(Binary());
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, At({120, 55}));
    // The right button fills with white: the disc merges into the background, and the black left
    // over is the pixel at its corner.
    std::vector<std::string> expected(100, std::string(200, '.'));
    expected[size_t(m_picture.m_pixel.y)][size_t(m_picture.m_pixel.x)] = '#';
    EXPECT_EQ(BlackRows(Binary()), expected);
    // The left button fills black again.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({120, 55}));
    // With the disc gone, the white around the pixel is a single region, so one click fills the
    // picture, and the pixel was black already.
    EXPECT_EQ(BlackRows(Binary()), std::vector<std::string>(100, std::string(200, '#')));
    ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_UNDO));
    ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_UNDO));
    EXPECT_EQ(BlackRows(Binary()), before);
}

TEST_F(MarkEditing, BreakPointsAreDraggedInsideTheCanvasOnlyAndDeleted) {
    ASSERT_TRUE(m_mark.Dispatch(IDC_CONVERT));
    ASSERT_EQ(View().GetMode(), CMarkView::modeOutline);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    // A copy, not a reference, because the view's outline changes in the steps below.
    const COtlObj original = *View().Conversion().m_pOutline;
    const auto [nStart, nLength] = LongestLoop();
    // Long enough that entry 3 of the loop is not its last one.
    ASSERT_GT(nLength, 7);
    // Anchors stand three entries apart, so this is the second anchor of the loop.
    const int32_t nAnchor = nStart + 3;

    // Dropped outside the canvas, and cancelled half way: the outline stays as it was.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, AtEntry(nAnchor));
    ASSERT_TRUE(View().IsDragging());
    QTest::mouseMove(Viewport(), At({-20, -20}));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At({-20, -20}));
    EXPECT_FALSE(View().IsDragging());
    EXPECT_EQ(*View().Conversion().m_pOutline, original);
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, AtEntry(nAnchor));
    ASSERT_TRUE(View().IsDragging());
    QTest::mouseMove(Viewport(), AtEntry(nAnchor) + QPoint(4, 3));
    QTest::keyClick(&View(), Qt::Key_Escape);
    // The release comes after Escape has ended the drag and must not drop the point after all.
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, AtEntry(nAnchor) + QPoint(4, 3));
    EXPECT_FALSE(View().IsDragging());
    EXPECT_EQ(View().GetSelectionKind(), OutlineSelection::none);
    EXPECT_EQ(*View().Conversion().m_pOutline, original);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(View().IsModified());

    // Inside the canvas the drag moves the anchor, and undo takes it back.
    const CPathPoint from = original.GetPoints()[size_t(nAnchor)];
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, AtEntry(nAnchor));
    QTest::mouseMove(Viewport(), AtEntry(nAnchor) + QPoint(4, 3));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, AtEntry(nAnchor) + QPoint(4, 3));
    // At 100 % one window pixel is one canvas unit, so a drag by (4, 3) adds exactly 4 and 3 to
    // the anchor.
    EXPECT_EQ(View().Conversion().m_pOutline->GetPoints()[size_t(nAnchor)],
              (CPathPoint{from.x + 4, from.y + 3}));
    EXPECT_TRUE(View().IsModified());
    ASSERT_TRUE(m_mark.Dispatch(ID_EDIT_UNDO));
    EXPECT_EQ(*View().Conversion().m_pOutline, original);

    // The delete tool marks the break point under the pointer; a click on it takes it out.
    ASSERT_TRUE(m_mark.Dispatch(IDC_DELETE_BREAK));
    EXPECT_EQ(View().GetOutlineTool(), CMarkView::outlineDeleteBreak);
    // The pointer is moved there before the click, so the mark can be checked while the break
    // point still exists.
    QTest::mouseMove(Viewport(), AtEntry(nAnchor));
    EXPECT_EQ(View().GetHighlight(), nAnchor);
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, AtEntry(nAnchor));
    // A break point goes together with two more entries, which leaves one segment where there were
    // two.
    EXPECT_EQ(View().Conversion().m_pOutline->GetCount(), original.GetCount() - 3);
    EXPECT_EQ(View().GetHighlight(), -1);
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    // The right button ends the tool.
    QTest::mouseClick(Viewport(), Qt::RightButton, {}, At({5, 5}));
    EXPECT_EQ(View().GetOutlineTool(), CMarkView::outlineSelect);
}

TEST_F(MarkEditing, ASavedAndLoadedDataFileStartsWithoutUndoAndKeepsTheEditedImage) {
    // Drawn before converting, so the image that is saved differs from the picture file and a
    // mix-up of the two would show.
    Stroke({20, 20}, {60, 30});
    const std::vector<uint8_t> edited = Binary().GetBlock();
    ASSERT_TRUE(m_mark.Dispatch(IDC_CONVERT));
    const auto [nStart, nLength] = LongestLoop();
    ASSERT_TRUE(m_mark.Dispatch(IDC_ADD_BREAK));
    const COtlObj converted = *View().Conversion().m_pOutline;
    // Halfway along the loop's first segment.
    const CPathPoint a = converted.GetPoints()[size_t(nStart)], b = converted.GetPoints()[size_t(nStart + 3)];
    // The midpoint between the anchors is on the outline just when the segment is straight or
    // nearly so; the count checked next catches a click that missed.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At({(a.x + b.x) / 2, (a.y + b.y) / 2}));
    ASSERT_EQ(View().Conversion().m_pOutline->GetCount(), converted.GetCount() + 3);
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO));
    (void)nLength;

    // Saved without an extension but loaded with it, so the file is found just when saving has
    // added .ZMK.
    m_mark.AnswerFileDialog(m_mark.m_dir.Path() / "bearbeitet");
    ASSERT_TRUE(m_mark.Dispatch(ID_SAVE_DATA));
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO)); // saving keeps them
    m_mark.AnswerFileDialog(m_mark.m_dir.Path() / "bearbeitet.ZMK");
    ASSERT_TRUE(m_mark.Dispatch(ID_LOAD_DATA));
    ASSERT_EQ(View().GetMode(), CMarkView::modeOutline);
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(ID_EDIT_REDO));
    // Both lists are asked directly as well: the stroke had gone into the image's list and the new
    // break point into the outline's.
    EXPECT_FALSE(View().OutlineHistory().CanUndo());
    EXPECT_FALSE(View().ImageHistory().CanUndo());
    ASSERT_TRUE(m_mark.Dispatch(IDC_EDIT_IMAGE));
    ASSERT_EQ(View().GetMode(), CMarkView::modeImage);
    // Compared pixel by pixel and not as blocks, so a difference in the header or the row padding
    // does not count. Attach gets a copy of its own, since edited is const.
    EXPECT_EQ(BlackRows(Binary()), BlackRows([&] {
                  CDIB dib;
                  std::vector<uint8_t> block = edited;
                  dib.Attach(block);
                  return dib;
              }()));
}

// Which editing commands are live and checked in each mode.
TEST_F(MarkEditing, TheToolsCommandsFollowTheModeAndTheTool) {
    struct CState {
        uint32_t m_nID;
        bool m_bEnabled;
        // Left empty, the check mark is not compared.
        std::optional<bool> m_check;
    };
    const auto expect = [&](const char* pszWhen, std::initializer_list<CState> states) {
        for (const CState& s : states) {
            const CCmdUI ui = m_mark.Query(s.m_nID);
            EXPECT_EQ(ui.m_bEnabled, s.m_bEnabled) << pszWhen << " " << s.m_nID;
            if (s.m_check) {
                EXPECT_EQ(ui.m_check, s.m_check) << pszWhen << " " << s.m_nID;
            }
        }
    };
    ASSERT_TRUE(m_mark.Dispatch(32801)); // brush 3
    // Choosing a size checks both the brush command and that size, and leaves the small size
    // unchecked.
    expect("brush 3", {{ID_POINT_DRAWING, true, false},
                       {ID_BRUSH, true, true},
                       {32801, true, true},
                       {ID_BRUSH_SMALL, true, false},
                       {ID_FILL, true, false},
                       {ID_OUTLINE_EDIT, false, false},
                       {IDC_DELETE_BREAK, false, {}}});
    ASSERT_TRUE(m_mark.Dispatch(ID_ZOOM_TOOL));
    // The zoom tool takes the check marks away but leaves the brush commands enabled, so one of
    // them can end it.
    expect("zoom tool", {{ID_BRUSH, true, false}, {32801, true, false}});
    // The size command takes the zoom tool away.
    ASSERT_TRUE(m_mark.Dispatch(ID_BRUSH_SMALL));
    EXPECT_FALSE(View().IsZoomToolOn());
    ASSERT_TRUE(m_mark.Dispatch(ID_ZOOM_FIT));
    // In the fitted view the drawing commands are off, though the mode is still image editing.
    expect("fitted", {{ID_POINT_DRAWING, false, {}}, {ID_BRUSH, false, {}}, {ID_FILL, false, {}}});
    ASSERT_TRUE(m_mark.Dispatch(32781)); // 100 %
    ASSERT_TRUE(m_mark.Dispatch(IDC_CONVERT));
    // The outline tool is checked without having been chosen: converting starts with it.
    expect("outline", {{ID_POINT_DRAWING, false, false},
                       {ID_OUTLINE_EDIT, true, true},
                       {IDC_DELETE_BREAK, true, {}},
                       {IDC_ADD_BREAK, true, {}},
                       {IDC_LINE_CURVE, true, {}}});
    ASSERT_TRUE(m_mark.Dispatch(IDC_LINE_CURVE));
    expect("straight/curve", {{ID_OUTLINE_EDIT, true, false}});
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::BitmapCursor);
    ASSERT_TRUE(m_mark.Dispatch(ID_OUTLINE_EDIT));
    // Its command brings back the selecting tool, and the arrow takes the place of the other
    // tool's bitmap cursor.
    EXPECT_EQ(View().GetOutlineTool(), CMarkView::outlineSelect);
    EXPECT_EQ(Viewport()->cursor().shape(), Qt::ArrowCursor);
}
