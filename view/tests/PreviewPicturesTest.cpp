// The output preview's bars: each button shows the drawing of its command and says what it does.
#include "document/KELMORNDoc.h"
#include "document/tests/FakeDocumentHost.h"
#include "icons/CommandIcons.h"
#include "icons/IconSet.h"
#include "platform/qt/tests/QtTestApp.h"
#include "view/FramePreview.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Renders at a fixed size, at pixel ratio 1 and in one format, so that two icons compare pixel by
// pixel as images.
QImage At24(const QIcon& icon) {
    return icon.pixmap(QSize(24, 24), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Walks the bars of a real preview frame and compares each button with the icon that the command
// tables give for its id.
TEST(PreviewPictures, EveryButtonShowsItsCommandsDrawingAndTips) {
    TestApp();
    CFakeDocumentHost host;
    CKELMORNDoc doc(host);
    const auto pFrame = std::make_unique<CFramePreview>(doc, nullptr, nullptr);
    std::vector<uint32_t> buttons;
    for (QToolBar* pBar : pFrame->findChildren<QToolBar*>()) {
        EXPECT_EQ(pBar->iconSize(), QSize(kToolIconSize, kToolIconSize));
        for (QAction* pAction : pBar->actions()) {
            if (pAction->isSeparator())
                continue;
            // The object name is the command's id in decimal; toUInt gives 0 for a text that is no
            // number.
            const uint32_t nID = pAction->objectName().toUInt();
            buttons.push_back(nID);
            ASSERT_NE(FindCommandIcon(nID), nullptr) << nID;
            EXPECT_EQ(At24(pAction->icon()), At24(CommandIcon(nID))) << nID;
            EXPECT_FALSE(pAction->toolTip().isEmpty()) << nID;
            EXPECT_FALSE(pAction->statusTip().isEmpty()) << nID;
        }
    }
    // Nine buttons over all the bars together, separators left out.
    EXPECT_EQ(buttons.size(), 2u + 1u + 6u);
    // The preview's Print and plotter output are the editing view's, and look so.
    EXPECT_EQ(At24(pFrame->CommandAction(ID_PREVIEW_PRINT)->icon()), At24(CommandIcon(57607)));
    // The preview's own id must look like command 40204 of the editing view, so the two pictures
    // are compared through different ids.
    EXPECT_EQ(At24(pFrame->CommandAction(ID_PREVIEW_PLOTTER)->icon()), At24(CommandIcon(40204)));
    EXPECT_EQ(pFrame->CommandAction(ID_PREVIEW_PLOTTER)->statusTip(), "Output to Zevo");
    EXPECT_EQ(pFrame->CommandAction(ID_PREVIEW_PLOTTER)->toolTip(), "Zevo");
    // Close keeps its text beside the picture.
    QToolBar* pCloseBar = pFrame->findChild<QToolBar*>("104");
    ASSERT_NE(pCloseBar, nullptr);
    // The cast gives null when the bar shows the action by some other widget, which the next check
    // catches.
    auto* pClose =
        qobject_cast<QToolButton*>(pCloseBar->widgetForAction(pFrame->CommandAction(ID_PREVIEW_CLOSE)));
    ASSERT_NE(pClose, nullptr);
    EXPECT_EQ(pClose->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(pClose->text(), "Close");
}
