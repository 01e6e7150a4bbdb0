// mark's pictures: the window's icon and the drawings of the edit bar's buttons, with mark's own tips.

#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

using namespace mark;

namespace {

// Both sides of a comparison pass through here, so size, device pixel ratio and pixel format are
// equal and QImage's comparison comes down to the drawing itself.
QImage At16(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(MarkPictures, TheEditBarShowsEachButtonsDrawingAndTheWindowItsIcon) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    EXPECT_EQ(At16(mark.Frame().windowIcon()), At16(DrawnIcon(kMarkIcon)));
    // Toolbar and actions carry their command id in decimal as object name. That is how they are
    // found here, and how the loop below turns an action back into its id.
    auto* pBar = mark.Frame().findChild<QToolBar*>(QString::number(IDR_EDITBAR));
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    int nButtons = 0;
    for (QAction* pAction : pBar->actions()) {
        if (pAction->isSeparator())
            continue;
        // Counted after the separators are skipped, so the total below means buttons. It also
        // keeps an empty bar, for which the loop would check nothing, from passing.
        ++nButtons;
        const uint32_t nID = pAction->objectName().toUInt();
        ASSERT_NE(FindMarkCommandIcon(nID), nullptr) << nID;
        EXPECT_EQ(At16(pAction->icon()), At16(MarkCommandIcon(nID))) << nID;
        // Checked on its own because a button that shows only its icon has no other text to tell
        // the user what it does.
        EXPECT_FALSE(pAction->toolTip().isEmpty()) << nID;
    }
    EXPECT_EQ(nButtons, 7);
    // The prompts stay mark's own, not the design program's.
    QAction* pUndo = mark.Frame().findChild<QAction*>(QString::number(ID_EDIT_UNDO));
    ASSERT_NE(pUndo, nullptr);
    EXPECT_TRUE(pUndo->statusTip().isEmpty());
    EXPECT_EQ(pUndo->toolTip(), QString::fromUtf8("Zur\u00FCck"));
    QAction* pBrush = mark.Frame().findChild<QAction*>(QString::number(ID_BRUSH));
    EXPECT_EQ(pBrush->statusTip(), "Zeichnet mit rechteckigem Pinsel");
}
