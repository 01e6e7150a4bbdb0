/*
 * Exercises the main frame's tool bars: their order and captions, their visibility across
 * restarts, what their controls show and how a damaged saved layout is handled. Some tests build a
 * frame directly on a profile in memory, while others start a whole CMainApp inside a
 * CAppTestEnvironment. State passes from one start to the next through the profile, either by
 * closing the frame or by writing the file before InitInstance. The decimal separator, the
 * language strings and the URL handler are shared by the process, so a test that changes them sets
 * them back.
 */
#include "app/DesignDocument.h"
#include "app/DrawToolBar.h"
#include "app/EditToolBar.h"
#include "app/FillToolBar.h"
#include "app/LineToolBar.h"
#include "app/MainApp.h"
#include "app/MainFrame.h"
#include "app/PlotterToolBar.h"
#include "app/StandardToolBar.h"
#include "app/tests/AppTestEnvironment.h"
#include "app/tests/BareFrame.h"
#include "app/tests/NewDesign.h"
#include "common/DecimalSeparator.h"
#include "common/StringTable.h"
#include "dialogs/ColorButton.h"
#include "dialogs/ImageButton.h"
#include "dialogs/LineStyleButton.h"
#include "output/AppPrinter.h"
#include "platform/ColorRef.h"
#include "platform/FakePrinterService.h"
#include "platform/MemoryProfileStore.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>

namespace {

// The folder is made first because an output stream does not create folders. An existing profile
// is replaced as a whole.
void WriteProfile(const CAppTestEnvironment& env, const std::string& strText) {
    std::filesystem::create_directories(env.UserProfile().parent_path());
    std::ofstream(env.UserProfile()) << strText;
}

// Answers every message box with its first button and keeps the texts.
struct CBoxWatch {
    // A modal box holds its caller in a nested event loop, so the answer has to come from a timer,
    // which goes on firing there. A tick does nothing unless the active modal widget is a message
    // box.
    CBoxWatch() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // The text is read before the click, since the click closes the box.
                texts.push_back(pBox->text().toStdString());
                pBox->buttons().front()->click();
            }
        });
        timer.start(10);
    }
    QTimer timer;
    std::vector<std::string> texts;
};

} // namespace

TEST(ToolBars, SixBarsByIdWithTheirCaptionsAndTheDrawBarsLabelsInOrder) {
    CBareFrame bare;
    const std::vector<std::pair<QString, QString>> expected = {
        {"59392", "Standard Tools"}, {"109", "Edit Tools"}, {"106", "Draw Tools"},
        {"107", "Line Tools"},       {"108", "Fill Tools"}, {"110", "Zevo Tool"}};
    const std::vector<QToolBar*> bars = BarsOf(bare.frame);
    // BarsOf has to give the bars in the order of the table. Looking each one up by its id again
    // shows that the id leads to this very object.
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i]->objectName(), expected[i].first);
        EXPECT_EQ(bars[i]->windowTitle(), expected[i].second);
        EXPECT_EQ(bare.frame.findChild<QToolBar*>(expected[i].first), bars[i]);
    }
    QStringList labels;
    for (QAction* pAction : bare.frame.DrawToolBar().actions())
        if (!pAction->isSeparator())
            labels << qobject_cast<QToolButton*>(bare.frame.DrawToolBar().widgetForAction(pAction))->text();
    EXPECT_EQ(labels, (QStringList{" Select ", " Edit Point ", " Text ", " Line ", " Polyline ", " Spline ",
                                   " Arc ", " Rectangle ", " Rounded Rect. ", " Polygon ", " Circle ",
                                   " Ellipse ", " Closed Spline ", " My Library "}));
    // The buttons are the frame's command actions, which the menus share.
    EXPECT_TRUE(bare.frame.StandardToolBar().actions().contains(bare.frame.CommandAction(ID_FILE_OPEN)));
    EXPECT_EQ(bare.frame.toolBarArea(&bare.frame.DrawToolBar()), Qt::LeftToolBarArea);
    EXPECT_EQ(bare.frame.toolBarArea(&bare.frame.PlotterToolBar()), Qt::BottomToolBarArea);
    EXPECT_FALSE(bare.frame.PlotterToolBar().isMovable());
}

TEST(ToolBars, JapaneseLabelsTakeTheInterfaceFace) {
    TestApp();
    CMemoryProfileStore profile;
    CFakePrinterService service;
    CAppPrinter printer(service);
    // 1041 is the Japanese language id. The expected font family is itself a string of the
    // program, number 1205, so the test holds no font name of its own.
    CMainFrame frame(profile, 1041, printer);
    EXPECT_EQ(frame.DrawToolBar().font().family(), QString::fromStdString(LoadString(1205)));
}

TEST(ToolBars, TheViewTogglesHideABarAndTheNextStartKeepsItHidden) {
    CAppTestEnvironment env;
    TestApp();
    {
        CMainApp app({}, "VOLTARI", nullptr);
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.MainFrame();
        EXPECT_EQ(frame.QueryCommand(40604).m_check, true);
        ASSERT_TRUE(frame.DispatchCommand(40604));
        EXPECT_TRUE(frame.DrawToolBar().isHidden());
        EXPECT_EQ(frame.QueryCommand(40604).m_check, false);
        // Two toggles bring this bar back to shown, and the next start must not remember the first
        // of them.
        ASSERT_TRUE(frame.DispatchCommand(40607));
        ASSERT_TRUE(frame.DispatchCommand(40607));
        EXPECT_FALSE(frame.EditToolBar().isHidden());
        // Closing the frame has to come before the second start, which can know of the hidden bar
        // only through the profile.
        EXPECT_TRUE(frame.close());
    }
    CMainApp again({}, "VOLTARI", nullptr);
    ASSERT_TRUE(again.InitInstance());
    EXPECT_TRUE(again.MainFrame()->DrawToolBar().isHidden());
    EXPECT_FALSE(again.MainFrame()->LineToolBar().isHidden());
    EXPECT_FALSE(again.MainFrame()->EditToolBar().isHidden());
}

TEST(ToolBars, TheZevoBarGoesByTheModelWhateverTheSavedState) {
    std::string strHidden;
    {
        // A state with the Zevo bar hidden is taken from a bare frame and planted in the profile
        // beside model 105, for which the bar has to show.
        CBareFrame bare;
        bare.frame.ShowPlotterBar(false);
        // Base64 turns the binary state into text that fits on one line of the profile.
        strHidden = bare.frame.saveState(1).toBase64().toStdString();
    }
    CAppTestEnvironment env;
    TestApp();
    WriteProfile(env, "[Option]\nPlotter Model=105\n[ToolBarStateD]\nState=" + strHidden + "\n");
    CMainApp app({}, "VOLTARI", nullptr);
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    EXPECT_FALSE(frame.PlotterToolBar().isHidden()) << "a saved hidden bar";

    struct CCase {
        int m_nModel;
        bool m_bShown;
    };
    // The rows go back and forth between hidden and shown, so a call that left the bar alone would
    // fail: 106 shows it, then 107 has to hide it.
    for (const CCase& row : {CCase{201, false}, CCase{203, true}, CCase{101, true}, CCase{106, true},
                             CCase{107, false}, CCase{202, true}, CCase{205, true}, CCase{206, false}}) {
        frame.m_settings.m_nPlotterModel = row.m_nModel;
        frame.ShowPlotterBarForModel(true);
        EXPECT_EQ(!frame.PlotterToolBar().isHidden(), row.m_bShown) << row.m_nModel;
    }
    frame.ShowPlotterBarForModel(false);
    EXPECT_TRUE(frame.PlotterToolBar().isHidden());
}

TEST(ToolBars, TheZevoButtonKeepsToTheFramesRightEdge) {
    CBareFrame bare;
    bare.frame.ShowPlotterBar(true);
    // The width grows and then shrinks, so the button has to follow the edge in both directions.
    for (const int nWidth : {900, 1200, 700}) {
        bare.frame.resize(nWidth, 600);
        bare.frame.show();
        QApplication::processEvents();
        const CImageButton& button = bare.frame.PlotterToolBar().PictureButton();
        // The button's right end is turned into frame coordinates. At a width of 900 it has to lie
        // between 888 and 900.
        const QPoint rightEnd = button.mapTo(&bare.frame, QPoint(button.width(), 0));
        EXPECT_GE(rightEnd.x(), nWidth - 12) << nWidth;
        EXPECT_LE(rightEnd.x(), nWidth) << nWidth;
    }
}

TEST(ToolBars, TheLineBarShowsTheWidthInTheUnitAndTheSeparator) {
    struct CCase {
        int m_nType;
        int m_nWidth;
        int m_nUnit;
        char m_cSeparator;
        const char* m_pszText;
        int m_nSwatchKind;
    };
    CBareFrame bare;
    CLineToolBar& bar = bare.frame.LineToolBar();
    EXPECT_FALSE(bar.StyleButton().isEnabled());
    EXPECT_FALSE(bar.ColorSwatch().isEnabled());
    // Types 3 and 5 show no width whatever number they are given, and type 5 also turns the swatch
    // to kind 0. The colour is kept in all rows.
    for (const CCase& row :
         {CCase{0, 5, 1, '.', "0.02 inch", 1}, CCase{0, 5, 1, ',', "0,02 inch", 1},
          CCase{0, 12, 0, '.', "1.2 mm", 1}, CCase{3, 12, 0, '.', "", 1}, CCase{5, 12, 0, '.', "", 0}}) {
        // SetLine builds the text, so the separator is set before the call and put back right
        // after it. Widths are tenths of a millimetre: 12 gives 1.2 mm, and 5 with unit 1 gives
        // 0.5 / 25.4 = 0.0197, shown as 0.02 inch.
        SetDecimalSeparator(row.m_cSeparator);
        bar.SetLine(row.m_nType, row.m_nWidth, RgbColor(0, 0, 255), row.m_nUnit);
        SetDecimalSeparator('.');
        EXPECT_EQ(bar.WidthField().text().toStdString(), row.m_pszText) << row.m_nType << row.m_nWidth;
        EXPECT_EQ(bar.StyleButton().GetStyle(), row.m_nType);
        EXPECT_TRUE(bar.StyleButton().isEnabled());
        EXPECT_EQ(bar.ColorSwatch().GetKind(), row.m_nSwatchKind) << row.m_nType;
        EXPECT_EQ(bar.ColorSwatch().GetColor(), RgbColor(0, 0, 255));
        EXPECT_TRUE(bar.ColorSwatch().isEnabled());
    }
    bar.ClearControls();
    EXPECT_TRUE(bar.WidthField().text().isEmpty());
    EXPECT_FALSE(bar.WidthField().isEnabled());
    EXPECT_FALSE(bar.ColorSwatch().isEnabled());
}

TEST(ToolBars, ActivatingADesignViewEmptiesTheLineAndFillBars) {
    CAppTestEnvironment env;
    TestApp();
    CMainApp app({}, "VOLTARI", std::make_unique<CDesignFactory>());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.MainFrame();
    // Both bars get values first; otherwise finding them empty later would prove nothing.
    frame.LineToolBar().SetLine(0, 10, 0, 0);
    frame.FillToolBar().SetFill(1, RgbColor(1, 2, 3), 0, 0, 0);
    EXPECT_TRUE(frame.FillToolBar().FillSwatch().isEnabled());
    EXPECT_EQ(frame.FillToolBar().FillSwatch().GetColor(), RgbColor(1, 2, 3));
    ASSERT_TRUE(NewDesign(frame));
    // Emptying may need events to run, so the fill bar is polled. Once it is empty, the line bar
    // has to be empty too.
    EXPECT_TRUE(PumpUntil([&] { return !frame.FillToolBar().FillSwatch().isEnabled(); }));
    EXPECT_FALSE(frame.LineToolBar().StyleButton().isEnabled());
    EXPECT_TRUE(frame.LineToolBar().WidthField().text().isEmpty());
}

TEST(ToolBars, TheZevoWebPageOpensItsAddressOrSaysTheBrowserFailed) {
    CAppTestEnvironment env;
    TestApp();
    CMainApp app({}, "VOLTARI", nullptr);
    ASSERT_TRUE(app.InitInstance());
    {
        // The block ends the watch before the second half, so its timer answers no box there.
        CBoxWatch watch;
        EXPECT_TRUE(app.MainFrame()->DispatchCommand(41212));
        EXPECT_EQ(watch.texts, (std::vector<std::string>{"Failed to launch the browser."}));
    }
    QTextBrowser receiver;
    // With this handler set, Qt passes an https address to the slot instead of a browser, and the
    // receiver's source records what was opened.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &receiver, "setSource");
    // The button takes its address from string 662, so replacing that string decides what the
    // click opens.
    SetLanguageStrings({{662, "https://zevo.example/plotters"}});
    app.MainFrame()->PlotterToolBar().PictureButton().click();
    SetLanguageStrings({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(receiver.source(), QUrl(QStringLiteral("https://zevo.example/plotters")));
}

TEST(ToolBars, DamagedBarStatesBringUpAllSixBarsAsDesigned) {
    std::string strGood;
    int nGoodCheck = 0;
    {
        CBareFrame bare;
        bare.frame.DrawToolBar().hide();
        bare.frame.SaveBarState();
        // The stored text is decoded so that the damage below falls on the state's own bytes. Each
        // damaged copy is encoded again and so remains valid base64.
        strGood = QByteArray::fromBase64(QByteArray::fromStdString(bare.profile.GetString(
                                             ProfileScope::user, "ToolBarStateD", "State", "")))
                      .toStdString();
        nGoodCheck = bare.profile.GetInt(ProfileScope::user, "ToolBarStateD", "StateCheck", 0);
    }
    {
        // The undamaged state with its check value has to hide the Draw bar. Only then does a
        // visible Draw bar in the rounds below mean that a state was refused.
        CBareFrame restored(QByteArray::fromStdString(strGood).toBase64().toStdString(), nGoodCheck);
        EXPECT_TRUE(restored.frame.DrawToolBar().isHidden()) << "the intact state applies";
    }
    // The fixed seed repeats the same damage in every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261219);
    for (int nRound = 0; nRound < 40; ++nRound) {
        std::string strState = strGood;
        // Rounds 0, 4, 8 and so on cut the state short, to at most one byte less than its size and
        // possibly to nothing. The others make 1 + nRound % 5 writes at random places, so round 7
        // makes three.
        if (nRound % 4 == 0) {
            strState.resize(random() % strState.size());
        } else {
            for (int nFlip = 0; nFlip < 1 + nRound % 5; ++nFlip)
                strState[random() % strState.size()] = char(random());
        }
        // Rounds 1, 9, 17, 25 and 33 pass no check value at all, and the bars have to come up as
        // designed there too.
        CBareFrame bare(QByteArray::fromStdString(strState).toBase64().toStdString(),
                        nRound % 8 == 1 ? std::optional<int>() : nGoodCheck);
        for (QToolBar* pBar : BarsOf(bare.frame)) {
            EXPECT_NE(bare.frame.toolBarArea(pBar), Qt::NoToolBarArea)
                << nRound << pBar->objectName().toStdString();
            EXPECT_FALSE(pBar->isHidden()) << nRound << pBar->objectName().toStdString();
        }
        EXPECT_EQ(bare.frame.toolBarArea(&bare.frame.DrawToolBar()), Qt::LeftToolBarArea) << nRound;
        EXPECT_EQ(bare.frame.toolBarArea(&bare.frame.PlotterToolBar()), Qt::BottomToolBarArea) << nRound;
    }
}
