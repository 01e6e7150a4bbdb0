// The program as it starts for the user: the design document, its frame and its editing view.

#include "app/ChildFrame.h"
#include "app/DesignDocument.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/BoxWatch.h"
#include "app/tests/NewDesign.h"
#include "common/SettingsContext.h"
#include "document/DocumentFile.h"
#include "exchange/metafile/MetaFileDC.h"
#include "exchange/metafile/tests/EmfBuilder.h"
#include "model/ImageObject.h"
#include "model/Layer.h"
#include "model/MetafileObject.h"
#include "model/RectObject.h"
#include "output/AppPrinter.h"
#include "output/tests/PrinterFixtures.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/tests/QtTestApp.h"
#include "raster/ColorImage.h"
#include "view/KELMORNView.h"
#include "view/PageFrame.h"

#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QTimer>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Pen colours keep red in the low byte. QRgb keeps it in the third byte, so the checks on grabbed
// images use qRgb(255, 0, 0) for the same red.
constexpr uint32_t kRed = 0x0000FF;

// The layer list of a drawing: layer "0" alone.
CLayerList OneLayer() {
    CLayerList layers;
    CLayer layer;
    layer.m_strName = "0";
    layers.AddTail(layer);
    return layers;
}

// A saved drawing: one red rectangle from (50, 60) to (150, 120) mm, on the default page unless
// the settings give another.
std::filesystem::path SaveDrawing(const CAppTestEnvironment& env, const std::string& strName,
                                  CJobSettings jobSettings = {}) {
    // The settings are taken by value, so a test can pass its own page size and still use its copy
    // afterwards.
    CLayerList layers = OneLayer();
    CDrawPage page;
    auto pRect = std::make_unique<CRectObject>();
    // The corners run anticlockwise from the bottom left, with y pointing up. The frame is given
    // the same four points, since the rectangle is not rotated.
    pRect->m_ptCorner = {CPointD{50, 60}, CPointD{150, 60}, CPointD{150, 120}, CPointD{50, 120}};
    pRect->m_ptFrame = pRect->m_ptCorner;
    pRect->m_crPen = kRed;
    pRect->m_nLineWidth = 10; // a millimetre: a few pixels at any fitted zoom
    page.m_objects.push_back(std::move(pRect));
    const std::filesystem::path file = env.Path() / strName;
    // EXPECT is used because ASSERT returns without a value and so compiles only in void
    // functions. A failed save is reported, and the path is returned all the same.
    EXPECT_EQ(SaveDocument(file.string(), layers, page, jobSettings), DocSaveResult::saved);
    return file;
}

// A saved drawing holding a 600 x 300 colour picture of four blocks, red and green above blue and
// yellow, placed from (30, 50) to (230, 150) mm: 3 pixels a millimetre.
constexpr double kPictureLeft = 30, kPictureBottom = 50, kPictureWidth = 200, kPictureHeight = 100;
// The first index is the row of blocks counted from the top, the second the column from the left.
// The probes in the zoom test use the same order.
const QRgb kBlockColours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};

// Fills the picture one row at a time from the top, wraps it in an image object with a matching
// frame and saves it as the only object of a page.
std::filesystem::path SavePictureDrawing(const CAppTestEnvironment& env) {
    auto pImage = std::make_unique<CColorImage>();
    EXPECT_TRUE(pImage->Create(600, 300, nullptr, 0, false, false, 0, false, 0));
    // One buffer serves all rows. Its size comes from the image's own stride, which is what
    // AppendRows reads by, not from 3 * 600.
    std::vector<uint8_t> row(size_t(pImage->RowStride()));
    for (int32_t y = 0; y < 300; ++y) {
        for (int32_t x = 0; x < 600; ++x) {
            // Integer division picks the block: pixel x = 300, y = 149 gives row 0 and column 1,
            // which is green.
            const QRgb colour = kBlockColours[y / 150][x / 300];
            // A pixel is stored as blue, green, red, so the channels are written in that order;
            // swapping them would turn the red block blue.
            row[3 * size_t(x)] = uint8_t(qBlue(colour));
            row[3 * size_t(x) + 1] = uint8_t(qGreen(colour));
            row[3 * size_t(x) + 2] = uint8_t(qRed(colour));
        }
        EXPECT_EQ(pImage->AppendRows(row.data(), 1), 1);
    }
    // The rows are finished here, before the image is handed to the object and saved.
    pImage->EndPutRows(true);
    auto pObject = std::make_unique<CImageObject>();
    pObject->m_ptPosition = {kPictureLeft, kPictureBottom};
    pObject->m_dWidth = kPictureWidth;
    pObject->m_dHeight = kPictureHeight;
    // The resolution in dots an inch agrees with the placement: 600 pixels over 200 mm are 3 a
    // millimetre, and 3 * 25.4 = 76.2.
    pObject->m_nResolution = 76;
    const double right = kPictureLeft + kPictureWidth, top = kPictureBottom + kPictureHeight;
    pObject->m_ptFrame = {CPointD{kPictureLeft, kPictureBottom}, CPointD{right, kPictureBottom},
                          CPointD{right, top}, CPointD{kPictureLeft, top}};
    // The object takes over the image, so pImage is empty from here on.
    pObject->m_pImage = std::move(pImage);
    CLayerList layers;
    CLayer layer;
    layer.m_strName = "0";
    layers.AddTail(layer);
    CDrawPage page;
    page.m_objects.push_back(std::move(pObject));
    const std::filesystem::path file = env.Path() / "picture.ZVD";
    CJobSettings jobSettings;
    EXPECT_EQ(SaveDocument(file.string(), layers, page, jobSettings), DocSaveResult::saved);
    return file;
}

// Builds the program object without starting it; each test calls InitInstance itself, so it can
// check the result. TestApp comes first because Qt widgets need an application object. The
// arguments stand for the command line, such as the path of a drawing to open.
std::unique_ptr<CMainApp> StartVoltari(std::vector<std::string> args,
                                       std::unique_ptr<CPrinterService> pPrinters = nullptr) {
    TestApp();
    return std::make_unique<CMainApp>(std::move(args), "VOLTARI", std::make_unique<CDesignFactory>(),
                                      std::move(pPrinters));
}

// An office printer, the system's default, and a cutter's queue of model 101.
std::unique_ptr<CFakePrinterService> OfficeAndCutter() {
    auto pService = std::make_unique<CFakePrinterService>();
    pService->AddPrinter(OfficePrinter("office"));
    pService->AddPrinter(CutterPrinter("cutter", 101));
    pService->SetDefaultPrinter("office");
    return pService;
}

// The template must already hold a document, since the first one is taken without a check. The
// cast relies on the documents having been made by the CDesignFactory passed in StartVoltari.
CKELMORNDoc& OnlyDesign(CMainApp& app) {
    return static_cast<CDesignDocument&>(*app.m_pDesignTemplate->GetDocuments().front()).GetDesign();
}

// The next file dialog chooses the file.
void AnswerFileDialog(const std::filesystem::path& file) {
    // The command that opens the dialog does not return until the dialog closes, so this has to be
    // called before it. The timer fires once an event loop runs, and the lambda then waits until
    // the dialog is the active modal widget. The path is captured by value because this function
    // has returned by that time.
    QTimer::singleShot(0, [file] {
        PumpUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
        if (auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            pDialog->selectFile(QString::fromStdString(file.string()));
            // QFileDialog's accept is protected, so it is reached by name through the meta-object
            // system.
            QMetaObject::invokeMethod(pDialog, "accept");
        }
    });
}

// Gives null unless there is exactly one document with exactly one view. That lets a test poll it
// while a document is still on its way, as the second start does.
CKELMORNView* OnlyView(CMainApp& app) {
    const auto& documents = app.m_pDesignTemplate->GetDocuments();
    if (documents.size() != 1 || documents.front()->GetViews().size() != 1)
        return nullptr;
    return dynamic_cast<CKELMORNView*>(documents.front()->GetViews().front());
}

// The only view, its frame maximized and its viewport shown; none when that does not come about.
CKELMORNView* ShownMaximized(CMainApp& app) {
    CKELMORNView* pView = OnlyView(app);
    if (!pView)
        return nullptr;
    app.MainFrame()->MdiArea()->subWindowList().front()->showMaximized();
    // Maximizing takes effect through events, so the size is awaited. More than 200 pixels of
    // width counts as laid out.
    if (!PumpUntil([&] { return pView->viewport()->width() > 200 && pView->viewport()->isVisible(); }))
        return nullptr;
    // Lets events run a little longer, so that late resizes and paints are over before a test
    // measures or grabs the view.
    QTest::qWait(20);
    return pView;
}

// Looks at the square of pixels around the point: 25 with the default reach of 2, and 9 with a
// reach of 1. Pixels outside the image are passed over, so a point well off the image gives false.
// The alpha byte is masked out on both sides.
bool HasColorNear(const QImage& image, CDevicePoint pt, QRgb rgb, int nReach = 2) {
    for (int dy = -nReach; dy <= nReach; ++dy)
        for (int dx = -nReach; dx <= nReach; ++dx)
            if (image.rect().contains(pt.x + dx, pt.y + dy) &&
                (image.pixel(pt.x + dx, pt.y + dy) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

TEST(VoltariProgram, StartsWithAnEmptyDocumentAreaAndMakesDesignDocuments) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({});
    ASSERT_TRUE(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return pFrame->isVisible() && pFrame->MdiArea()->isVisible(); }));
    EXPECT_TRUE(pFrame->MdiArea()->subWindowList().empty());
    const QImage image = pFrame->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QPoint areaCentre = pFrame->MdiArea()->mapTo(pFrame, pFrame->MdiArea()->rect().center());
    // With no child window open, the middle of the document area has to show the area's own
    // background colour.
    EXPECT_EQ(image.pixel(areaCentre), pFrame->MdiArea()->background().color().rgb());

    ASSERT_TRUE(NewDesign(*pFrame));
    ASSERT_TRUE(OnlyView(*pApp));
    EXPECT_EQ(pApp->m_pDesignTemplate->GetDocuments().front()->GetTitle(), "Untitled1");
    auto* pChild = dynamic_cast<CChildFrame*>(OnlyView(*pApp)->GetParentFrame());
    ASSERT_TRUE(pChild);
    EXPECT_EQ(pChild->windowTitle(), "Untitled1");
    // Marking the design as modified has to reach the child frame's title, which gains " *" after
    // the name.
    static_cast<CDesignDocument*>(pApp->m_pDesignTemplate->GetDocuments().front().get())
        ->GetDesign()
        .SetModifiedFlag();
    EXPECT_EQ(pChild->windowTitle(), "Untitled1 *");
}

TEST(VoltariProgram, ASecondStartHandsItsSavedDrawingToTheFirst) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({});
    ASSERT_TRUE(pApp->InitInstance());
    const std::filesystem::path file = SaveDrawing(env, "hand.ZVD");
    // The first instance is minimized so that its coming up again at the end can be seen.
    pApp->MainFrame()->showMinimized();
    ASSERT_TRUE(PumpUntil([&] { return pApp->MainFrame()->isMinimized(); }));

    QProcess second;
    // The second start gets a bare file name and finds it through its working directory. The first
    // instance has to end up with the full path, so the name must be resolved before or while it
    // is handed over.
    second.setWorkingDirectory(QString::fromStdString(env.Path().string()));
    // The child's output goes straight to this process's own, where its messages appear beside the
    // test's.
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QString::fromStdString((GetSettingsContext().m_programFolder / "VOLTARI").string()),
                 {"hand.ZVD"});
    // Waiting pumps this process's events, which lets the first instance answer while the second
    // is still running. A blocking wait on the process would hold up that answer.
    ASSERT_TRUE(PumpUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The drawing may arrive after the second process has ended, so the view is awaited
    // separately.
    ASSERT_TRUE(PumpUntil([&] { return OnlyView(*pApp) != nullptr; }));
    EXPECT_EQ(pApp->m_pDesignTemplate->GetDocuments().front()->GetPathName(), file);
    EXPECT_EQ(OnlyView(*pApp)->GetDesignDocument().m_page.m_objects.size(), 1u);
    // The running instance came up to take it.
    EXPECT_FALSE(pApp->MainFrame()->isMinimized());
}

TEST(VoltariProgram, ASavedDrawingShowsItsPageShadowAndObjectsWhereTheZoomPutsThem) {
    CAppTestEnvironment env;
    const std::filesystem::path file = SaveDrawing(env, "drawing.ZVD");
    auto pApp = StartVoltari({file.string()});
    ASSERT_TRUE(pApp->InitInstance());
    CKELMORNView* pView = ShownMaximized(*pApp);
    ASSERT_TRUE(pView);
    // The cut area's frame would lie over the page's left edge.
    pView->m_bShowCutArea = false;
    // Fitting comes after maximizing, since the zoom depends on the size of the viewport.
    pView->ZoomToFit();
    // RGB32 gives the pixels one known layout, whatever format the screen grab came in.
    const QImage image = pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(image.isNull());

    const CKELMORNDoc& doc = pView->GetDesignDocument();
    const double dWidth = doc.m_jobSettings.m_output.m_dDocWidth;
    const double dHeight = doc.m_jobSettings.m_output.m_dDocHeight;
    ASSERT_GT(dWidth, 0);
    // Model millimetres (y up) to document units (y down) to client pixels.
    const auto toClient = [&](double x, double y) {
        // A millimetre is 1000 document units, and y is turned over: on a page 200 mm high, the
        // model point (20, 30) becomes (20000, 170000).
        return pView->DocToClient(
            {static_cast<int32_t>(x * 1000), static_cast<int32_t>((dHeight - y) * 1000)});
    };
    const CDevicePoint topLeft = toClient(0, dHeight);
    const CDevicePoint bottomRight = toClient(dWidth, 0);
    const QRgb frame = qRgb(0x60, 0x60, 0x60);
    // The middle of the sheet's top edge and of its left edge are probed, each within one pixel,
    // for the grey of the page frame.
    EXPECT_TRUE(HasColorNear(image, {(topLeft.x + bottomRight.x) / 2, topLeft.y}, frame, 1));
    EXPECT_TRUE(HasColorNear(image, {topLeft.x, (topLeft.y + bottomRight.y) / 2}, frame, 1));
    // The sheet itself shows the background.
    EXPECT_EQ(image.pixel(toClient(20, 30).x, toClient(20, 30).y) & 0xFFFFFF, 0xFFFFFFu);
    // The shadow lies right of and below the sheet, not above or left of it.
    EXPECT_TRUE(HasColorNear(image, {bottomRight.x + 2, (topLeft.y + bottomRight.y) / 2}, frame, 1));
    EXPECT_TRUE(HasColorNear(image, {(topLeft.x + bottomRight.x) / 2, bottomRight.y + 2}, frame, 1));
    // Three pixels out with a reach of one covers the pixels two to four away from the edge, so
    // the frame line itself cannot be mistaken for a shadow.
    EXPECT_FALSE(HasColorNear(image, {topLeft.x - 3, (topLeft.y + bottomRight.y) / 2}, frame, 1));
    EXPECT_FALSE(HasColorNear(image, {(topLeft.x + bottomRight.x) / 2, topLeft.y - 3}, frame, 1));
    // The rectangle's strokes; its inside and the sheet around it stay white.
    const QRgb red = qRgb(255, 0, 0);
    // The four points are the middles of the rectangle's sides, in the order bottom, top, left,
    // right.
    for (const auto& [x, y] :
         {std::pair{100.0, 60.0}, std::pair{100.0, 120.0}, std::pair{50.0, 90.0}, std::pair{150.0, 90.0}})
        EXPECT_TRUE(HasColorNear(image, toClient(x, y), red)) << x << "," << y;
    EXPECT_FALSE(HasColorNear(image, toClient(100, 90), red));
    EXPECT_FALSE(HasColorNear(image, toClient(20, 30), red));

    // The position pane of the main frame follows the pointer over the view.
    const CDevicePoint ptPointer = toClient(100, 90);
    QTest::mouseMove(pView->viewport(), QPoint(ptPointer.x, ptPointer.y));
    // Refreshes the panes at once, so the text read next belongs to the pointer position just set.
    pApp->MainFrame()->UpdateCommandUI();
    const auto* pPane = pApp->MainFrame()->findChild<QLabel*>("40001");
    ASSERT_TRUE(pPane);
    // The expected text starts from the whole client pixel and not from 100 mm, so it carries the
    // same rounding as the pointer.
    EXPECT_EQ(pPane->text().toStdString(), pView->PositionText(pView->ClientToDoc(ptPointer), 0));
    // 100 mm, or a pixel less.
    EXPECT_TRUE(pPane->text().startsWith(" 100.") || pPane->text().startsWith(" 99."))
        << pPane->text().toStdString();
}

// The view shows the picture's blocks where its frame puts them, from the screen image at the fitted
// zoom, the cells at larger ones and, with "Rapid View" on, the cell previews at twice the size.
TEST(VoltariProgram, APictureShowsItsBlocksAtEveryZoom) {
    // Each round has its own environment and program. The profile has to be written before the
    // start, because the option is read from it then.
    for (const bool bRapidView : {false, true}) {
        CAppTestEnvironment env;
        if (bRapidView) {
            std::filesystem::create_directories(env.UserProfile().parent_path());
            std::ofstream(env.UserProfile()) << "[Option]\nRapid View=1\n";
        }
        const std::filesystem::path file = SavePictureDrawing(env);
        auto pApp = StartVoltari({file.string()});
        ASSERT_TRUE(pApp->InitInstance());
        CKELMORNView* pView = ShownMaximized(*pApp);
        ASSERT_TRUE(pView);
        const double dHeight = pView->GetDesignDocument().m_jobSettings.m_output.m_dDocHeight;
        const auto toDoc = [&](double x, double y) {
            return CDevicePoint{static_cast<int32_t>(x * 1000), static_cast<int32_t>((dHeight - y) * 1000)};
        };
        // A rectangle of the client's size at the zoom (pixels a document unit) round a model point.
        const auto zoomAround = [&](double x, double y, double dZoom) {
            const CDeviceSize client = pView->GetClientSize();
            const CDevicePoint centre = toDoc(x, y);
            // Half the client's size in document units goes to either side of the centre. With a
            // client width of 599 and a zoom of 0.003, 600 / 0.003 / 2 = 100000, so the rectangle
            // spans 200000 units, or 600 pixels.
            const auto w = static_cast<int32_t>((client.cx + 1) / dZoom / 2);
            const auto h = static_cast<int32_t>((client.cy + 1) / dZoom / 2);
            pView->ZoomToRect({centre.x - w, centre.y - h, centre.x + w, centre.y + h});
        };
        // Three picture pixels a millimetre over 1000 document units a millimetre make 0.003
        // screen pixels a unit, at which one picture pixel covers one screen pixel.
        const double dOneToOne = 3.0 / 1000;
        // A named way to set the zoom, and whether the colours are then expected inverted. The
        // name appears in the failure messages.
        struct Step {
            const char* pszName;
            std::function<void()> zoom;
            bool bInverted = false;
        };
        std::vector<Step> steps;
        const double cx = kPictureLeft + kPictureWidth / 2, cy = kPictureBottom + kPictureHeight / 2;
        if (bRapidView) {
            // This step has to run before the inverted one: the view must have drawn the picture
            // once for the copy used there to exist.
            steps.push_back({"2x", [&] { zoomAround(cx, cy, 2 * dOneToOne); }});
            // The copy the view draws, shown inverted, makes its previews again while the page is painted,
            // with a progress bar that repaints the window.
            steps.push_back({"2x, inverted",
                             [&] {
                                 auto& picture =
                                     dynamic_cast<CImageObject&>(*OnlyDesign(*pApp).m_page.m_objects[0]);
                                 // A failed ASSERT here leaves only the lambda, and the loop over
                                 // the steps goes on with its own checks.
                                 ASSERT_TRUE(picture.m_cache.m_pCopy);
                                 picture.m_cache.m_pCopy->ToggleInvert();
                                 // The copy was changed behind the view's back, so the page has to
                                 // be marked for painting again.
                                 pView->InvalidatePage();
                             },
                             true});
        } else {
            steps.push_back({"fit", [&] { pView->ZoomToFit(); }});
            steps.push_back({"1:1", [&] { zoomAround(cx, cy, dOneToOne); }});
            steps.push_back({"4x", [&] { zoomAround(cx, cy, 4 * dOneToOne); }});
            // The view is centred on the picture's bottom right corner, so only the yellow block
            // reaches the middle of the window, with its right and bottom edges in sight.
            steps.push_back(
                {"largest, bottom right corner",
                 [&] { zoomAround(kPictureLeft + kPictureWidth, kPictureBottom, CZoomView::kMaxZoom); }});
        }
        for (const Step& step : steps) {
            step.zoom();
            const QImage image = pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(image.isNull());
            int nProbes = 0;
            for (int nRow = 0; nRow < 2; ++nRow) {
                for (int nColumn = 0; nColumn < 2; ++nColumn) {
                    // The block's edges in client pixels, and a point just inside each, half-way along it.
                    const double x0 = kPictureLeft + kPictureWidth / 2 * nColumn;
                    // The block's top edge, with y pointing up: row 0 starts at 150 mm and row 1
                    // at 100 mm.
                    const double y1 = kPictureBottom + kPictureHeight - kPictureHeight / 2 * nRow;
                    const CDevicePoint topLeft = pView->DocToClient(toDoc(x0, y1));
                    const CDevicePoint bottomRight =
                        pView->DocToClient(toDoc(x0 + kPictureWidth / 2, y1 - kPictureHeight / 2));
                    // The block is clipped to the window before the middle is taken, so the probe
                    // lies on the visible part of an edge even when the block is far larger than
                    // the window.
                    const int xMid = (std::max(topLeft.x, 0) + std::min(bottomRight.x, image.width())) / 2;
                    const int yMid = (std::max(topLeft.y, 0) + std::min(bottomRight.y, image.height())) / 2;
                    // The right and bottom ends are exclusive, so minus 2 is one pixel further in
                    // than the last pixel of the block, just as plus 1 is one pixel in from the
                    // first.
                    for (const QPoint probe :
                         {QPoint(topLeft.x + 1, yMid), QPoint(bottomRight.x - 2, yMid),
                          QPoint(xMid, topLeft.y + 1), QPoint(xMid, bottomRight.y - 2)}) {
                        // Edges outside the window cannot be probed. The bounds of the block are
                        // tested too, because clipping can put the middle of an out-of-sight block
                        // outside it.
                        if (!image.rect().contains(probe) || probe.x() < topLeft.x ||
                            probe.x() >= bottomRight.x || probe.y() < topLeft.y || probe.y() >= bottomRight.y)
                            continue;
                        ++nProbes;
                        // Inverting flips all 24 colour bits: red, 0xFF0000, is expected as cyan,
                        // 0x00FFFF.
                        const QRgb shown = kBlockColours[nRow][nColumn] ^ (step.bInverted ? 0xFFFFFF : 0);
                        EXPECT_EQ(image.pixel(probe) & 0xFFFFFF, shown & 0xFFFFFF)
                            << step.pszName << ": block " << nRow << "," << nColumn << " at " << probe.x()
                            << "," << probe.y();
                    }
                }
            }
            // Skipped probes must not let a step pass without looking at anything. At the largest
            // zoom the yellow block's right and bottom edges still supply two.
            EXPECT_GE(nProbes, 2) << step.pszName;
        }
        // The frame is closed before the next round sets up its own environment and program.
        pApp->MainFrame()->close();
    }
}

TEST(VoltariProgram, OnlyTheViewOfTheActiveChildFrameIsActive) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({});
    ASSERT_TRUE(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    ASSERT_TRUE(PumpUntil([&] { return pFrame->isVisible(); }));
    ASSERT_TRUE(NewDesign(*pFrame));
    ASSERT_TRUE(NewDesign(*pFrame));
    const auto& documents = pApp->m_pDesignTemplate->GetDocuments();
    ASSERT_EQ(documents.size(), 2u);
    // The documents stand in the order in which they were made, so index 0 belongs to the first
    // NewDesign.
    auto* pFirst = dynamic_cast<CKELMORNView*>(documents[0]->GetViews().front());
    auto* pSecond = dynamic_cast<CKELMORNView*>(documents[1]->GetViews().front());
    ASSERT_TRUE(pFirst && pSecond);
    // Going first, second, first makes each view both gain and lose its active state.
    for (CKELMORNView* pActive : {pFirst, pSecond, pFirst}) {
        pFrame->MdiArea()->setActiveSubWindow(pActive->GetParentFrame());
        ASSERT_TRUE(PumpUntil([&] { return pActive->IsActive(); }));
        // One view is known to be active here, so the two being different means that the other is
        // not.
        EXPECT_NE(pFirst->IsActive(), pSecond->IsActive());
    }
}

TEST(VoltariProgram, SaveAsAsksForTheFileAndTheTitleFollowsIt) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({});
    ASSERT_TRUE(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    // The folder proposed in the dialog comes from this setting, which is checked below through
    // the proposed path.
    pFrame->m_settings.m_strCutFolder = env.Path().string();
    ASSERT_TRUE(NewDesign(*pFrame));
    const std::filesystem::path target = env.Path() / "saved.ZVD";
    QStringList filters;
    QString strProposed;
    // Does the work of AnswerFileDialog but first notes what the dialog offers. Capturing by
    // reference works because DispatchCommand returns only after the dialog has closed, while
    // these variables still exist.
    QTimer::singleShot(0, [&] {
        PumpUntil([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; });
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!pDialog)
            return;
        filters = pDialog->nameFilters();
        // value(0) gives an empty string when nothing is selected, where indexing an empty list
        // would be an error.
        strProposed = pDialog->selectedFiles().value(0);
        // The file chosen differs from the proposed one, so the new title can only come from the
        // answer.
        pDialog->selectFile(QString::fromStdString(target.string()));
        QMetaObject::invokeMethod(pDialog, "accept");
    });
    ASSERT_TRUE(pFrame->DispatchCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(filters, QStringList{"ZVD File (*.ZVD *.zvd)"});
    EXPECT_EQ(strProposed.toStdString(), (env.Path() / "Untitled1.ZVD").string());
    EXPECT_TRUE(std::filesystem::exists(target));
    const CDocument& document = *pApp->m_pDesignTemplate->GetDocuments().front();
    EXPECT_EQ(dynamic_cast<CChildFrame*>(document.GetViews().front()->GetParentFrame())->windowTitle(),
              "saved.ZVD");
}

TEST(VoltariProgram, ANewDesignTakesTheApplicationPrintersPaperAndFindsTheCutter) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({}, OfficeAndCutter());
    ASSERT_TRUE(pApp->InitInstance());
    // The printer has to be ready before the design is made, since the new document takes its
    // paper from it.
    EXPECT_TRUE(pApp->MainFrame()->m_bPrinterReady);
    ASSERT_TRUE(NewDesign(*pApp->MainFrame()));
    const COutputSettings& output = OnlyDesign(*pApp).m_jobSettings.m_output;
    // The office printer's own paper, in the document's landscape orientation, which the printer took.
    EXPECT_EQ(output.m_nPrintPaperIndex, 9);
    // Tenths of a millimetre, so this is A4. Width and height stay those of the upright sheet
    // although the orientation is landscape.
    EXPECT_EQ(output.m_nPrintPaperWidth, 2100);
    EXPECT_EQ(output.m_nPrintPaperHeight, 2970);
    EXPECT_EQ(output.m_nPrintOrientation, 2);
    ASSERT_TRUE(pApp->Printer().GetDevMode());
    EXPECT_EQ(pApp->Printer().GetDevMode()->m_nOrientation, CDevMode::kLandscape);
    EXPECT_EQ(output.m_printerCaps, (PrinterCaps{600, 600, 100, 120, 4760, 6776, 4960, 7016}));
    // Paper and output device come from different printers: the paper from the system's default
    // one, the output from the cutter's queue.
    EXPECT_EQ(output.m_strPrinter, "cutter");
    EXPECT_EQ(output.m_strPort, "socket://10.0.0.9");
    // The layout was made for the printer's page.
    EXPECT_FALSE(output.m_printPages.empty());
}

TEST(VoltariProgram, AnOpenedDrawingPrintsOnThePaperThatHoldsItsPage) {
    CAppTestEnvironment env;
    CJobSettings letter;
    // The page is in hundredths of a millimetre and the printer's paper in tenths, so 21590 here
    // comes back as 2159 below.
    letter.m_output.m_paper.m_nWidth = 21590;
    letter.m_output.m_paper.m_nHeight = 27940;
    const std::filesystem::path file = SaveDrawing(env, "letter.ZVD", letter);
    auto pApp = StartVoltari({file.string()}, OfficeAndCutter());
    ASSERT_TRUE(pApp->InitInstance());
    ASSERT_EQ(pApp->m_pDesignTemplate->GetDocuments().size(), 1u);
    const COutputSettings& output = OnlyDesign(*pApp).m_jobSettings.m_output;
    // A4 is too narrow; Letter is smaller both ways than A3, listed before it.
    EXPECT_EQ(output.m_nPrintPaperIndex, 1);
    EXPECT_EQ(output.m_nPrintPaperWidth, 2159);
    EXPECT_EQ(output.m_nPrintPaperHeight, 2794);
    // The choice has to reach the printer's own settings as well, not only the document's.
    EXPECT_EQ(pApp->Printer().GetDevMode()->m_nPaperSize, 1);
    EXPECT_EQ(output.m_strPrinter, "cutter");
}

TEST(VoltariProgram, SaveToSdCardWritesTheCardOfTheDrawing) {
    CAppTestEnvironment env;
    std::filesystem::create_directories(env.UserProfile().parent_path());
    // The model is set through the profile, so it is in force from the start, before the drawing
    // is opened.
    std::ofstream(env.UserProfile()) << "[Option]\nPlotter Model=103\n";
    const std::filesystem::path file = SaveDrawing(env, "drawing.ZVD");
    auto pApp = StartVoltari({file.string()}, OfficeAndCutter());
    ASSERT_TRUE(pApp->InitInstance());
    ASSERT_EQ(pApp->m_pDesignTemplate->GetDocuments().size(), 1u);
    const std::filesystem::path card = env.Path() / "CARD.ZVP";
    // Any message box during the command would be recorded here, and the test expects none.
    CBoxWatch boxes;
    // Has to be set up before the command, which stays inside the file dialog until it is
    // answered.
    AnswerFileDialog(card);
    ASSERT_TRUE(pApp->MainFrame()->DispatchCommand(ID_FILE_SAVE_TO_CARD));
    EXPECT_EQ(boxes.m_texts, std::vector<std::string>{});
    ASSERT_TRUE(std::filesystem::exists(card));
    // The card holds the drawing again.
    CLayerList layers;
    CDrawPage page;
    CJobSettings jobSettings;
    // Reading the card back with the ordinary loader shows that it is a complete drawing and not
    // merely an existing file.
    EXPECT_EQ(LoadDocument(card.string(), layers, page, jobSettings, 0), DocLoadResult::loaded);
    EXPECT_EQ(page.m_objects.size(), 1u);
    const CDocument& document = *pApp->m_pDesignTemplate->GetDocuments().front();
    EXPECT_EQ(dynamic_cast<CChildFrame*>(document.GetViews().front()->GetParentFrame())->windowTitle(),
              "CARD.ZVP");
}

TEST(VoltariProgram, ANewDocumentTakesTheFramesDefaultsAndItsModelsCarrierSheetGoesBackToThem) {
    CAppTestEnvironment env;
    auto pApp = StartVoltari({}, OfficeAndCutter());
    ASSERT_TRUE(pApp->InitInstance());
    CMainFrame* pFrame = pApp->MainFrame();
    CFrameSettings& settings = pFrame->m_settings;
    // Starts from 0 so that the 1 found in the settings after the new design can only have been
    // written back by it.
    settings.m_nUseCarrier = 0;
    settings.m_nUseRegMarkPro = 1;
    settings.m_nPaperOrient = 0;
    settings.m_nPaperIndex = 2;
    // A named size that the new document has no need to touch; it shows that writing back the
    // defaults does not lose other settings.
    settings.m_userSizes[3].m_strName = "Banner";
    // Set after the start and before the new design, which takes its model from this shared
    // context.
    GetSettingsContext().m_nPlotterModel = 104;
    ASSERT_TRUE(NewDesign(*pFrame));
    const CKELMORNDoc& doc = OnlyDesign(*pApp);
    EXPECT_EQ(doc.m_jobSettings.m_output.m_bCarrierSheet, 1) << "model 104 cuts on the carrier sheet";
    EXPECT_EQ(doc.m_jobSettings.m_output.m_bLandscape, 0);
    EXPECT_EQ(doc.m_jobSettings.m_regMarks.m_bMarginExpansion, 1);
    // The document's choice went back to the frame's settings, while the values below have to be
    // just as they were set.
    EXPECT_EQ(settings.m_nUseCarrier, 1);
    EXPECT_EQ(settings.m_nUseRegMarkPro, 1);
    EXPECT_EQ(settings.m_nPaperOrient, 0);
    EXPECT_EQ(settings.m_nPaperIndex, 2);
    EXPECT_EQ(settings.m_userSizes[3].m_strName, "Banner");
    // The only cutter queue serves model 101, so with model 104 the output falls back to a file.
    EXPECT_EQ(doc.m_jobSettings.m_output.m_strPrinter, "FILE:") << "the cutter's queue is for model 101";
}

TEST(VoltariProgram, ASavedMetafileShowsInsideItsFrameAtEveryZoom) {
    CAppTestEnvironment env;
    // A picture that paints its whole frame black, placed at (50, 60) mm, 100 x 60 mm.
    CEmfBuilder builder;
    // Record 39 creates object 1, a solid black brush, Select(1) makes it current, and record 43
    // draws a rectangle filled with it.
    builder.Record(39, {1, 0, 0, 0}).Select(1).Record(43, {0, 0, 288, 288});
    CLayerList layers = OneLayer();
    CDrawPage page;
    auto pPicture = std::make_unique<CMetafileObject>();
    pPicture->m_ptPosition = {50, 60};
    pPicture->m_size = {100, 60};
    pPicture->m_ptFrame = {CPointD{50, 60}, CPointD{150, 60}, CPointD{150, 120}, CPointD{50, 120}};
    pPicture->m_pMetaFile = std::make_unique<CMetaFileDC>();
    // The builder's bytes have to be accepted as a metafile before the drawing is saved; otherwise
    // the later checks would look at an empty picture.
    ASSERT_TRUE(pPicture->m_pMetaFile->SetBits(builder.Bytes()));
    page.m_objects.push_back(std::move(pPicture));
    const std::filesystem::path file = env.Path() / "picture.ZVD";
    CJobSettings jobSettings;
    ASSERT_EQ(SaveDocument(file.string(), layers, page, jobSettings), DocSaveResult::saved);

    auto pApp = StartVoltari({file.string()});
    ASSERT_TRUE(pApp->InitInstance());
    CKELMORNView* pView = ShownMaximized(*pApp);
    ASSERT_TRUE(pView);
    const double dHeight = pView->GetDesignDocument().m_jobSettings.m_output.m_dDocHeight;
    const auto toClient = [&](double x, double y) {
        return pView->DocToClient(
            {static_cast<int32_t>(x * 1000), static_cast<int32_t>((dHeight - y) * 1000)});
    };
    pView->ZoomToFit();
    // Each zoom builds on the last: round 0 shows the fitted page, round 1 twice that and round 2
    // four times.
    for (int nZoom = 0; nZoom < 3; ++nZoom) {
        SCOPED_TRACE(nZoom);
        if (nZoom > 0) // twice and four times as large, about the picture's top-left corner
            pView->ZoomIn(CDevicePoint{50000, static_cast<int32_t>((dHeight - 120) * 1000)}, 2.0);
        // A new grab is needed in each round, as are the corners below, because both change with
        // the zoom.
        const QImage image = pView->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const CDevicePoint topLeft = toClient(50, 120);
        const CDevicePoint bottomRight = toClient(150, 60);
        // The points are tested three pixels in from the top-left corner, so the picture has to be
        // wider than six pixels for the probe to lie well inside it.
        ASSERT_LT(topLeft.x + 6, bottomRight.x);
        // Just inside the frame the picture is black, just outside it the sheet white.
        const CDevicePoint inside{topLeft.x + 3, topLeft.y + 3};
        const CDevicePoint outside{topLeft.x - 3, topLeft.y - 3};
        // Reading a pixel outside an image gives no usable colour, so both points must lie in the
        // grab before they are compared.
        ASSERT_TRUE(image.rect().contains(inside.x, inside.y));
        ASSERT_TRUE(image.rect().contains(outside.x, outside.y));
        EXPECT_EQ(image.pixel(inside.x, inside.y) & 0xFFFFFF, 0u);
        EXPECT_EQ(image.pixel(outside.x, outside.y) & 0xFFFFFF, 0xFFFFFFu);
        // A second point beside the left edge, ten pixels below the top, catches a picture that
        // spills sideways while its corner still looks right.
        const CDevicePoint outsideLeft{topLeft.x - 3, topLeft.y + 10};
        EXPECT_EQ(image.pixel(outsideLeft.x, outsideLeft.y) & 0xFFFFFF, 0xFFFFFFu);
    }
}
