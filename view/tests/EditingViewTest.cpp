/*
 * Drives the editing view through a document fixture and checks what it shows: status pane texts,
 * page extents, registration marks, the zoom band, and the coloured guides round the page. Drawing
 * is checked in two ways, by recording the calls OnDraw makes on a device context, or by grabbing
 * the viewport as an image and looking at its pixels. Document coordinates are thousandths of a
 * millimetre with y growing downwards, and DocToClient turns them into pixels. The decimal
 * separator and the settings context outlive a single test, so whatever changes them has to put
 * them back.
 */
#include "common/DecimalSeparator.h"
#include "common/SettingsContext.h"
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "model/RectObject.h"
#include "output/RegMarkSettings.h"
#include "platform/RecordingDC.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/KELMORNView.h"
#include "view/tests/ViewFixture.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

class EditingViewTest : public ViewTest {
protected:
    // Runs after a failed assertion as well, so a test that switched to a comma cannot leak it
    // into the next one.
    void TearDown() override { SetDecimalSeparator('.'); }
};

} // namespace

// The y shown is the page height less the document y: 297 - 267 = 30 mm. Unit 1 is inches, where
// -0.5 mm is -0.0197 and is expected as -0.01, cut off rather than rounded. The separator changes
// inside the numbers but not between them.
TEST_F(EditingViewTest, ThePositionPaneCountsUpFromThePageBottomWithItsSignAndSeparator) {
    m_doc.m_jobSettings.m_output.m_dDocHeight = 297.0;
    struct CCase {
        CDevicePoint m_ptDoc;
        int m_nUnit;
        char m_cSeparator;
        const char* m_pszText;
    };
    for (const CCase& row :
         {CCase{{12500, 267000}, 0, '.', " 12.5, 30.0"}, CCase{{12500, 267000}, 1, '.', " 0.49, 1.18"},
          CCase{{12500, 267000}, 0, ',', " 12,5, 30,0"}, CCase{{-500, 297500}, 0, '.', " -0.5, -0.5"},
          CCase{{-500, 297000}, 1, '.', " -0.01, 0.00"}}) {
        SetDecimalSeparator(row.m_cSeparator);
        EXPECT_EQ(m_pView->PositionText(row.m_ptDoc, row.m_nUnit), row.m_pszText);
    }
}

TEST_F(EditingViewTest, TheInitialUpdateFitsThePaperTurnedForLandscape) {
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    // The paper is given in hundredths of a millimetre, 210 by 297 mm, and landscape swaps the two
    // sides.
    output.m_paper.m_nWidth = 21000;
    output.m_paper.m_nHeight = 29700;
    output.m_bLandscape = 1;
    m_pView->ResetPageExtents();
    EXPECT_DOUBLE_EQ(output.m_dDocWidth, 297.0);
    EXPECT_DOUBLE_EQ(output.m_dDocHeight, 210.0);
    // The extents are the page plus 40 mm in each direction: 297 + 40 and 210 + 40, in
    // thousandths.
    EXPECT_EQ(m_pView->GetDocExtents(), (CDeviceSize{337000, 250000}));
    EXPECT_DOUBLE_EQ(m_doc.m_page.m_ptExtMax.x, 297.0);
    EXPECT_LE(m_pView->GetLogicalExtents().cx, m_pView->GetClientSize().cx);
}

TEST_F(EditingViewTest, NothingIsDrawnWhileTheDocumentPrints) {
    CRecordingDC dc;
    // The second draw with the flag cleared shows that the empty recording came from printing and
    // not from a view with nothing to draw.
    m_doc.m_bPrinting = true;
    m_pView->OnDraw(dc);
    EXPECT_TRUE(dc.Calls().empty());
    m_doc.m_bPrinting = false;
    m_pView->OnDraw(dc);
    EXPECT_FALSE(dc.CallsOf(CRecordedCall::Op::rectangle).empty());
}

TEST_F(EditingViewTest, ActivationSetsTheActiveFlag) {
    m_pView->OnActivateView(true);
    EXPECT_TRUE(m_pView->IsActive());
    m_pView->OnActivateView(false);
    EXPECT_FALSE(m_pView->IsActive());
}

TEST_F(EditingViewTest, RegistrationMarksAreWhitedOutFirstAndStrokedOverOnThePage) {
    CRegMarkSettings& marks = m_doc.m_jobSettings.m_regMarks;
    marks.m_nCountMode = CRegMarkSettings::threeMarks;
    marks.m_dMarkSize = 10;
    marks.m_dLineWidth = 0.5;
    marks.m_dOriginX = 10;
    marks.m_dOriginY = 10;
    marks.m_dDistance12 = 150;
    marks.m_dDistance13 = 250;
    // Gives the number of calls when nothing matches, so an index equal to the size means absent.
    const auto firstIndex = [](const CRecordingDC& dc, auto predicate) {
        const auto& calls = dc.Calls();
        return std::find_if(calls.begin(), calls.end(), predicate) - calls.begin();
    };
    // A white-out has a null pen, which tells it from rectangles drawn with an outline.
    const auto isWhiteOut = [](const CRecordedCall& call) {
        return call.m_op == CRecordedCall::Op::rectangle && call.m_state.m_pen.m_style == CPen::Style::null &&
               call.m_state.m_brush == CBrush::Solid(0xFFFFFF);
    };
    const auto isLeg = [](const CRecordedCall& call) {
        return call.m_op == CRecordedCall::Op::polyline && call.m_points.size() == 3;
    };

    // The marks are already fully measured here, so the missing legs show that the dimensions
    // alone do not bring them up.
    CRecordingDC without;
    m_pView->OnDraw(without);
    EXPECT_EQ(firstIndex(without, isLeg), static_cast<ptrdiff_t>(without.Calls().size()));

    marks.m_bUseRegMarks = 1;
    CRecordingDC dc;
    m_pView->OnDraw(dc);
    const ptrdiff_t nWhiteOut = firstIndex(dc, isWhiteOut);
    const ptrdiff_t nLeg = firstIndex(dc, isLeg);
    // With the leg known to exist, a missing white-out would have the larger index and fail the
    // next comparison too.
    ASSERT_LT(nLeg, static_cast<ptrdiff_t>(dc.Calls().size()));
    EXPECT_LT(nWhiteOut, nLeg);
    // Mark 1 sits 10 mm in from the page's left and bottom edges.
    const CDevicePoint ptLeft = m_pView->DocToClient({0, 0});
    const CDevicePoint ptBottom =
        m_pView->DocToClient({0, static_cast<int32_t>(m_doc.m_jobSettings.m_output.m_dDocHeight * 1000)});
    // Ten millimetres are 10000 document units, and the zoom turns them into pixels. Client y
    // grows downwards, so the mark is looked for above the bottom edge by subtracting.
    const double dTenMm = 10000 * m_pView->GetZoom();
    bool bMarkOne = false;
    for (const CRecordedCall* pCall : dc.CallsOf(CRecordedCall::Op::polyline))
        if (pCall->m_points.size() == 3)
            for (const CDevicePoint& pt : pCall->m_points)
                bMarkOne |=
                    std::abs(pt.x - (ptLeft.x + dTenMm)) <= 2 && std::abs(pt.y - (ptBottom.y - dTenMm)) <= 2;
    EXPECT_TRUE(bMarkOne);
}

TEST_F(EditingViewTest, TheZoomBandShowsOverThePageAndLeavesItAsItWas) {
    QWidget* pViewport = m_pView->viewport();
    const QImage before = pViewport->grab().toImage();
    QTest::mousePress(pViewport, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(pViewport, QPoint(300, 300));
    const QImage during = pViewport->grab().toImage();
    ASSERT_TRUE(m_pView->IsZoomDragging());
    // The dotted band along its top edge (which the conversions may put a pixel higher), nothing
    // inside it.
    const auto changedInRow = [&](int y) {
        int nChanged = 0;
        // The columns stop 10 pixels short of the band's left and right edges at 100 and 300, so
        // those edges cannot count as a change inside it. The band is dotted, hence a threshold of
        // 40 out of 180 columns and not the full width.
        for (int x = 110; x < 290; ++x)
            nChanged +=
                during.pixel(x, y) != before.pixel(x, y) || during.pixel(x, y - 1) != before.pixel(x, y - 1);
        return nChanged;
    };
    EXPECT_GT(changedInRow(100), 40);
    EXPECT_EQ(changedInRow(200), 0);
    // Released 10 pixels from where it started: no zoom, and the page comes back untouched.
    const double dZoom = m_pView->GetZoom();
    // The band ends 200 pixels tall but 10 wide, so being large in one direction is not enough to
    // zoom.
    QTest::mouseMove(pViewport, QPoint(110, 300));
    QTest::mouseRelease(pViewport, Qt::RightButton, {}, QPoint(110, 300));
    EXPECT_EQ(pViewport->grab().toImage(), before);
    EXPECT_EQ(m_pView->GetZoom(), dZoom);

    // A band of 100 by 100 pixels is large enough, and the zoom must grow.
    QTest::mousePress(pViewport, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(pViewport, QPoint(200, 200));
    QTest::mouseRelease(pViewport, Qt::RightButton, {}, QPoint(200, 200));
    EXPECT_GT(m_pView->GetZoom(), dZoom);
}

TEST_F(EditingViewTest, TheSizePanesShowTheSelectionInTheUnitAndAreEmptyWithout) {
    // The fallback text keeps a pane that was never given a text apart from one deliberately set
    // to empty.
    const auto paneText = [this](uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI));
        return cmdUI.m_text.value_or("(none)");
    };
    EXPECT_EQ(paneText(ID_INDICATOR_WIDTH), "");
    EXPECT_EQ(paneText(ID_INDICATOR_HEIGHT), "");
    // The panes give the unrotated frame's extents.
    auto pRect = std::make_unique<CRectObject>();
    // The frame measures 22.5 - 10 = 12.5 by 50 - 20 = 30 mm, which gives the two texts expected
    // below.
    pRect->m_ptFrame = {CPointD{10.0, 20.0}, CPointD{22.5, 20.0}, CPointD{22.5, 50.0}, CPointD{10.0, 50.0}};
    m_doc.m_selection.m_objects.push_back(std::move(pRect));
    SetDecimalSeparator(',');
    EXPECT_EQ(paneText(ID_INDICATOR_WIDTH), "Width : 12,5");
    EXPECT_EQ(paneText(ID_INDICATOR_HEIGHT), "Height : 30,0");
}

namespace {

// Whether a pixel of the colour lies within two pixels of the column at the row.
bool HasColourNear(const QImage& image, double x, int y, QRgb colour) {
    // The margin absorbs rounding between millimetres and pixels. The colour must match exactly,
    // and the caller has to keep all five columns inside the image.
    for (int dx = -2; dx <= 2; ++dx)
        if (image.pixel(static_cast<int>(std::lround(x)) + dx, y) == colour)
            return true;
    return false;
}

// Blended pixels do not count, since the comparison is exact.
int CountColour(const QImage& image, QRgb colour) {
    int nCount = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nCount += image.pixel(x, y) == colour;
    return nCount;
}

} // namespace

TEST_F(EditingViewTest, TheCarrierMarkCutAreaAndPrinterPagesShowRoundThePage) {
    const CSettingsContext saved = GetSettingsContext();
    GetSettingsContext().m_nPlotterModel = 103;
    COutputSettings& output = m_doc.m_jobSettings.m_output;
    m_doc.m_bShowMesh = false;
    // 600 dpi, a printable area 12.7 mm in from the left edge of the sheet.
    output.m_printerCaps = {600, 600, 300, 300, 4200, 6000, 4960, 7016};
    const QRgb kMark = qRgb(155, 120, 200);
    const QRgb kCutArea = qRgb(255, 192, 192);
    const QRgb kPrinterPage = qRgb(128, 128, 128);

    // The baseline shows that the mark and printer-page colours are absent before their options
    // are on, so finding them later means something.
    const QImage plain = m_pView->viewport()->grab().toImage();
    EXPECT_EQ(CountColour(plain, kMark), 0);
    EXPECT_EQ(CountColour(plain, kPrinterPage), 0);

    output.m_bCarrierSheet = 1;
    m_pView->m_bShowPrintArea = true;
    m_pView->InvalidatePage();
    const QImage image = m_pView->viewport()->grab().toImage();
    // Restored as soon as the image is taken, because the ASSERT further down can leave the test
    // early.
    GetSettingsContext() = saved;
    const CDevicePoint ptPage = m_pView->DocToClient({0, 0});
    // Pixels per millimetre, as the zoom is per thousandth.
    const double dScale = m_pView->GetZoom() * 1000;
    const int yMiddle = ptPage.y + static_cast<int>(output.m_dDocHeight * dScale / 2);
    EXPECT_GT(CountColour(image, kMark), 0);
    // On the carrier the cut area keeps 5 mm off the loading edge, the bottom one of a landscape page.
    ASSERT_TRUE(output.m_bLandscape);
    const int yBottom = ptPage.y + static_cast<int>(std::ceil(output.m_dDocHeight * dScale));
    const double xMiddle = ptPage.x + output.m_dDocWidth * dScale / 2;
    bool bCutEdge = false;
    // The edge is horizontal, so the search also moves two rows up and down, besides the columns
    // HasColourNear tries.
    for (int dy = -2; dy <= 2; ++dy)
        bCutEdge |=
            HasColourNear(image, xMiddle, yBottom - static_cast<int>(std::ceil(5 * dScale)) + dy, kCutArea);
    EXPECT_TRUE(bCutEdge);
    // The printable area starts 300 dots in at 600 per inch: 300 / 600 * 25.4 = 12.7 mm from the
    // left edge of the page.
    EXPECT_TRUE(HasColourNear(image, ptPage.x + 12.7 * dScale, yMiddle, kPrinterPage));
}
