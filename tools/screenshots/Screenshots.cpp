// Makes the screenshots of docs/screenshots: VOLTARI offscreen with a design drawn by its tools and
// every bar shown, and its output preview. tools/screenshots.sh builds and runs it; the folder to
// write to is $VOLTARI_SCREENSHOTS.

#include "app/tests/DesignProgramTest.h"
#include "output/tests/PrinterFixtures.h"
#include "view/FramePreview.h"
#include "view/OutputCommands.h"
#include "view/ToolCommands.h"

#include <QFileInfo>
#include <QImage>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr qint64 kMostBytes = 200 * 1024;

class Screenshots : public DesignProgramTest {
protected:
    std::unique_ptr<CPrinterService> Printers() override { return OfficeAndCutter(101); }

    void Draw(uint32_t nTool, uint32_t crLine, uint32_t crFill, std::initializer_list<CPointD> points) {
        m_pView->m_lineCurrent = {crLine, 0, 5};
        m_pView->m_fillCurrent.m_nFillType = 1;
        m_pView->m_fillCurrent.m_crFill = crFill;
        ASSERT_TRUE(m_pFrame->DispatchCommand(nTool));
        for (const CPointD& pt : points)
            ClickAt(Pixel(pt.x, pt.y));
    }

    // Writes the window's picture; a picture too large for the documentation is stored with a
    // palette, which a window's few colours allow.
    static void Save(QWidget& window, const char* pszName) {
        const char* pszFolder = std::getenv("VOLTARI_SCREENSHOTS");
        ASSERT_NE(pszFolder, nullptr) << "VOLTARI_SCREENSHOTS names the folder to write to";
        const QString strFile = QString::fromStdString((std::filesystem::path(pszFolder) / pszName).string());
        const QImage picture = window.grab().toImage();
        ASSERT_TRUE(picture.save(strFile, "PNG", 9));
        if (QFileInfo(strFile).size() > kMostBytes) {
            ASSERT_TRUE(picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                            .save(strFile, "PNG", 9));
        }
        EXPECT_LE(QFileInfo(strFile).size(), kMostBytes) << pszName;
    }
};

} // namespace

TEST_F(Screenshots, TheMainWindowWithADesignAndThePreview) {
    m_pFrame->showNormal();
    m_pFrame->resize(1280, 800);
    QTest::qWait(50);
    m_pFrame->MdiArea()->subWindowList().front()->showMaximized();
    QTest::qWait(50);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_VIEW_FIT));
    QTest::qWait(50);
    Draw(ID_DRAW_RECTANGLE, 0x00000000, 0x00F8DFCD, {{20, 150}, {90, 200}});
    Draw(ID_DRAW_CIRCLE, 0x003A3FD2, 0x008ED5F7, {{140, 175}, {165, 175}});
    Draw(ID_DRAW_ELLIPSE, 0x00D16F2F, 0x00FFFFFF, {{40, 60}, {100, 100}});
    Draw(ID_DRAW_ROUNDRECT, 0x004A9A2C, 0x00D8F0DC, {{120, 40}, {190, 110}});
    ASSERT_GE(Design().m_page.m_objects.size(), 4u);
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_DRAW_SELECT));
    // A click of the Select tool brings the Line and Fill bars up to the selection: the shape drawn last.
    ClickAt(Pixel(165, 175));
    for (QToolBar* pBar : m_pFrame->findChildren<QToolBar*>())
        ASSERT_TRUE(pBar->isVisible()) << pBar->windowTitle().toStdString();
    QTest::qWait(100);
    m_pFrame->UpdateCommandUI();
    Save(*m_pFrame, "main-window.png");

    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_OUTPUT_PREVIEW));
    CFramePreview* pPreview = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (auto* pShown = dynamic_cast<CFramePreview*>(pWidget); pShown && pShown->isVisible())
                pPreview = pShown;
        return pPreview != nullptr;
    }));
    pPreview->resize(1280, 800);
    QTest::qWait(100);
    pPreview->DispatchCommand(ID_PREVIEW_FIT);
    pPreview->UpdateCommandUI();
    QTest::qWait(100);
    Save(*pPreview, "output-preview.png");
    pPreview->DispatchCommand(ID_PREVIEW_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return m_pFrame->isVisible(); }));
}
