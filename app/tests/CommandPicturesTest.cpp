// The pictures and tips of the main frame's commands: every button of every bar shows its drawing
// and says what it does, and the menus share the same pictures.

#include "app/tests/BareFrame.h"
#include "app/tests/DesignProgramTest.h"
#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "platform/qt/CommandIds.h"
#include "platform/qt/RecentFileList.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <set>

namespace {

// Icons cannot be compared directly, so they are drawn to pixels. The fixed size, the pixel ratio
// of 1.0 and the common format keep the screen's scaling and the pixmap's own format out of the
// comparison.
QImage At24(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(24, 24), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Actions carry their command id in decimal as object name. A name that is not a number gives 0.
uint32_t IdOf(const QObject& object) {
    return object.objectName().toUInt();
}

// Walks submenus depth first and appends to the list without clearing it, so several menus can be
// gathered in one list. An action that opens a submenu is not listed itself; its entries are.
void CollectMenuActions(const QMenu& menu, std::vector<QAction*>& actions) {
    for (QAction* pAction : menu.actions()) {
        if (pAction->menu())
            CollectMenuActions(*pAction->menu(), actions);
        else if (!pAction->isSeparator())
            actions.push_back(pAction);
    }
}

} // namespace

TEST(CommandPictures, EveryButtonOfTheBarsShowsItsOwnDrawingAndHasItsTips) {
    CBareFrame bare;
    // A set, so a command that stands on two bars counts once.
    std::set<uint32_t> buttons;
    for (QToolBar* pBar : BarsOf(bare.frame)) {
        EXPECT_EQ(pBar->iconSize(), QSize(kToolIconSize, kToolIconSize));
        for (QAction* pAction : pBar->actions()) {
            if (pAction->isSeparator())
                continue;
            // For an action that places its own control, widgetForAction returns that control and
            // not a tool button.
            if (QWidget* pControl = pBar->widgetForAction(pAction); !qobject_cast<QToolButton*>(pControl)) {
                if (pControl->objectName().isEmpty())
                    continue; // the Zevo bar's spacer
                // A control in place of a button (the swatches, the Zevo picture) says what it is.
                EXPECT_FALSE(pControl->toolTip().isEmpty()) << pControl->objectName().toStdString();
                EXPECT_FALSE(pControl->statusTip().isEmpty()) << pControl->objectName().toStdString();
                continue;
            }
            const uint32_t nID = IdOf(*pAction);
            buttons.insert(nID);
            const CCommandIcon* pIcon = FindCommandIcon(nID);
            // Fatal, because without an entry in the table the picture comparisons below would
            // have nothing to compare with.
            ASSERT_NE(pIcon, nullptr) << nID << " has no picture";
            EXPECT_EQ(At24(pAction->icon()), At24(CommandIcon(nID))) << nID;
            // A disabled button must look different from an enabled one.
            EXPECT_NE(At24(pAction->icon(), QIcon::Disabled), At24(pAction->icon())) << nID;
            EXPECT_FALSE(pAction->toolTip().isEmpty()) << nID;
            EXPECT_FALSE(pAction->statusTip().isEmpty()) << nID;
        }
    }
    // Standard, Edit and Draw bars with their separators left out, the Line and Fill bars' settings.
    EXPECT_EQ(buttons.size(), 23u + 8u + 14u + 2u);
    EXPECT_EQ(bare.frame.CommandAction(40418)->toolTip(), "Weld Shapes");
    EXPECT_EQ(bare.frame.CommandAction(40418)->statusTip(),
              "Weld the selected shapes into their outer outline");
    EXPECT_EQ(bare.frame.CommandAction(40419)->toolTip(), "Offset Shapes");
    // The two controls are found by object name, since the loop above skips them before their ids
    // are collected.
    EXPECT_EQ(bare.frame.findChild<QWidget*>("41402")->toolTip(), "Line Color");
    EXPECT_EQ(bare.frame.findChild<QWidget*>("41212")->toolTip(), "Zevo Web site");
}

TEST(CommandPictures, TheMenusShowTheBarsPicturesAndOnlyTogglesAndListsGoWithout) {
    CBareFrame bare;
    std::vector<QAction*> entries;
    // Each entry of the menu bar must have a menu, as it is dereferenced here without a check.
    for (QAction* pMenu : bare.frame.menuBar()->actions())
        CollectMenuActions(*pMenu->menu(), entries);
    std::set<uint32_t> without;
    for (QAction* pAction : entries) {
        const uint32_t nID = IdOf(*pAction);
        // An entry missing from the icon table must show no picture at all, and is noted for the
        // comparison at the end.
        if (FindCommandIcon(nID) == nullptr) {
            without.insert(nID);
            EXPECT_TRUE(pAction->icon().isNull()) << nID;
        } else {
            EXPECT_EQ(At24(pAction->icon()), At24(CommandIcon(nID))) << nID;
        }
    }
    // The recent files, the bar, display and status bar switches (which show their check mark), the
    // web pages, and Exit and the window commands, which are the framework's own and carry no
    // picture.
    std::set<uint32_t> expected = {40608,
                                   40609,
                                   40610,
                                   40611,
                                   40612,
                                   42402,
                                   40604,
                                   40605,
                                   40606,
                                   40607,
                                   41210,
                                   41212,
                                   41214,
                                   ID_APP_EXIT,
                                   ID_WINDOW_ARRANGE,
                                   ID_WINDOW_CASCADE,
                                   ID_WINDOW_TILE_HORZ,
                                   ID_WINDOW_TILE_VERT,
                                   ID_NEXT_WINDOW,
                                   ID_VIEW_STATUS_BAR};
    // The recent file commands have consecutive ids from ID_FILE_MRU_FILE1 up, one for each place
    // in the list.
    for (uint32_t i = 0; i < CRecentFileList::kMaxSize; ++i)
        expected.insert(ID_FILE_MRU_FILE1 + i);
    // Equality works both ways: a new command without a picture fails the test, and so does a
    // listed one that gains a picture or leaves the menus.
    EXPECT_EQ(without, expected);
}

TEST(CommandPictures, HoveringAButtonShowsItsPromptInTheStatusBar) {
    CBareFrame bare;
    bare.frame.resize(1200, 800);
    bare.frame.show();
    // The window must be on screen before the simulated pointer can enter the button.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare.frame));
    auto* pWeld =
        qobject_cast<QToolButton*>(bare.frame.EditToolBar().widgetForAction(bare.frame.CommandAction(40418)));
    ASSERT_NE(pWeld, nullptr);
    QTest::mouseMove(pWeld);
    // Qt passes the button's status tip to the main window as an event, so the text may appear
    // only after some events have been handled.
    EXPECT_TRUE(PumpUntil([&] {
        return bare.frame.statusBar()->currentMessage() ==
               "Weld the selected shapes into their outer outline";
    }));
}

// Uses the frame of the running program, since the window icons and the context menu below are
// taken from there and not from a bare frame.
class ProgramPictures : public DesignProgramTest {};

TEST_F(ProgramPictures, TheProgramsWindowsAndTheEditingViewsContextMenuShowThePictures) {
    const QImage program = At24(DrawnIcon(kVoltariIcon));
    EXPECT_EQ(At24(m_pFrame->windowIcon()), program);
    EXPECT_EQ(At24(QApplication::windowIcon()), program);
    // The menu owns the actions, and entries holds plain pointers to them, so pMenu has to live
    // until the loop is done.
    const std::unique_ptr<QMenu> pMenu = m_pFrame->BuildContextMenu();
    std::vector<QAction*> entries;
    CollectMenuActions(*pMenu, entries);
    // With an empty menu the loop below would pass without checking anything.
    ASSERT_FALSE(entries.empty());
    for (QAction* pAction : entries) {
        const uint32_t nID = IdOf(*pAction);
        // Unlike the menu bar, the context menu has no exceptions: each of its commands needs a
        // picture.
        ASSERT_NE(FindCommandIcon(nID), nullptr) << nID;
        EXPECT_EQ(At24(pAction->icon()), At24(CommandIcon(nID))) << nID;
    }
}
