/*
 * Checks the editing view against a design document it is built on, without a main frame. The
 * fixture shows the view at a fixed size and then sets its page extents; the tests change the
 * design's settings or flags directly and read back what the view reports. One test passes in a
 * recording device context, so that drawing can be judged by the calls it made.
 */
#include "app/KELMORNView.h"

#include "app/DesignDocument.h"
#include "common/DecimalSeparator.h"
#include "platform/RecordingDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <gtest/gtest.h>

namespace {

class EditingViewTest : public testing::Test {
protected:
    void SetUp() override {
        TestApp();
        m_pView = std::make_unique<CKELMORNView>(m_document.GetDesign());
        m_pView->resize(600, 800);
        m_pView->show();
        QCoreApplication::processEvents();
        m_pView->ResetPageExtents();
    }
    void TearDown() override { SetDecimalSeparator('.'); }

    // Declared before the view, which is built on this document's design, so that the view is
    // destroyed first.
    CDesignDocument m_document;
    std::unique_ptr<CKELMORNView> m_pView;
};

} // namespace

TEST_F(EditingViewTest, ThePositionPaneCountsUpFromThePageBottomWithItsSignAndSeparator) {
    m_document.GetDesign().m_jobSettings.m_output.m_dDocHeight = 297.0;
    struct CCase {
        CDevicePoint m_ptDoc;
        int m_nUnit;
        char m_cSeparator;
        const char* m_pszText;
    };
    // Points are in thousandths of a millimetre from the top: 297 - 267 gives 30.0. Unit 1 shows
    // inches with two decimals that are cut, not rounded: -0.5 mm is -0.0197 inch and reads -0.01.
    for (const CCase& row : {CCase{{12500, 267000}, 0, '.', " 12.5, 30.0"},
                             CCase{{12500, 267000}, 1, '.', " 0.49, 1.18"},
                             CCase{{12500, 267000}, 0, ',', " 12,5, 30,0"},
                             CCase{{-500, 297500}, 0, '.', " -0.5, -0.5"},
                             CCase{{-500, 297000}, 1, '.', " -0.01, 0.00"}}) {
        SetDecimalSeparator(row.m_cSeparator);
        EXPECT_EQ(m_pView->PositionText(row.m_ptDoc, row.m_nUnit), row.m_pszText);
    }
}

TEST_F(EditingViewTest, TheInitialUpdateFitsThePaperTurnedForLandscape) {
    COutputSettings& output = m_document.GetDesign().m_jobSettings.m_output;
    output.m_paper.m_nWidth = 21000;
    output.m_paper.m_nHeight = 29700;
    output.m_bLandscape = 1;
    m_pView->ResetPageExtents();
    EXPECT_DOUBLE_EQ(output.m_dDocWidth, 297.0);
    EXPECT_DOUBLE_EQ(output.m_dDocHeight, 210.0);
    // The page of 297 x 210 mm plus 40 mm each way, in thousandths of a millimetre.
    EXPECT_EQ(m_pView->GetDocExtents(), (CDeviceSize{337000, 250000}));
    EXPECT_DOUBLE_EQ(m_document.GetDesign().m_page.m_ptExtMax.x, 297.0);
    EXPECT_LE(m_pView->GetLogicalExtents().cx, m_pView->GetClientSize().cx);
}

TEST_F(EditingViewTest, NothingIsDrawnWhileTheDocumentPrints) {
    CRecordingDC dc;
    m_document.GetDesign().m_bPrinting = true;
    m_pView->OnDraw(dc);
    EXPECT_TRUE(dc.Calls().empty());
    m_document.GetDesign().m_bPrinting = false;
    m_pView->OnDraw(dc);
    EXPECT_FALSE(dc.CallsOf(CRecordedCall::Op::rectangle).empty());
}

TEST_F(EditingViewTest, ActivationSetsTheActiveFlag) {
    m_pView->OnActivateView(true);
    EXPECT_TRUE(m_pView->IsActive());
    m_pView->OnActivateView(false);
    EXPECT_FALSE(m_pView->IsActive());
}
