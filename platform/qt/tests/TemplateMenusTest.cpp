// The menus and keys of the active child frame's template, the frame's own without one, and the
// window commands that arrange the child frames in the area.

#include "platform/qt/CommandIds.h"
#include "platform/qt/MdiChild.h"
#include "platform/qt/tests/TestFrameworkApp.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Key of the second template, the one that gets menus and a key of its own in SetUp; the
// application's own template, numbered 102, gets neither.
constexpr uint32_t kBrowseTemplate = 111;
constexpr uint32_t ID_REDRAW = 40613;
// ID_REDRAW and ID_RESCAN compete for F5. The view logs the command's number, so "view 40613" or
// "view 57610" tells which of them the key ran.
constexpr uint32_t ID_RESCAN = 57610;

// Sets up a frame with its own menus and keys and a second template that replaces some of them.
// Tests open children with Open(), then read the result through MenuTitles() and PressF5().
class TemplateMenus : public testing::Test {
protected:
    void SetUp() override {
        m_pBrowse = m_pApp->AddDocTemplate(
            std::make_unique<CDocTemplate>(kBrowseTemplate, "", std::make_unique<CFakeFactory<>>(m_log)));
        CMdiFrame& frame = Frame();
        frame.AddMenu("&File")->addAction(frame.AddCommand(ID_REDRAW, "Redraw", QKeySequence(Qt::Key_F5)));
        frame.AddMenu("&Edit")->addAction(frame.AddCommand(ID_FILE_SAVE, "Save", QKeySequence("Ctrl+S")));
        // Added without a key: its only shortcut comes from AddTemplateKey below, so it has none
        // while another template's child is active.
        frame.AddTemplateMenu(kBrowseTemplate, "&File")->addAction(frame.AddCommand(ID_RESCAN, "Rescan"));
        frame.AddTemplateMenu(kBrowseTemplate, "&Window");
        // The same key that ID_REDRAW holds in the frame. The template has to take it over, not
        // add a second owner.
        frame.AddTemplateKey(kBrowseTemplate, ID_RESCAN, QKeySequence(Qt::Key_F5));
        frame.resize(900, 700);
        // Keys reach the shortcuts of the active window only.
        frame.activateWindow();
        // A failed assertion here also keeps the test body from running, since keys sent to an
        // inactive window would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    CMdiFrame& Frame() const { return *m_pApp->GetMainFrame(); }
    // A new document of the template in its frame, made the active one; its view logs both keys'
    // commands.
    CMdiChild* Open(CDocTemplate& docTemplate) {
        CDocument* pDocument = docTemplate.OpenDocumentFile(std::nullopt, Frame());
        // The cast is unchecked, so the template passed in must make views that are CFakeView or
        // derive from it.
        auto* pView = static_cast<CFakeView*>(pDocument->GetViews().front());
        pView->Handle(ID_REDRAW);
        pView->Handle(ID_RESCAN);
        CMdiChild* pChild = pView->GetParentFrame();
        Frame().MdiArea()->setActiveSubWindow(pChild);
        return pChild;
    }
    std::vector<std::string> MenuTitles() const {
        std::vector<std::string> titles;
        // Hidden menus stay among the bar's actions, so visibility decides what counts as shown.
        // Titles keep their ampersand, as in "&File".
        for (const QAction* pAction : Frame().menuBar()->actions())
            if (pAction->isVisible())
                titles.push_back(pAction->text().toStdString());
        return titles;
    }
    // What F5 ran, as the view logged it.
    std::string PressF5() {
        // Entries left from opening or activating a child must not pass for the key's result; an
        // empty string then means that F5 logged nothing.
        m_log.m_entries.clear();
        // As the event loop does when it goes idle: the actions take their handlers' states.
        Frame().UpdateCommandUI();
        QTest::keyClick(&Frame(), Qt::Key_F5);
        return m_log.m_entries.empty() ? "" : m_log.m_entries.back();
    }

    // Declared before the application, which is made with a reference to it: members are built in
    // this order and destroyed in reverse, so the log outlives its users.
    CFakeLog m_log;
    std::unique_ptr<CTestFrameworkApp> m_pApp = CTestFrameworkApp::Make(m_log);
    CDocTemplate* m_pBrowse = nullptr;
};

// Rectangles in the order of the given list, which is the order of opening, so a whole layout is
// compared at once.
std::vector<QRect> Geometries(const std::vector<CMdiChild*>& children) {
    std::vector<QRect> rects;
    for (const CMdiChild* pChild : children)
        rects.push_back(pChild->geometry());
    return rects;
}

} // namespace

TEST_F(TemplateMenus, TheActiveChildsTemplateGivesTheMenusAndTheKeys) {
    const std::vector<std::string> frameMenus{"&File", "&Edit"};
    const std::vector<std::string> browseMenus{"&File", "&Window"};
    EXPECT_EQ(MenuTitles(), frameMenus);
    // Zero stands for no template: the frame shows its own menus.
    EXPECT_EQ(Frame().GetShownTemplate(), 0u);

    // This template has no menus of its own, so activating its child must leave the frame's in
    // place.
    CMdiChild* pDesign = Open(*m_pApp->m_pTemplate);
    EXPECT_EQ(MenuTitles(), frameMenus);
    EXPECT_EQ(PressF5(), "view 40613");

    CMdiChild* pBrowser = Open(*m_pBrowse);
    EXPECT_EQ(MenuTitles(), browseMenus);
    EXPECT_EQ(Frame().GetShownTemplate(), kBrowseTemplate);
    EXPECT_EQ(PressF5(), "view 57610");
    // The frame's other keys stay.
    EXPECT_EQ(Frame().CommandAction(ID_FILE_SAVE)->shortcut(), QKeySequence("Ctrl+S"));
    // F5 must leave this action while the template holds it; Qt triggers neither of two enabled
    // actions that share a shortcut in the same window.
    EXPECT_TRUE(Frame().CommandAction(ID_REDRAW)->shortcuts().isEmpty());

    Frame().MdiArea()->setActiveSubWindow(pDesign);
    EXPECT_EQ(MenuTitles(), frameMenus);
    EXPECT_EQ(PressF5(), "view 40613");
    EXPECT_TRUE(Frame().CommandAction(ID_RESCAN)->shortcuts().isEmpty());

    Frame().MdiArea()->setActiveSubWindow(pBrowser);
    // Closing a child that is not active must not disturb the menus of the active one.
    pDesign->close();
    EXPECT_EQ(MenuTitles(), browseMenus);
    pBrowser->close();
    // Runs the event loop until the area lists no child; only then are the frame's own menus and
    // F5 expected back.
    ASSERT_TRUE(PumpUntil([&] { return Frame().MdiArea()->subWindowList().isEmpty(); }));
    EXPECT_EQ(MenuTitles(), frameMenus);
    EXPECT_EQ(Frame().CommandAction(ID_REDRAW)->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(TemplateMenus, TheWindowCommandsStackTileAndLineUpTheChildren) {
    Frame().show();
    std::vector<CMdiChild*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(Open(*m_pApp->m_pTemplate));
    // One child starts maximised, so tiling has to restore it before its rectangle can fit.
    children[1]->showMaximized();
    const QSize area = Frame().MdiArea()->viewport()->size();

    ASSERT_TRUE(Frame().DispatchCommand(ID_WINDOW_TILE_HORZ));
    const int h = area.height();
    // Edges are computed as i * h / 3 and heights as their differences, so rounding leaves no gap.
    // With h = 100 the edges are 0, 33, 66 and 100, and the heights 33, 33 and 34.
    EXPECT_EQ(Geometries(children), (std::vector<QRect>{{0, 0, area.width(), h / 3},
                                                        {0, h / 3, area.width(), 2 * h / 3 - h / 3},
                                                        {0, 2 * h / 3, area.width(), h - 2 * h / 3}}));
    EXPECT_FALSE(children[1]->isMaximized());

    ASSERT_TRUE(Frame().DispatchCommand(ID_WINDOW_TILE_VERT));
    const int w = area.width();
    // The same division across the width: w = 200 gives edges 0, 66, 133 and 200, so widths of 66,
    // 67 and 67.
    EXPECT_EQ(Geometries(children), (std::vector<QRect>{{0, 0, w / 3, area.height()},
                                                        {w / 3, 0, 2 * w / 3 - w / 3, area.height()},
                                                        {2 * w / 3, 0, w - 2 * w / 3, area.height()}}));

    // A staircase down to the right.
    ASSERT_TRUE(Frame().DispatchCommand(ID_WINDOW_CASCADE));
    std::vector<QPoint> corners;
    for (const CMdiChild* pChild : children)
        corners.push_back(pChild->pos());
    // The test doesn't fix which child comes first in the cascade, so the corners are sorted by x
    // before y is checked to grow with it.
    std::ranges::sort(corners, [](QPoint a, QPoint b) { return a.x() < b.x(); });
    for (size_t i = 1; i < corners.size(); ++i) {
        EXPECT_GT(corners[i].x(), corners[i - 1].x());
        EXPECT_GT(corners[i].y(), corners[i - 1].y());
    }

    // The minimised ones in a row along the bottom, however they were moved; the others stay.
    children[0]->showMinimized();
    children[2]->showMinimized();
    children[0]->move(300, 40);
    children[2]->move(20, 100);
    // Taken after the others are minimised and moved, so a difference can only come from the
    // arrange command.
    const QRect rcNormal = children[1]->geometry();
    ASSERT_TRUE(Frame().DispatchCommand(ID_WINDOW_ARRANGE));
    // The row follows the order of opening, not the positions: child 2 was moved to x = 20, left
    // of child 0 at 300, yet child 0 comes first and child 2 starts where it ends.
    EXPECT_EQ(children[0]->pos(), QPoint(0, area.height() - children[0]->height()));
    EXPECT_EQ(children[2]->pos(), QPoint(children[0]->width(), area.height() - children[2]->height()));
    EXPECT_EQ(children[1]->geometry(), rcNormal);
}
