// The output preview's window and view, offscreen: what each mode paints, the commands' states and
// results, and what closing gives back.
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "platform/RecordingDC.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/FramePreview.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Opens the preview window on a document with a ready-made tiled layout and drives it through
// commands, mouse, keys and events. The frame passes commands to its view, which keeps the zoom
// and the result, while the preview mode lives in the document and so outlasts the window. What is
// painted is checked either from recorded drawing calls or from the pixels of a grabbed image. The
// window deletes itself once it has closed, so a test that closes it must clear the fixture's
// pointer before TearDown.
class OutputPreview : public testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        TestApp();
        COutputSettings& output = m_doc.m_jobSettings.m_output;
        // A 2 x 2 tiling of a 400 x 300 mm covered area, for the cutter "cutter" with a weed border.
        output.m_dCoveredWidth = 400;
        output.m_dCoveredHeight = 300;
        output.m_pageFrames = {
            {0, 0, 200, 150}, {200, 0, 400, 150}, {0, 150, 200, 300}, {200, 150, 400, 300}};
        // Each tile is placed exactly where its frame lies, so drawn positions can be compared
        // with the frames' own numbers.
        output.m_placements = output.m_pageFrames;
        output.m_strDriver = "cutter";
        output.m_bWeedBorder = 1;
        output.m_dCutWidth = 210;
        output.m_dCutHeight = 297;
        output.m_cutLayout = {{0, 0, 210, 297}};
        // The printable area starts 300 dots in at 600 dpi, which is half an inch or 12.7 mm.
        output.m_printerCaps = {600, 600, 300, 300, 4200, 6000, 4960, 7016};
        m_pFrame = new CFramePreview(m_doc, nullptr, nullptr);
        m_pFrame->resize(900, 700);
        m_pFrame->show();
        // Lets the show and resize events through, so the view has its real size before a test
        // measures anything.
        QCoreApplication::processEvents();
    }
    // Deleting null does nothing, which is what the test that closes the window relies on.
    void TearDown() override { delete m_pFrame; }

    CViewPreview& View() { return m_pFrame->GetView(); }
    bool IsEnabled(uint32_t nID) { return m_pFrame->QueryCommand(nID).m_bEnabled; }
    // Sheet millimetres (y up) to the view's client pixels.
    CDevicePoint Pixel(double x, double y, double dHeight) {
        // The origin is the sheet's top left corner in the client area, so scrolling and margins
        // are already in it.
        const CDevicePoint pt0 = View().DocToClient({0, 0});
        // Pixels per millimetre. With a height of 300, y = 300 falls on the origin's row and y = 0
        // lies 300 * Z pixels below it.
        const double Z = View().GetZoom() * 1000;
        return {pt0.x + static_cast<int32_t>(std::lround(x * Z)),
                pt0.y + static_cast<int32_t>(std::lround((dHeight - y) * Z))};
    }

    CFakeDocumentHost m_host;
    CKELMORNDoc m_doc{m_host};
    CFramePreview* m_pFrame = nullptr;
};

TEST_F(OutputPreview, TheWindowHasItsBarsMenusAndReadyPane) {
    for (const char* pszBar : {"103", "104", "105"}) {
        const auto* pBar = m_pFrame->findChild<QToolBar*>(QString::fromUtf8(pszBar));
        ASSERT_NE(pBar, nullptr) << pszBar;
        EXPECT_FALSE(pBar->isMovable());
    }
    EXPECT_EQ(m_pFrame->findChild<QToolBar*>(QStringLiteral("104"))->toolButtonStyle(),
              Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(m_pFrame->CommandAction(ID_PREVIEW_CLOSE)->iconText(), "Close");
    EXPECT_EQ(m_pFrame->statusBar()->currentMessage(), "Ready");
    EXPECT_EQ(m_pFrame->minimumSize(), QSize(640, 480));
}

TEST_F(OutputPreview, ARightClickOpensTheContextMenuAndARightDragZooms) {
    View().OnInitialUpdate();
    QStringList shown;
    const auto answerMenu = [&] {
        // Queued before the click, because the click does not return while the menu is open; the
        // timer runs in the menu's event loop.
        QTimer::singleShot(0, [&] {
            PumpUntil([] { return QApplication::activePopupWidget() != nullptr; });
            // Null if the wait ran out without a menu, so the list stays empty and the comparison
            // fails.
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* pAction : pMenu->actions())
                    shown << (pAction->isSeparator() ? QStringLiteral("|") : pAction->objectName());
                // Ends the menu's loop and lets the mouse click return.
                pMenu->close();
            }
        });
    };
    answerMenu();
    QTest::mouseClick(View().viewport(), Qt::RightButton, {}, QPoint(200, 200));
    EXPECT_EQ(shown, (QStringList{"40600", "40601", "40602", "|", "41804", "41805", "41806", "|", "41800",
                                  "41802", "41803"}));

    shown.clear();
    // Taken before the drag, which then spans 200 x 150 pixels, far too much to pass for a click.
    const double dZoom = View().GetZoom();
    QTest::mousePress(View().viewport(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseMove(View().viewport(), QPoint(300, 250));
    QTest::mouseRelease(View().viewport(), Qt::RightButton, {}, QPoint(300, 250));
    EXPECT_GT(View().GetZoom(), dZoom);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(OutputPreview, CutOnlyShowsTheTileOutlinesAndTheirNumbers) {
    View().OnInitialUpdate();
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREVIEW_CUT_ONLY));
    // Mode 2 is cut only, the value another test stores beforehand to check the fallback.
    EXPECT_EQ(m_doc.m_nPreviewMode, 2);
    // One object for each of the four tiles.
    EXPECT_EQ(View().GetCutPage().m_objects.size(), 4u);
    // Keeps the drawing calls as data, so texts and points can be compared without reading pixels.
    CRecordingDC dc;
    View().OnDraw(dc);
    const auto texts = dc.CallsOf(CRecordedCall::Op::textOut);
    ASSERT_EQ(texts.size(), 4u);
    // Numbers start at 1 and follow the order of the page frames.
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i]->m_strText, "Page " + std::to_string(i + 1));
    // Every corner of the 2 x 2 grid is a corner of a drawn outline.
    std::vector<CDevicePoint> points;
    for (const CRecordedCall& call : dc.Calls())
        points.insert(points.end(), call.m_points.begin(), call.m_points.end());
    for (const double x : {0.0, 200.0, 400.0})
        for (const double y : {0.0, 150.0, 300.0}) {
            // The height here is the covered 300 mm, not the height of a sheet of paper.
            const CDevicePoint corner = Pixel(x, y, 300);
            EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                                    [&](const CDevicePoint& pt) {
                                        // Two pixels of slack take up rounding, which may differ
                                        // between the drawing and Pixel.
                                        return std::abs(pt.x - corner.x) <= 2 &&
                                               std::abs(pt.y - corner.y) <= 2;
                                    }))
                << x << "," << y;
        }
}

TEST_F(OutputPreview, PrintAndCutShowsThePrinterPagesAndTheCutArea) {
    View().OnInitialUpdate();
    ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREVIEW_PRINT_AND_CUT));
    View().InvalidatePage();
    const QImage image = View().viewport()->grab().toImage();
    // The sheet is 297 mm high, so 150 mm is close to its middle: the row crosses upright edges
    // and keeps clear of the top and bottom ones.
    const int yMiddle = Pixel(0, 150, 297).y;
    const auto colourNear = [&](int x, QRgb colour) {
        // An edge may land a pixel or two beside the computed place, so its neighbours count as
        // well.
        for (int dx = -2; dx <= 2; ++dx)
            if (image.pixel(x + dx, yMiddle) == colour)
                return true;
        return false;
    };
    // The printable area starts 12.7 mm in; the cut area keeps the model's side margin.
    EXPECT_TRUE(colourNear(Pixel(12.7, 0, 297).x, qRgb(200, 200, 200)));
    // Searches the whole row, since only the presence of the cut area's colour is asked for, not
    // its position.
    bool bCutArea = false;
    for (int x = 0; x < image.width(); ++x)
        bCutArea |= image.pixel(x, yMiddle) == qRgb(255, 192, 192);
    EXPECT_TRUE(bCutArea);
}

TEST_F(OutputPreview, WithoutADriverCutOnlyIsOffAndAStoredCutModeFallsBack) {
    // The mode is stored before the first update, as if left by an earlier preview; the update
    // then finds no driver and goes back to mode 0.
    m_doc.m_nPreviewMode = 2;
    m_doc.m_jobSettings.m_output.m_strDriver.clear();
    View().OnInitialUpdate();
    EXPECT_EQ(m_doc.m_nPreviewMode, 0);
    EXPECT_FALSE(IsEnabled(ID_PREVIEW_CUT_ONLY));
    EXPECT_FALSE(IsEnabled(ID_PREVIEW_PLOTTER));
    EXPECT_TRUE(IsEnabled(ID_PREVIEW_PRINT));

    // Each query works out the state anew, so changing the settings is enough and no update is
    // needed between the checks.
    m_doc.m_jobSettings.m_output.m_strDriver = "cutter";
    m_doc.m_jobSettings.m_output.m_bWeedBorder = 0;
    EXPECT_FALSE(IsEnabled(ID_PREVIEW_CUT_ONLY)); // nothing to cut
    // The page has no objects, so the weed border alone gives the cutter something to do.
    m_doc.m_jobSettings.m_output.m_bWeedBorder = 1;
    EXPECT_TRUE(IsEnabled(ID_PREVIEW_CUT_ONLY));
}

TEST_F(OutputPreview, ZoomStopsAtItsBounds) {
    View().OnInitialUpdate();
    // The limit of 40 steps ends the loop even if the command were never switched off.
    for (int i = 0; i < 40 && IsEnabled(ID_PREVIEW_ZOOM_IN); ++i)
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREVIEW_ZOOM_IN));
    EXPECT_GE(View().GetZoom(), CViewPreview::kMaxZoom);
    // The last step may overshoot, because the command stays on until the bound is reached, but by
    // less than a factor of two.
    EXPECT_LT(View().GetZoom(), 2 * CViewPreview::kMaxZoom);
    // A command that is switched off is refused when dispatched, not just greyed.
    EXPECT_FALSE(m_pFrame->DispatchCommand(ID_PREVIEW_ZOOM_IN));
    for (int i = 0; i < 40 && IsEnabled(ID_PREVIEW_ZOOM_OUT); ++i)
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREVIEW_ZOOM_OUT));
    EXPECT_LE(View().GetZoom(), CViewPreview::kMinZoom);
    // The same rule downwards: at or below the minimum, but above half of it.
    EXPECT_GT(View().GetZoom(), CViewPreview::kMinZoom / 2);
}

TEST_F(OutputPreview, ArrowKeysScrollByLinesAndWithShiftByPages) {
    View().OnInitialUpdate();
    // Zooms in first, because a page that fits the window leaves the scroll bar no range.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_pFrame->DispatchCommand(ID_PREVIEW_ZOOM_IN));
    QScrollBar* pBar = View().horizontalScrollBar();
    // With more than two pages of range, half the range is more than one page, so a page step from
    // the middle is not cut short at the end.
    ASSERT_GT(pBar->maximum(), 2 * pBar->pageStep());
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Returns the signed distance moved; sendEvent handles the key before it returns, so the
        // bar can be read at once.
        const int nBefore = pBar->value();
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&View(), &event);
        return pBar->value() - nBefore;
    };
    pBar->setValue(pBar->maximum() / 2);
    EXPECT_EQ(press(Qt::Key_Right, Qt::NoModifier), pBar->singleStep());
    EXPECT_EQ(press(Qt::Key_Left, Qt::ShiftModifier), -pBar->pageStep());
}

TEST_F(OutputPreview, EscapeClosesWithoutAResultAndPrintClosesWithOne) {
    // Turns null by itself when the window is deleted, which a plain pointer would not show.
    QPointer<CFramePreview> pFrame = m_pFrame;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&View(), &escape);
    // The window is closed but not yet deleted, so its view can still be asked; that ends with the
    // events processed below.
    EXPECT_EQ(View().GetResult(), CViewPreview::resultNone);
    EXPECT_FALSE(m_pFrame->isVisible());
    QCoreApplication::processEvents();
    ASSERT_TRUE(pFrame.isNull()); // the window goes when it closes
    // The window is already gone, and TearDown would otherwise delete it a second time.
    m_pFrame = nullptr;

    for (const auto& [nID, nResult] : {std::pair{ID_PREVIEW_PRINT, CViewPreview::resultPrint},
                                       std::pair{ID_PREVIEW_PLOTTER, CViewPreview::resultPlotter}}) {
        QWidget mainWindow;
        // Stands for the main window while a preview is open; closing the preview has to enable it
        // again and show it.
        mainWindow.setEnabled(false);
        auto* pPreview = new CFramePreview(m_doc, nullptr, &mainWindow);
        pPreview->show();
        ASSERT_TRUE(pPreview->DispatchCommand(nID));
        EXPECT_EQ(pPreview->GetView().GetResult(), nResult);
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_TRUE(mainWindow.isVisible());
        // Lets the closed preview be deleted while mainWindow still exists.
        QCoreApplication::processEvents();
    }
}

TEST_F(OutputPreview, ToolBarButtonsTakeOnlySingleClicksWellInsideThem) {
    auto* pBar = m_pFrame->findChild<QToolBar*>(QStringLiteral("105"));
    ASSERT_NE(pBar, nullptr);
    QAction* pFit = m_pFrame->CommandAction(ID_PREVIEW_FIT);
    QWidget* pButton = pBar->widgetForAction(pFit);
    ASSERT_NE(pButton, nullptr);
    const QPoint centre = pButton->rect().center();
    // Sends the event straight to the button. On a release the left button is the one that
    // changed, but no button is held any more.
    const auto send = [](QWidget* pTarget, QEvent::Type type, QPoint pt) {
        QMouseEvent event(type, pt, pTarget->mapToGlobal(pt), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pTarget, &event);
    };
    // Each case is a press and a release at the same point. Qt treats a double click as another
    // press unless told otherwise, so the expected 0 shows that the tool bar holds it back. The
    // border cases use the outermost pixels, column 0 and row height - 1.
    const struct {
        const char* pszName;
        QEvent::Type press;
        QPoint pt;
        int nTriggered;
    } cases[] = {
        {"single click inside", QEvent::MouseButtonPress, centre, 1},
        {"double click inside", QEvent::MouseButtonDblClick, centre, 0},
        {"click on the left border", QEvent::MouseButtonPress, {0, centre.y()}, 0},
        {"click on the bottom border", QEvent::MouseButtonPress, {centre.x(), pButton->height() - 1}, 0},
    };
    for (const auto& test : cases) {
        // A new spy for each case starts its count at zero.
        QSignalSpy triggered(pFit, &QAction::triggered);
        send(pButton, test.press, test.pt);
        send(pButton, QEvent::MouseButtonRelease, test.pt);
        EXPECT_EQ(triggered.count(), test.nTriggered) << test.pszName;
    }
}

TEST_F(OutputPreview, ANewPaletteReachesEveryWindowAndActivationTheView) {
    // The view and a tool bar keep palettes of their own, which the frame's would not replace.
    View().setPalette(QPalette(Qt::darkCyan));
    auto* pBar = m_pFrame->findChild<QToolBar*>(QStringLiteral("103"));
    ASSERT_NE(pBar, nullptr);
    pBar->setPalette(QPalette(Qt::darkCyan));
    // Counts palette changes from outside, so neither widget needs a test subclass.
    struct CPaletteCounter : QObject {
        int m_nCount = 0;
        bool eventFilter(QObject*, QEvent* pEvent) override {
            m_nCount += pEvent->type() == QEvent::PaletteChange;
            // False passes the event on, so the widget still handles it.
            return false;
        }
    } viewCounter, barCounter;
    View().installEventFilter(&viewCounter);
    pBar->installEventFilter(&barCounter);
    m_pFrame->setPalette(QPalette(Qt::darkYellow));
    // At least one, since a single new palette may bring more than one change event.
    EXPECT_GE(viewCounter.m_nCount, 1);
    EXPECT_GE(barCounter.m_nCount, 1);

    // Starts again from zero, so the next counts belong to the activation alone.
    viewCounter.m_nCount = barCounter.m_nCount = 0;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_pFrame, &activate);
    // Activation gives the view exactly one change and leaves the tool bar alone.
    EXPECT_EQ(viewCounter.m_nCount, 1);
    EXPECT_EQ(barCounter.m_nCount, 0);
    // The counters are locals and go before TearDown deletes the frame, so they are taken off
    // first.
    View().removeEventFilter(&viewCounter);
    pBar->removeEventFilter(&barCounter);
}

} // namespace
