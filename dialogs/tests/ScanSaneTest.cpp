// Scanning through the program's windows, driven by their control ids: on SANE's test device, with
// scanimage of the same settings as the reference, and on a scripted driver.
#include "exchange/ScanCommand.h"
#include "filters/testing/FilterTestFiles.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"
#include "platform/scanner/FakeScanBackend.h"
#include "platform/scanner/SaneBackend.h"
#include "platform/scanner/qt/QtScanUi.h"
#include "platform/scanner/qt/ScanSourceDlg.h"
#include "platform/scanner/testing/SaneTestDevice.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The scan command with the program's windows over a driver; the windows are found and driven by
// their ids.
class CScanWindowFixture : public CQtAppFirst, public ::testing::Test {
protected:
    explicit CScanWindowFixture(std::unique_ptr<CScanBackend> pBackend) : m_scanner(std::move(pBackend)) {}

    PnmImage Reference(const std::string& strMode, int nResolution, const std::string& strPicture) {
        return PnmImage::Parse(
            CommandOutput({"scanimage", "-d", "test:0", "--mode", strMode, "--depth", "8", "--resolution",
                           std::to_string(nResolution), "--test-picture", strPicture, "--format=pnm"},
                          {.m_variables = {"SANE_CONFIG_DIR=" + SaneConfigFolder().string()}}));
    }
    static CScanDlg* ScanWindow() {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pDlg = dynamic_cast<CScanDlg*>(pWidget); pDlg && pDlg->isVisible())
                return pDlg;
        return nullptr;
    }
    static void Choose(int nId, const QString& strText) {
        auto* pCombo = FindControl<QComboBox>(*ScanWindow(), nId);
        ASSERT_NE(pCombo, nullptr) << nId;
        const int nIndex = pCombo->findText(strText);
        ASSERT_GE(nIndex, 0) << strText.toStdString();
        pCombo->setCurrentIndex(nIndex);
    }
    // Acquire with the window set to the mode, depth and resolution, Scan pressed; the step runs at
    // each timer tick while the command runs.
    int Acquire(const QString& strMode, const QString& strDepth, const QString& strResolution,
                std::function<void(CScanDlg&)> step = {}) {
        QTimer::singleShot(0, [&] {
            ASSERT_NE(ScanWindow(), nullptr);
            Choose(CScanDlg::IDC_MODE, strMode);
            Choose(CScanDlg::IDC_DEPTH, strDepth);
            Choose(CScanDlg::IDC_RESOLUTION, strResolution);
            FindControl<QPushButton>(*ScanWindow(), CScanDlg::IDC_SCAN)->click();
        });
        QTimer ticks;
        if (step) {
            QObject::connect(&ticks, &QTimer::timeout, [&] {
                if (CScanDlg* pDlg = ScanWindow())
                    step(*pDlg);
            });
            ticks.start(0);
        }
        m_pCommand =
            std::make_unique<CScanCommand>(m_scanner, std::make_unique<CQtScanUi>(&m_mainWindow), m_prompter);
        return m_pCommand->Acquire();
    }

    QWidget m_mainWindow;
    CScanner m_scanner;
    CScriptedPrompter m_prompter;
    std::unique_ptr<CScanCommand> m_pCommand;
};

class ScanSane : public CScanWindowFixture {
protected:
    ScanSane() : CScanWindowFixture(std::make_unique<CSaneBackend>()) {}
    ~ScanSane() override { std::filesystem::remove_all(SaneConfigFolder()); }
};

TEST_F(ScanSane, SelectSourceListsTheTestDevicesAndKeepsTheChoice) {
    ASSERT_TRUE(WriteSaneTestConfig("Grid"));
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* pDlg = dynamic_cast<CScanSourceDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        auto* pList = FindControl<QListWidget>(*pDlg, CScanSourceDlg::IDC_SOURCE_LIST);
        for (int i = 0; i < pList->count(); ++i)
            listed << pList->item(i)->text();
        pList->setCurrentRow(1);
        FindControl<QPushButton>(*pDlg, IDOK)->click();
    });
    CScanCommand command(m_scanner, std::make_unique<CQtScanUi>(&m_mainWindow), m_prompter);
    EXPECT_EQ(command.SelectSource(), 1);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].contains(QStringLiteral("test:0")));
    EXPECT_TRUE(listed[1].contains(QStringLiteral("test:1")));
    EXPECT_EQ(m_scanner.GetDefaultSource(), "test:1");
    EXPECT_TRUE(m_prompter.Shown().empty());
}

// The image equals scanimage's, grey as it is and colour turned to blue first.
TEST_F(ScanSane, AcquireGivesThePixelsScanimageGives) {
    const struct {
        const char* pszMode;
        const char* pszPicture;
        int nChannels;
    } cases[] = {{"Gray", "Grid", 1}, {"Color", "Color pattern", 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSaneTestConfig(c.pszPicture));
        const PnmImage reference = Reference(c.pszMode, 50, c.pszPicture);
        ASSERT_EQ(Acquire(c.pszMode, "8", "50"), 1) << c.pszMode;
        ASSERT_NE(m_pCommand->m_pResultImage, nullptr) << c.pszMode;
        CRasterImage& image = *m_pCommand->m_pResultImage;
        EXPECT_EQ(image.Width(), 157);
        EXPECT_EQ(image.Height(), 196);
        EXPECT_EQ(m_pCommand->m_nResultResolution, 50);
        ASSERT_EQ(reference.width, 157u);
        ASSERT_EQ(reference.height, 196u);
        ASSERT_TRUE(image.BeginRead(0, 0));
        Bytes pixels;
        std::vector<uint8_t> row(size_t(image.RowStride()));
        for (int32_t y = 0; y < image.Height(); ++y) {
            ASSERT_EQ(image.ReadRows(row.data(), 1), 1);
            for (int32_t x = 0; x < image.Width(); ++x)
                for (int k = c.nChannels - 1; k >= 0; --k)
                    pixels.push_back(row[size_t(x * c.nChannels + k)]);
        }
        image.EndPutRows(true);
        EXPECT_TRUE(pixels == reference.raster) << c.pszMode;
        EXPECT_TRUE(m_prompter.Shown().empty());
        EXPECT_TRUE(m_mainWindow.isEnabled());
        EXPECT_EQ(ScanWindow(), nullptr);
    }
}

TEST_F(ScanSane, SixteenBitsAreNotSupported) {
    ASSERT_TRUE(WriteSaneTestConfig("Grid"));
    m_prompter.QueueAnswer(IDOK);
    EXPECT_EQ(Acquire("Gray", "16", "50"), 0);
    ASSERT_EQ(m_prompter.Shown().size(), 1u);
    EXPECT_EQ(m_prompter.Shown()[0].m_strText, "The specified image is not supported.");
    EXPECT_EQ(m_pCommand->m_pResultImage, nullptr);
    EXPECT_TRUE(m_scanner.IsClosed());
}

// Timer events arrive between the blocks of an image.
TEST_F(ScanSane, TheWindowStaysAliveWhileTheImageComesIn) {
    ASSERT_TRUE(WriteSaneTestConfig("Grid"));
    int nTicksWhileScanning = 0;
    ASSERT_EQ(Acquire("Gray", "8", "300", [&](CScanDlg& dlg) { nTicksWhileScanning += dlg.IsScanning(); }),
              1);
    EXPECT_GE(nTicksWhileScanning, 3);
    ASSERT_NE(m_pCommand->m_pResultImage, nullptr);
    EXPECT_EQ(m_pCommand->m_pResultImage->Width(), 944);
    EXPECT_EQ(m_pCommand->m_pResultImage->Height(), 1181);
}

// Stopping the test device's reader in the middle of an image can leave a lock of the C library
// held, so the window's Escape and Close during a scan are driven over a scripted driver.
class ScanScripted : public CScanWindowFixture {
protected:
    ScanScripted() : CScanWindowFixture(MakeBackend()) {}
    static std::unique_ptr<CScanBackend> MakeBackend() {
        auto pBackend = std::make_unique<CFakeScanBackend>();
        pBackend->m_options.m_modes = {"Gray"};
        pBackend->m_options.m_depths = {8};
        pBackend->m_options.m_resolutions = {300};
        CFakeScanImage image;
        image.m_frame.m_nPixelsPerLine = image.m_frame.m_nBytesPerLine = 200;
        image.m_frame.m_nLines = 200;
        image.m_frame.m_nDepth = 8;
        image.m_frame.m_nPreferredBlock = 1000;
        image.m_data.assign(200 * 200, 0x55);
        pBackend->m_images = {image, image};
        return pBackend;
    }
};

// Escape drops the image and leaves the window up for another scan, Close ends the command;
// neither leaves a half image.
TEST_F(ScanScripted, EscapeOrCloseEndTheScanWithoutAHalfImage) {
    for (bool bEscape : {true, false}) {
        int nTicksWhileScanning = 0;
        bool bEscaped = false;
        const int nResult = Acquire("Gray", "8", "300", [&](CScanDlg& dlg) {
            if (dlg.IsScanning() && ++nTicksWhileScanning == 3) {
                if (bEscape)
                    QTest::keyClick(&dlg, Qt::Key_Escape);
                else
                    FindControl<QPushButton>(dlg, CScanDlg::IDC_CLOSE)->click();
                bEscaped = bEscape;
            } else if (!dlg.IsScanning() && bEscaped) {
                // Back in the window after the cancelled image: the user closes it.
                FindControl<QPushButton>(dlg, CScanDlg::IDC_CLOSE)->click();
            }
        });
        EXPECT_EQ(nResult, 1) << bEscape;
        EXPECT_GE(nTicksWhileScanning, 3) << bEscape;
        EXPECT_EQ(m_pCommand->m_pResultImage, nullptr) << bEscape;
        EXPECT_TRUE(m_prompter.Shown().empty()) << bEscape;
        EXPECT_TRUE(m_scanner.IsClosed());
        EXPECT_TRUE(m_mainWindow.isEnabled());
        EXPECT_EQ(ScanWindow(), nullptr);
    }
}

} // namespace
