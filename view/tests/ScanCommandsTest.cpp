// Select Source and Acquire on the editing view: greyed without a scanner, and a scanned image
// placed at its printed size as an image file is.
#include "view/ScanCommands.h"

#include "exchange/ScanCommand.h"
#include "model/ImageObject.h"
#include "platform/qt/CmdUI.h"
#include "platform/scanner/FakeScanBackend.h"
#include "platform/scanner/ScriptedScanUi.h"
#include "view/tests/ViewFixture.h"

namespace {

// Runs the scan commands against a scripted scanner. The scanner outlives the single command, so a
// source chosen by one command is still there for the next.
class ScanCommands : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        auto pBackend = std::make_unique<CFakeScanBackend>();
        // Taken before the move, since the scanner owns the backend from then on; the tests use
        // this pointer to load images and devices.
        m_pBackend = pBackend.get();
        m_pScanner = std::make_unique<CScanner>(std::move(pBackend));
    }
    void UseScanner(std::deque<CScriptedScanUi::CStep> steps) {
        // The view calls this for each command, so every run gets a fresh window with the whole
        // script. The steps are captured by value because the parameter is gone by the time the
        // view calls.
        m_pView->m_pfnMakeScanCommand = [this, steps] {
            auto pUi = std::make_unique<CScriptedScanUi>();
            pUi->m_steps = steps;
            pUi->m_chosenSource = "fake:0";
            ++m_nCommands;
            return std::make_unique<CScanCommand>(*m_pScanner, std::move(pUi), m_host.m_prompter);
        };
    }
    // Asks for the state as a menu does, and also fails when the view does not handle the id.
    bool IsEnabled(uint32_t nID) {
        CCmdUI cmdUI(nID);
        EXPECT_TRUE(m_pView->OnUpdateCmdUI(cmdUI));
        return cmdUI.m_bEnabled;
    }

    CFakeScanBackend* m_pBackend = nullptr;
    std::unique_ptr<CScanner> m_pScanner;
    int m_nCommands = 0;
};

TEST_F(ScanCommands, AScannedImageIsPlacedAtItsPrintedSize) {
    // No scan command can be made yet, so both are greyed.
    EXPECT_FALSE(IsEnabled(ID_SELECT_SOURCE));
    EXPECT_FALSE(IsEnabled(ID_ACQUIRE));
    CFakeScanImage image;
    image.m_frame.m_nPixelsPerLine = image.m_frame.m_nBytesPerLine = 300;
    image.m_frame.m_nLines = 150;
    image.m_frame.m_nDepth = 8;
    image.m_frame.m_nXResolution = image.m_frame.m_nYResolution = 150;
    // One byte per pixel at depth 8, so 300 x 150 bytes fill the image.
    image.m_data.assign(300 * 150, 0x80);
    m_pBackend->m_images.push_back(image);
    m_pBackend->m_devices = {{"fake:0", "", "", ""}};
    UseScanner({{CScanner::Event::scan, {}, 0}});
    EXPECT_TRUE(IsEnabled(ID_SELECT_SOURCE));
    EXPECT_TRUE(IsEnabled(ID_ACQUIRE));

    ASSERT_TRUE(m_pView->OnCmdMsg(ID_SELECT_SOURCE));
    EXPECT_EQ(m_pScanner->GetDefaultSource(), "fake:0");
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_ACQUIRE));
    // One command for Select Source and one for Acquire.
    EXPECT_EQ(m_nCommands, 2);
    EXPECT_EQ(m_doc.m_nToolMode, tmImage);
    Send(teMove, {30.0, 40.0});
    Send(tePress, {30.0, 40.0});
    const auto& placed = Committed<CImageObject>();
    EXPECT_EQ(placed.m_nResolution, 150);
    // 300 pixels at 150 per inch are 2 inches, 50.8 mm; 150 lines are 1 inch, 25.4 mm.
    EXPECT_NEAR(placed.m_dWidth, 50.8, 1e-9);
    EXPECT_NEAR(placed.m_dHeight, 25.4, 1e-9);
    ASSERT_NE(placed.m_pImage, nullptr);
    EXPECT_EQ(placed.m_pImage->Width(), 300);
    // Placing the image puts the tool down again.
    EXPECT_EQ(m_doc.m_nToolMode, tmSelect);
}

TEST_F(ScanCommands, ClosingTheScanWindowLeavesTheDocumentAsItWas) {
    UseScanner({{CScanner::Event::close, {}, 0}});
    const int32_t nMode = m_doc.m_nToolMode;
    ASSERT_TRUE(m_pView->OnCmdMsg(ID_ACQUIRE));
    // The window did open, so the unchanged document below is not owed to a command that never
    // ran.
    EXPECT_EQ(m_nCommands, 1);
    EXPECT_EQ(m_doc.m_nToolMode, nMode);
    EXPECT_TRUE(m_doc.m_selection.m_objects.empty());
    EXPECT_TRUE(m_doc.m_page.m_objects.empty());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(m_host.ShownIds().empty());
}

} // namespace
