// The thumbnail panes inside the running program: a folder of designs the program saved, a
// drawing and image files; a click previews a design, a double click opens it as the program opens
// files, and the main frame keeps the folder.

#include "app/tests/DesignProgramTest.h"
#include "document/ImagePlacement.h"
#include "model/ImageObject.h"
#include "model/RectObject.h"
#include "platform/tests/ToolRun.h"
#include "view/BrowseDoc.h"
#include "view/BrowseFileView.h"
#include "view/BrowseFolderHint.h"
#include "view/BrowsePreView.h"
#include "view/tests/BrowseFixture.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QStatusBar>

namespace {

class BrowserProgram : public DesignProgramTest {
protected:
    void SetUp() override {
        DesignProgramTest::SetUp();
        m_folder = m_env.Path() / "designs";
        std::filesystem::create_directory(m_folder);
    }
    void Convert(std::vector<std::string> args, const std::string& strName) {
        args.insert(args.begin(), "convert");
        args.push_back((m_folder / strName).string());
        ASSERT_EQ(RunTool(args).m_nExitCode, 0) << strName;
    }
    // The current design saved under the name, then emptied again.
    void SaveDesign(const std::string& strName) {
        ASSERT_TRUE(Design().OnSaveDocument((m_folder / strName).string()));
        Design().m_page.m_objects.clear();
        Design().SetModifiedFlag(false);
    }

    std::filesystem::path m_folder;
};

} // namespace

TEST_F(BrowserProgram, AClickPreviewsADesignAndADoubleClickOpensIt) {
    Convert({"-size", "640x480", "gradient:red-blue", "-units", "PixelsPerInch", "-density", "200"},
            "photo.jpg");
    Convert({"-size", "300x200", "pattern:checkerboard", "-monochrome"}, "scan.tif");
    Convert({"-size", "64x64", "xc:orange"}, "logo.bmp");
    int32_t nDpi = 0;
    std::unique_ptr<CRasterImage> pImage = Design().LoadImageFile((m_folder / "photo.jpg").string(), &nDpi);
    ASSERT_TRUE(pImage);
    ASSERT_TRUE(PlaceImage(Design(), std::move(pImage), nDpi, {10, 10}));
    SaveDesign("photo.ZVD");
    auto pRect = std::make_unique<CRectObject>();
    pRect->m_ptCorner = {CPointD{20, 20}, CPointD{120, 20}, CPointD{120, 80}, CPointD{20, 80}};
    Design().m_page.m_objects.push_back(std::move(pRect));
    SaveDesign("a.ZVD");
    std::filesystem::copy_file(std::filesystem::path(VOLTARI_BROWSE_FIXTURES) / "wide.dxf",
                               m_folder / "wide.dxf");

    CBrowseDoc doc;
    QWidget window;
    auto* pLayout = new QHBoxLayout(&window);
    auto* pGrid = new CBrowseFileView;
    auto* pPreview = new CBrowsePreView;
    pLayout->addWidget(pGrid, 2);
    pLayout->addWidget(pPreview, 1);
    pGrid->AttachToDocument(doc);
    pPreview->AttachToDocument(doc);
    pGrid->SetHost(m_pFrame);
    window.resize(900, 500);
    window.show();

    const CBrowseFolderHint hint(m_folder);
    doc.UpdateAllViews(nullptr, &hint);
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));
    ASSERT_EQ(doc.GetItemCount(), 3);
    EXPECT_EQ(doc.GetItem(0)->GetFileName(), "a.ZVD");
    EXPECT_EQ(doc.GetItem(1)->GetFileName(), "photo.ZVD");
    EXPECT_EQ(doc.GetItem(2)->GetFileName(), "wide.dxf");
    EXPECT_EQ(m_pFrame->m_settings.m_strBrowseFolder, m_folder.string());

    const CDeviceRect rcPhoto = doc.GetCellRect(1, pGrid->m_nColumns);
    const QPoint ptPhoto((rcPhoto.left + rcPhoto.right) / 2, (rcPhoto.top + rcPhoto.bottom) / 2);
    QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, {}, ptPhoto);
    EXPECT_EQ(doc.m_nFocus, 1);
    ASSERT_TRUE(PumpUntil([&] { return pPreview->m_nLastItem == 1 && !doc.IsBusy(); }));
    QCoreApplication::processEvents();
    const QImage shown = pPreview->viewport()->grab().toImage();
    int nColoured = 0;
    for (int y = 0; y < shown.height(); y += 4)
        for (int x = 0; x < shown.width(); x += 4) {
            const QColor c = shown.pixelColor(x, y);
            nColoured += c.red() != c.green() || c.green() != c.blue();
        }
    EXPECT_GT(nColoured, 100);

    QTest::mouseDClick(pGrid->viewport(), Qt::LeftButton, {}, ptPhoto);
    const auto& documents = m_pApp->m_pDesignTemplate->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    const CKELMORNDoc& opened = static_cast<CDesignDocument&>(*documents.back()).GetDesign();
    EXPECT_EQ(std::filesystem::path(opened.GetPathName()), m_folder / "photo.ZVD");
    ASSERT_EQ(opened.m_page.m_objects.size(), 1u);
    const auto* pPhoto = dynamic_cast<const CImageObject*>(opened.m_page.m_objects.front().get());
    ASSERT_TRUE(pPhoto);
    ASSERT_TRUE(pPhoto->m_pImage);
    EXPECT_EQ(pPhoto->m_pImage->Width(), 640);
    EXPECT_EQ(pPhoto->m_pImage->Height(), 480);
    EXPECT_EQ(pPhoto->m_nResolution, 200);
}

TEST_F(BrowserProgram, TheStatusBarShowsTheScanWithTheFilesDoneAndTheBusyCursor) {
    for (const char* pszName : {"a.zvd", "b.zvd", "c.zvd"})
        SaveLineDesign(m_folder / pszName);
    CBrowseDoc doc;
    auto pRenderer = std::make_unique<CHoldingRenderer>((m_folder / "b.zvd").string());
    CHoldingRenderer& renderer = *pRenderer;
    doc.SetRenderer(std::move(pRenderer));
    doc.OnOpenDocument(m_folder);
    ASSERT_TRUE(PumpUntil([&] { return doc.GetItemCount() == 1 && renderer.m_bHolding; }));
    QStatusBar& status = *m_pFrame->statusBar();
    EXPECT_EQ(status.currentMessage(), "Loading file designs (Press ESC key to cancel)");
    const QProgressBar* pBar = status.findChild<QProgressBar*>("1");
    ASSERT_TRUE(pBar);
    EXPECT_EQ(pBar->maximum(), 3);
    EXPECT_EQ(pBar->value(), 1);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    renderer.m_bReleased = true;
    ASSERT_TRUE(PumpUntil([&] { return !doc.IsBusy(); }));
    EXPECT_EQ(doc.GetItemCount(), 3);
    EXPECT_FALSE(status.findChild<QProgressBar*>("1"));
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}
