// The scan window: its controls from the device's options, what Scan hands over, and which
// request Escape and Close make while idle and while an image comes in.
#include "platform/scanner/qt/ScanDlg.h"

#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, so events and last exist before the dialog
// whose sink writes to them, and they outlive it. The sink holds the fixture's address, so a
// fixture must not be copied or moved.
struct CScanDlgFixture : CQtAppFirst {
    CScanDlgFixture(const CScanOptionSet& options)
        : dialog(nullptr, options, [this](CScanner::Event nEvent, const CScanSettings& settings) {
              events.push_back(nEvent);
              last = settings;
          }) {}
    std::vector<CScanner::Event> events;
    CScanSettings last;
    CScanDlg dialog;
};

CScanOptionSet FlatbedOptions() {
    CScanOptionSet options;
    options.m_modes = {"Lineart", "Gray", "Color"};
    options.m_strMode = "Gray";
    options.m_depths = {1, 8};
    options.m_nDepth = 8;
    options.m_resolutions = {75, 150, 300};
    options.m_nResolution = 150;
    options.m_bHasArea = true;
    // Odd indexes are top and bottom and get the height of 297; even ones are left and right and
    // get the width of 216.
    for (int i = 0; i < 4; ++i) {
        options.m_dAreaMin[i] = 0.0;
        options.m_dAreaMax[i] = i % 2 ? 297.0 : 216.0;
    }
    options.m_dArea[2] = 100.0;
    options.m_dArea[3] = 120.0;
    return options;
}

TEST(ScanDlg, ScanHandsOverWhatTheControlsHold) {
    CScanDlgFixture fixture(FlatbedOptions());
    auto* pMode = FindControl<QComboBox>(fixture.dialog, CScanDlg::IDC_MODE);
    auto* pResolution = FindControl<QComboBox>(fixture.dialog, CScanDlg::IDC_RESOLUTION);
    auto* pBottom = FindControl<QDoubleSpinBox>(fixture.dialog, CScanDlg::IDC_AREA_LEFT + 3);
    ASSERT_TRUE(pMode && pResolution && pBottom);
    EXPECT_EQ(pMode->currentText(), QStringLiteral("Gray"));
    EXPECT_EQ(pResolution->currentText(), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(pBottom->maximum(), 297.0);
    pMode->setCurrentText(QStringLiteral("Color"));
    // Row 2 of 75, 150 and 300, so 300 is expected in the settings below.
    pResolution->setCurrentIndex(2);
    pBottom->setValue(400.0); // held to the device's range
    FindControl<QPushButton>(fixture.dialog, CScanDlg::IDC_SCAN)->click();
    // Exactly one event shows that changing the controls sends nothing by itself; only the click
    // does.
    ASSERT_EQ(fixture.events, (std::vector<CScanner::Event>{CScanner::Event::scan}));
    EXPECT_EQ(fixture.last.m_strMode, "Color");
    // The depth was not touched: 8 was preselected by matching its text against the list of 1 and
    // 8.
    EXPECT_EQ(fixture.last.m_nDepth, 8);
    EXPECT_EQ(fixture.last.m_nResolution, 300);
    ASSERT_TRUE(fixture.last.m_bSetArea);
    EXPECT_DOUBLE_EQ(fixture.last.m_dArea[2], 100.0);
    EXPECT_DOUBLE_EQ(fixture.last.m_dArea[3], 297.0);
}

// With an empty option set the constructor skips each of its form rows. Scan still works, and the
// settings come back with an empty mode, a zero resolution and no area.
TEST(ScanDlg, ADeviceWithoutOptionsGetsNoControlsForThem) {
    CScanDlgFixture fixture(CScanOptionSet{});
    for (int nId :
         {CScanDlg::IDC_MODE, CScanDlg::IDC_DEPTH, CScanDlg::IDC_RESOLUTION, CScanDlg::IDC_AREA_LEFT})
        EXPECT_EQ(FindControl(fixture.dialog, nId), nullptr) << nId;
    FindControl<QPushButton>(fixture.dialog, CScanDlg::IDC_SCAN)->click();
    EXPECT_TRUE(fixture.last.m_strMode.empty());
    EXPECT_EQ(fixture.last.m_nResolution, 0);
    EXPECT_FALSE(fixture.last.m_bSetArea);
}

// Three requests are made and checked together in order at the end: reject while idle gives close,
// Escape while scanning gives cancel, and the Close button while scanning gives close again.
TEST(ScanDlg, WhileScanningOnlyCloseIsLiveAndEscapeCancels) {
    CScanDlgFixture fixture(FlatbedOptions());
    // The dialog has to be shown, or the visibility check at the end could not tell that the
    // requests left it open.
    fixture.dialog.show();
    fixture.dialog.reject();
    fixture.dialog.SetScanning(true);
    EXPECT_FALSE(FindControl(fixture.dialog, CScanDlg::IDC_SCAN)->isEnabled());
    EXPECT_FALSE(FindControl(fixture.dialog, CScanDlg::IDC_MODE)->isEnabled());
    EXPECT_TRUE(FindControl(fixture.dialog, CScanDlg::IDC_CLOSE)->isEnabled());
    // QDialog turns the Escape key into a call of reject, so this goes through the override and
    // its scanning flag.
    QTest::keyClick(&fixture.dialog, Qt::Key_Escape);
    FindControl<QPushButton>(fixture.dialog, CScanDlg::IDC_CLOSE)->click();
    fixture.dialog.SetScanning(false);
    // The controls disabled by SetScanning(true) have to come back once the image is over.
    EXPECT_TRUE(FindControl(fixture.dialog, CScanDlg::IDC_SCAN)->isEnabled());
    EXPECT_EQ(fixture.events, (std::vector<CScanner::Event>{CScanner::Event::close, CScanner::Event::cancel,
                                                            CScanner::Event::close}));
    // The window stays until its command is done with it.
    EXPECT_TRUE(fixture.dialog.isVisible());
}

} // namespace
