// Scanning in the real window: SANE's test device against scanimage of the same settings, the
// source list, the scan window closed without an image, and a scripted driver for what the test
// device cannot do (refuse to start, offer more depths, send 16-bit frames).

#include "filters/testing/FilterTestFiles.h"
#include "platform/qt/ControlId.h"
#include "platform/scanner/FakeScanBackend.h"
#include "platform/scanner/qt/ScanDlg.h"
#include "platform/scanner/qt/ScanSourceDlg.h"
#include "platform/scanner/testing/SaneTestDevice.h"
#include "platform/tests/ToolRun.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace mark;

namespace {

// A hidden window does not count, so null also serves the tests as the sign that the scan window
// has closed.
CScanDlg* ScanWindow() {
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pDlg = dynamic_cast<CScanDlg*>(pWidget); pDlg && pDlg->isVisible())
            return pDlg;
    return nullptr;
}

// Works only while the scan window is showing, since the window is dereferenced unchecked. A
// missing box gives an empty list.
QStringList Choices(int nId) {
    QStringList texts;
    if (auto* pCombo = FindControl<QComboBox>(*ScanWindow(), nId))
        for (int i = 0; i < pCombo->count(); ++i)
            texts << pCombo->itemText(i);
    return texts;
}

// A failed assertion leaves only this function; the caller goes on with its next step, though the
// test is marked as failed.
void Choose(int nId, const QString& strText) {
    auto* pCombo = FindControl<QComboBox>(*ScanWindow(), nId);
    ASSERT_NE(pCombo, nullptr) << nId;
    const int nIndex = pCombo->findText(strText);
    // findText gives -1 for a text that is not listed, and setting that index would clear the
    // selection instead of choosing.
    ASSERT_GE(nIndex, 0) << strText.toStdString();
    pCombo->setCurrentIndex(nIndex);
}

// Once the scan window shows, the action works it.
void OnScanWindow(std::function<void()> action) {
    // Must be called before the command that opens the window. That command returns only when the
    // window is done with, so the timer's action has to run from the event loop in the meantime.
    QTimer::singleShot(0, [action = std::move(action)] {
        PumpUntil([] { return ScanWindow() != nullptr; });
        // If the wait ends without a window, the action is skipped, as it would otherwise work on
        // a null pointer.
        if (ScanWindow())
            action();
    });
}

// Scan pressed in the window at the mode, depth and resolution.
void ScanAt(const QString& strMode, const QString& strDepth, const QString& strResolution) {
    // The texts are captured by value because the timer fires after this function has returned and
    // its arguments may be gone.
    OnScanWindow([=] {
        Choose(CScanDlg::IDC_MODE, strMode);
        Choose(CScanDlg::IDC_DEPTH, strDepth);
        Choose(CScanDlg::IDC_RESOLUTION, strResolution);
        FindControl<QPushButton>(*ScanWindow(), CScanDlg::IDC_SCAN)->click();
    });
}

// The bitmap's rows from the top, each as long as the picture's packed row.
std::vector<uint8_t> RowsFromTop(const CDIB& dib) {
    // The packed row is rounded up to whole bytes: 157 pixels take 20 bytes at one bit and 157 at
    // eight. The bitmap's own rows may be longer, as they are padded to a multiple of four, here
    // to 160 at eight bits.
    const size_t nPacked = (size_t(dib.GetWidth()) * size_t(dib.GetBitCount()) + 7) / 8;
    // The pixels follow the 40-byte header and a palette of four bytes per entry, so with two
    // entries they begin at byte 48.
    const uint8_t* pBits = dib.GetBlock().data() + 40 + 4 * size_t(dib.PaletteSize());
    std::vector<uint8_t> rows;
    // The bitmap stores its bottom row first, so the walk starts at the last stored row. Only the
    // packed part is copied, leaving out padding that the reference does not have.
    for (int32_t y = dib.GetHeight() - 1; y >= 0; --y)
        rows.insert(rows.end(), pBits + size_t(y) * dib.GetStride(),
                    pBits + size_t(y) * dib.GetStride() + nPacked);
    return rows;
}

class MarkScanSane : public ::testing::Test {
protected:
    // Removing the folder in the destructor also covers tests that an assertion ends early. The
    // body runs before the members are destroyed, so mark still exists at that moment.
    ~MarkScanSane() override { std::filesystem::remove_all(SaneConfigFolder()); }

    CMarkFixture m_mark;
};

} // namespace

TEST_F(MarkScanSane, TheSourceListShowsTheTestDevicesAndKeepsTheChoice) {
    // The configuration is written before mark starts, so that SANE finds the test devices when it
    // is first used.
    ASSERT_TRUE(WriteSaneTestConfig("Grid"));
    ASSERT_TRUE(m_mark.Start());
    ASSERT_TRUE(m_mark.App().TwainReady());
    QStringList listed;
    // The first pass picks the second row and confirms; the second only reads the list and
    // cancels.
    for (const int nRow : {1, -1}) {
        // The row is captured by value. The rest may be captured by reference because the action
        // runs inside the Dispatch below, while the locals still exist.
        QTimer::singleShot(0, [&, nRow] {
            PumpUntil([] { return dynamic_cast<CScanSourceDlg*>(QApplication::activeModalWidget()); });
            auto* pDlg = dynamic_cast<CScanSourceDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            auto* pList = FindControl<QListWidget>(*pDlg, CScanSourceDlg::IDC_SOURCE_LIST);
            // Both passes fill the same list, so after the loop it holds what the second one saw.
            listed.clear();
            // A star marks the selected row, which lets the check below see text and selection in
            // one string.
            for (int i = 0; i < pList->count(); ++i)
                listed << pList->item(i)->text() + (pList->item(i)->isSelected() ? "*" : "");
            if (nRow >= 0) {
                pList->setCurrentRow(nRow);
                FindControl<QPushButton>(*pDlg, IDOK)->click();
            } else {
                pDlg->reject();
            }
        });
        ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_SELECT));
    }
    // The second time the choice of the first is the current one.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].contains(QStringLiteral("test:0")));
    EXPECT_TRUE(listed[1].contains(QStringLiteral("test:1")));
    EXPECT_TRUE(listed[1].endsWith('*'));
    EXPECT_TRUE(m_mark.m_prompter.Shown().empty());
}

TEST_F(MarkScanSane, AScanBecomesTheSourceImageAsScanimageGivesIt) {
    ASSERT_TRUE(WriteSaneTestConfig("Grid"));
    ASSERT_TRUE(m_mark.Start());
    struct CCase {
        const char* pszDepth;
        int nBits;
    };
    // The depth is kept twice: as the text that scanimage and the window's box take, and as the
    // number that the bitmap reports.
    for (const CCase& c : {CCase{"8", 8}, CCase{"1", 1}}) {
        const CToolRun peer = RunTool({"scanimage", "-d", "test:0", "--mode", "Gray", "--depth", c.pszDepth,
                                       "--resolution", "50", "--test-picture", "Grid", "--format=pnm"});
        ASSERT_EQ(peer.m_nExitCode, 0);
        // Parsing takes the header off, leaving rows from the top without padding, the same form
        // that RowsFromTop makes.
        const PnmImage reference = PnmImage::Parse(Bytes(peer.m_strOutput.begin(), peer.m_strOutput.end()));
        ScanAt(QStringLiteral("Gray"), QString::fromUtf8(c.pszDepth), QStringLiteral("50"));
        ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_ACQUIRE));
        ASSERT_TRUE(m_mark.m_prompter.Shown().empty()) << m_mark.PromptTexts().front();
        EXPECT_EQ(m_mark.View().GetMode(), CMarkView::modeImage) << c.pszDepth;
        EXPECT_EQ(m_mark.Title(), "Unbenannt - Lintora");
        EXPECT_EQ(ScanWindow(), nullptr);
        const CDIB& source = m_mark.View().Conversion().m_source;
        EXPECT_EQ(source.GetWidth(), 157) << c.pszDepth;
        EXPECT_EQ(source.GetHeight(), 196) << c.pszDepth;
        EXPECT_EQ(source.GetBitCount(), c.nBits) << c.pszDepth;
        // 50 dots per inch are 50 / 0.0254 = 1968.5 per metre, rounded up.
        EXPECT_EQ(source.GetXPelsPerMeter(), 1969) << c.pszDepth;
        ASSERT_EQ(reference.width, 157u);
        EXPECT_TRUE(RowsFromTop(source) == reference.raster) << c.pszDepth;
        // The picture is no mirror of itself: rows the wrong way round would show.
        const size_t nRow = reference.raster.size() / reference.height;
        Bytes mirrored;
        // The row index is unsigned, so it is tested before it is lowered: the body sees the last
        // row first and row 0 last, and the loop ends without wrapping.
        for (size_t r = reference.height; r-- > 0;)
            mirrored.insert(mirrored.end(), reference.raster.begin() + long(r * nRow),
                            reference.raster.begin() + long((r + 1) * nRow));
        EXPECT_FALSE(mirrored == reference.raster) << c.pszDepth;
        if (c.nBits == 1) {
            // One bit keeps its rows with 1 for black, white being the first colour.
            EXPECT_EQ(source.GetBlock()[40], 0xFF);
            // Entry 1 starts four bytes after entry 0, so this byte belongs to black.
            EXPECT_EQ(source.GetBlock()[44], 0x00);
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{78, 100}})
                EXPECT_EQ(m_mark.View().Conversion().m_binary.GetPixel(x, y), source.GetPixel(x, y));
        }
    }
}

TEST_F(MarkScanSane, ClosingTheScanWindowBringsNoImageAndNoMessage) {
    ASSERT_TRUE(WriteSaneTestConfig("Grid"));
    ASSERT_TRUE(m_mark.Start());
    // The button is pressed from the timer while Dispatch is still inside the scan window.
    OnScanWindow([] { FindControl<QPushButton>(*ScanWindow(), CScanDlg::IDC_CLOSE)->click(); });
    ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_ACQUIRE));
    EXPECT_TRUE(m_mark.m_prompter.Shown().empty());
    EXPECT_EQ(m_mark.View().GetMode(), CMarkView::modeNone);
    EXPECT_EQ(ScanWindow(), nullptr);
    // The frame has to be usable again once the scan window has gone, even though no image came.
    EXPECT_TRUE(m_mark.Frame().isEnabled());
}

namespace {

// mark over a scripted driver.
class MarkScanScripted : public ::testing::Test {
protected:
    void Start() {
        auto pBackend = std::make_unique<CFakeScanBackend>();
        // Ownership moves into mark below; this plain pointer lets the tests change the driver's
        // behaviour and read its call counts, and is good only as long as mark keeps the driver.
        m_pBackend = pBackend.get();
        m_pBackend->m_options.m_modes = {"Gray"};
        m_pBackend->m_options.m_depths = {1, 8, 16};
        // The driver starts at 16 bits on purpose, a depth that the window does not offer.
        m_pBackend->m_options.m_nDepth = 16;
        m_pBackend->m_options.m_resolutions = {100};
        // The factory moves the driver out of a local variable that it holds by reference, so it
        // has to be called before Start returns, and a second call would get null.
        m_mark.m_pApp = StartMark({{}, m_mark.m_programFolder, m_mark.m_prompter, [&pBackend] {
                                       return std::unique_ptr<CScanBackend>(std::move(pBackend));
                                   }});
        ASSERT_TRUE(m_mark.m_pApp);
    }
    static CFakeScanImage Frame(int32_t nDepth) {
        CFakeScanImage image;
        image.m_frame.m_nPixelsPerLine = 20;
        // Lines have no padding: 20 pixels take 40 bytes at 16 bits and 20 at eight. The division
        // is exact for these two depths, the only ones the tests ask for.
        image.m_frame.m_nBytesPerLine = 20 * nDepth / 8;
        image.m_frame.m_nLines = 10;
        image.m_frame.m_nDepth = nDepth;
        image.m_data.assign(size_t(image.m_frame.m_nBytesPerLine) * 10, 0x80);
        return image;
    }

    CMarkFixture m_mark;
    CFakeScanBackend* m_pBackend = nullptr;
};

} // namespace

TEST_F(MarkScanScripted, ADriverThatWillNotStartIsSaidSo) {
    ASSERT_NO_FATAL_FAILURE(Start());
    m_pBackend->m_bFailInit = true;
    // One answer for each of the two commands, which report the same failure in different words.
    m_mark.m_prompter.QueueAnswer(IDOK);
    m_mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_SELECT));
    ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_ACQUIRE));
    EXPECT_EQ(m_mark.PromptTexts(), (std::vector<std::string>{"Kein Twain-Treiber vorhanden.",
                                                              "Fehler beim Öffnen des TWAIN Managers"}));
    m_pBackend->m_bFailInit = false;
    m_pBackend->m_bFailOpen = true;
    m_mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_ACQUIRE));
    EXPECT_EQ(m_mark.PromptTexts().back(), "Fehler beim Öffnen der TWAIN Quelle");
    // The driver that opened was closed again after the source failed.
    EXPECT_EQ(m_pBackend->m_calls.m_nInits, 3);
    EXPECT_EQ(m_pBackend->m_calls.m_nExits, 1);
}

TEST_F(MarkScanScripted, OnlyOneAndEightBitsAreOfferedAndOtherFramesRefused) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The frames are delivered in this order: the first scan gets the 16-bit one, which is
    // refused, and the second gets the 8-bit one.
    m_pBackend->m_images = {Frame(16), Frame(8)};
    QStringList depths;
    OnScanWindow([&] {
        // Read while the window is open, since the boxes are gone once the scan has ended.
        depths = Choices(CScanDlg::IDC_DEPTH);
        FindControl<QPushButton>(*ScanWindow(), CScanDlg::IDC_SCAN)->click();
    });
    m_mark.m_prompter.QueueAnswer(IDOK);
    ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_ACQUIRE));
    EXPECT_EQ(depths, (QStringList{"1", "8"}));
    EXPECT_EQ(m_mark.PromptTexts(), std::vector<std::string>{"TWAIN Quellzugriffsfehler"});
    EXPECT_EQ(m_mark.View().GetMode(), CMarkView::modeNone);
    // The driver's depth of 16 is not offered: the window starts at the first one that is.
    EXPECT_EQ(m_pBackend->m_calls.m_applied.back().m_nDepth, 1);
    // A refused frame must leave the scanner closed, or the second scan below would not start from
    // a clean state.
    EXPECT_TRUE(m_mark.App().Context().m_pScanner->IsClosed());

    // The next frame comes in.
    OnScanWindow([] { FindControl<QPushButton>(*ScanWindow(), CScanDlg::IDC_SCAN)->click(); });
    ASSERT_TRUE(m_mark.Dispatch(ID_TWAIN_ACQUIRE));
    EXPECT_EQ(m_mark.View().GetMode(), CMarkView::modeImage);
    // The frame is filled with 0x80, and a grey of 0x80 has that value in all three colour parts.
    EXPECT_EQ(m_mark.View().Conversion().m_source.GetPixel(3, 3), 0x808080u);
}
