// Where a frame's commands take their pictures, prompts and tooltips from.
#include "platform/qt/CommandFrame.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QAction>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

class CBareCommandFrame : public CCommandFrame {
protected:
    std::vector<CCmdTarget*> CommandRoute() override { return {this}; }
};

// A picture for every even id; prompt and tip from the id itself, the tip only above 100.
QIcon EvenIcon(uint32_t nID) {
    if (nID % 2 != 0)
        return {};
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

CCommandTips NumberTips(uint32_t nID) {
    return {QStringLiteral("prompt %1").arg(nID), nID > 100 ? QStringLiteral("tip %1").arg(nID) : QString()};
}

} // namespace

TEST(CommandLook, ActionsMadeBeforeAndAfterTakeThePicturesAndTips) {
    TestApp();
    CBareCommandFrame frame;
    QAction* pBefore = frame.AddCommand(102, QStringLiteral("&Before"));
    frame.SetCommandLook(&EvenIcon, &NumberTips);
    QAction* pAfter = frame.AddCommand(201, QStringLiteral("&After..."));
    QAction* pShort = frame.AddCommand(40, QStringLiteral("&Short"));
    EXPECT_FALSE(pBefore->icon().isNull());
    EXPECT_TRUE(pAfter->icon().isNull());
    EXPECT_EQ(pBefore->statusTip(), "prompt 102");
    EXPECT_EQ(pBefore->toolTip(), "tip 102");
    EXPECT_EQ(pAfter->statusTip(), "prompt 201");
    EXPECT_EQ(pAfter->toolTip(), "tip 201");
    // Without a tip of its own a button shows the menu text.
    EXPECT_EQ(pShort->statusTip(), "prompt 40");
    EXPECT_EQ(pShort->toolTip(), "Short");
}

TEST(CommandLook, AFrameWithoutALookKeepsItsActionsPlain) {
    TestApp();
    CBareCommandFrame frame;
    QAction* pAction = frame.AddCommand(57643, QStringLiteral("&Zur\u00FCck"));
    EXPECT_TRUE(pAction->icon().isNull());
    EXPECT_TRUE(pAction->statusTip().isEmpty());
}

TEST(CommandLook, TheStringTableGivesPromptAndTipSplitAtTheLineBreak) {
    // 41802 holds "prompt\ntip", 57345 a text without a break, 1 nothing.
    const CCommandTips both = CommandTips(41802);
    EXPECT_EQ(both.m_strStatus, "Output to Zevo");
    EXPECT_EQ(both.m_strTip, "Zevo");
    const CCommandTips prompt = CommandTips(57345);
    EXPECT_EQ(prompt.m_strStatus, "Ready");
    EXPECT_TRUE(prompt.m_strTip.isEmpty());
    const CCommandTips none = CommandTips(1);
    EXPECT_TRUE(none.m_strStatus.isEmpty());
    EXPECT_TRUE(none.m_strTip.isEmpty());
}
