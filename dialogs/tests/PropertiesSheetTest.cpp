/*
 * Drives the position page of the properties sheet through its controls, with a scripted prompter
 * answering the message boxes. Each fixture fills the page's members, shows the sheet so that they
 * appear as text, and then a test types into the fields, presses OK through accept() or reads the
 * members back. The members hold millimetres whatever the unit; unit 0 shows millimetres, unit 1
 * inches.
 */
#include "dialogs/PropertiesSheet.h"

#include "dialogs/tests/ScopedSeparator.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <map>

namespace {

using Page = CPropertiesPositionPage;

// The sheet over a 40 x 20 mm selection at (10, 15) on an A4 page, turned by 30 degrees.
struct CPositionSheet : CQtAppFirst {
    // The members are filled once the sheet is built, and show() comes last so that the fields
    // show them. setUp runs after the defaults and can override them; null keeps them.
    explicit CPositionSheet(int nUnit = 0, void (*setUp)(Page&) = nullptr)
        : sheet(CPropertiesSheet::kPositionCaptionId, nullptr, prompter) {
        Page& page = sheet.PositionPage();
        page.m_dX = 10.0;
        page.m_dY = 15.0;
        page.m_dWidth = 40.0;
        page.m_dHeight = 20.0;
        page.m_dAngle = 30.0;
        page.m_bAngleEnabled = true;
        page.m_dPageWidth = 210.0;
        page.m_dPageHeight = 297.0;
        page.m_nUnit = nUnit;
        if (setUp)
            setUp(page);
        sheet.show();
    }
    QLineEdit& Field(int nId) { return *FindControl<QLineEdit>(sheet, nId); }
    QString Text(int nId) { return Field(nId).text(); }
    QCheckBox& Proportion() { return *FindControl<QCheckBox>(sheet, Page::IDC_PROPORTION); }

    // Declared before the sheet because members are built in this order and the sheet's
    // constructor takes the prompter.
    CScriptedPrompter prompter;
    CPropertiesSheet sheet;
};

} // namespace

TEST(PropertiesSheet, ShowsTheValuesInTheUnit) {
    // X is cut but sizes are rounded: 12.39 shows as 12.3, a width of 12.36 as 12.4. The angle is
    // rounded to two decimals, 12.3456 to 12.35.
    CPositionSheet mm(0, [](Page& page) {
        page.m_dX = 12.39;
        page.m_dWidth = 12.36;
        page.m_dAngle = 12.3456;
    });
    EXPECT_EQ(mm.sheet.windowTitle(), QStringLiteral("Position"));
    EXPECT_EQ(mm.Text(Page::IDC_X), QStringLiteral("12.3"));
    EXPECT_EQ(mm.Text(Page::IDC_Y), QStringLiteral("15.0"));
    EXPECT_EQ(mm.Text(Page::IDC_WIDTH), QStringLiteral("12.4"));
    EXPECT_EQ(mm.Text(Page::IDC_ANGLE), QStringLiteral("12.35"));
    EXPECT_EQ(FindControl<QLabel>(mm.sheet, Page::IDC_HEIGHT_UNIT)->text(), QStringLiteral("mm"));
    EXPECT_EQ(mm.Field(Page::IDC_ANGLE).maxLength(), 10);

    CSeparator comma(',');
    // Inches show three decimals under the same rule: 10 / 25.4 = 0.3937 is cut to 0,393, while 40
    // / 25.4 = 1.5748 is rounded to 1,575. A disabled angle leaves its field empty.
    CPositionSheet inch(1, [](Page& page) { page.m_bAngleEnabled = false; });
    EXPECT_EQ(inch.Text(Page::IDC_X), QStringLiteral("0,393"));
    EXPECT_EQ(inch.Text(Page::IDC_WIDTH), QStringLiteral("1,575"));
    EXPECT_EQ(FindControl<QLabel>(inch.sheet, Page::IDC_X_UNIT)->text(), QStringLiteral("inch"));
    EXPECT_EQ(inch.Text(Page::IDC_ANGLE), QString());
    EXPECT_FALSE(inch.Field(Page::IDC_ANGLE).isEnabled());
    EXPECT_FALSE(FindControl<QLabel>(inch.sheet, Page::IDC_ANGLE_UNIT)->isEnabled());
}

TEST(PropertiesSheet, OkChecksTheFieldsInTurnAgainstThePage) {
    struct Case {
        const char* pszWhy;
        std::map<int, const char*> typed;
        bool bTurned;
        int nFailingId; // 0: OK closes
        const char* pszMessage;
    };
    // Positions may lie 5000 mm beyond the page: X up to 210 + 5000 = 5210, Y up to 297 + 5000 =
    // 5297, or 5210 when the turned page swaps its sides. Sizes have the same reach with either
    // sign, and the limits themselves pass.
    const Case cases[] = {
        {"the reach past the page", {{Page::IDC_X, "5210.0"}, {Page::IDC_Y, "-5000"}}, false, 0, nullptr},
        {"X past it",
         {{Page::IDC_X, "5210.1"}},
         false,
         Page::IDC_X,
         "Please input a value in the range -5000.0 to 5210.0."},
        {"Y on its own side",
         {{Page::IDC_Y, "5297.1"}},
         false,
         Page::IDC_Y,
         "Please input a value in the range -5000.0 to 5297.0."},
        {"Y of a turned page",
         {{Page::IDC_Y, "5210.1"}},
         true,
         Page::IDC_Y,
         "Please input a value in the range -5000.0 to 5210.0."},
        {"sizes reach both ways", {{Page::IDC_WIDTH, "-5210"}}, false, 0, nullptr},
        {"width past it",
         {{Page::IDC_WIDTH, "-5210.1"}},
         false,
         Page::IDC_WIDTH,
         "Please input a value in the range -5210.0 to 5210.0."},
        {"X before width",
         {{Page::IDC_X, "x"}, {Page::IDC_WIDTH, "y"}},
         false,
         Page::IDC_X,
         "Please input a value in the range -5000.0 to 5210.0."},
        {"height after width",
         {{Page::IDC_HEIGHT, ""}},
         false,
         Page::IDC_HEIGHT,
         "Please input a value in the range -5297.0 to 5297.0."},
        {"a full turn back", {{Page::IDC_ANGLE, "-360"}}, false, 0, nullptr},
        {"past a full turn",
         {{Page::IDC_ANGLE, "360.01"}},
         false,
         Page::IDC_ANGLE,
         "Please input a value in the range -360.00 to 360.00."},
    };
    for (const Case& c : cases) {
        CPositionSheet fixture;
        // The limits are worked out when OK is pressed, so a flag set after show() still counts.
        fixture.sheet.PositionPage().m_bPageTurned = c.bTurned;
        // The map yields its ids in ascending order, not as listed; with the proportion box off,
        // typing in one field leaves the others alone.
        for (const auto& [nId, pszText] : c.typed)
            fixture.Field(nId).setText(QString::fromLatin1(pszText));
        if (c.nFailingId)
            fixture.prompter.QueueAnswer(IDOK);
        fixture.sheet.accept();
        if (!c.nFailingId) {
            EXPECT_EQ(fixture.sheet.result(), QDialog::Accepted) << c.pszWhy;
            EXPECT_TRUE(fixture.prompter.Shown().empty()) << c.pszWhy;
            continue;
        }
        EXPECT_TRUE(fixture.sheet.isVisible()) << c.pszWhy;
        // One message even where X and width are both bad, because checking stops at the first
        // refused field.
        ASSERT_EQ(fixture.prompter.Shown().size(), 1u) << c.pszWhy;
        EXPECT_EQ(fixture.prompter.Shown()[0].m_strText, c.pszMessage) << c.pszWhy;
        EXPECT_EQ(fixture.prompter.Shown()[0].m_icon, PromptIcon::exclamation);
        EXPECT_EQ(fixture.Field(c.nFailingId).selectedText(), fixture.Text(c.nFailingId)) << c.pszWhy;
    }

    CPositionSheet inch(1);
    inch.prompter.QueueAnswer(IDOK);
    // The limits are converted for the message: -5000 / 25.4 = -196.850 and 5210 / 25.4 = 205.118,
    // so 205.2 is just past the end.
    inch.Field(Page::IDC_X).setText(QStringLiteral("205.2"));
    inch.sheet.accept();
    ASSERT_EQ(inch.prompter.Shown().size(), 1u);
    EXPECT_EQ(inch.prompter.Shown()[0].m_strText, "Please input a value in the range -196.850 to 205.118.");
}

TEST(PropertiesSheet, OkStoresWhatTheFieldsSay) {
    struct Case {
        const char* pszWhy;
        int nUnit;
        void (*setUp)(Page&);
        std::map<int, const char*> typed;
        double dX, dWidth, dHeight, dAngle;
    };
    // Typed decimals are cut, not rounded: 12.37 is stored as 12.3. A size that is not allowed
    // leaves the old value in place while OK still closes: in frame mode 0.9 is under 1 mm, so the
    // width stays 40, but -1 has a magnitude of 1 and is stored.
    const Case cases[] = {
        {"tenths cut",
         0,
         nullptr,
         {{Page::IDC_X, "7.77"}, {Page::IDC_WIDTH, "12.37"}, {Page::IDC_ANGLE, "1.239"}},
         7.7,
         12.3,
         20.0,
         1.23},
        // The untouched height comes back from its shown 0.787 inch.
        {"inches", 1, nullptr, {{Page::IDC_X, "1"}, {Page::IDC_WIDTH, "0.5"}}, 25.4, 12.7, 19.9898, 30.0},
        {"a size of 0 is not taken", 0, nullptr, {{Page::IDC_WIDTH, "0"}}, 10.0, 40.0, 20.0, 30.0},
        {"a line keeps one size 0",
         0,
         +[](Page& page) { page.m_bSingleLine = true; },
         {{Page::IDC_HEIGHT, "0"}},
         10.0,
         40.0,
         0.0,
         30.0},
        {"frames keep at least 1 mm",
         0,
         +[](Page& page) { page.m_bFrameMode = true; },
         {{Page::IDC_WIDTH, "0.9"}, {Page::IDC_HEIGHT, "-1"}},
         10.0,
         40.0,
         -1.0,
         30.0},
    };
    for (const Case& c : cases) {
        CPositionSheet fixture(c.nUnit, c.setUp);
        for (const auto& [nId, pszText] : c.typed)
            fixture.Field(nId).setText(QString::fromLatin1(pszText));
        fixture.sheet.accept();
        ASSERT_EQ(fixture.sheet.result(), QDialog::Accepted) << c.pszWhy;
        const Page& page = fixture.sheet.PositionPage();
        EXPECT_DOUBLE_EQ(page.m_dX, c.dX) << c.pszWhy;
        EXPECT_DOUBLE_EQ(page.m_dWidth, c.dWidth) << c.pszWhy;
        EXPECT_DOUBLE_EQ(page.m_dHeight, c.dHeight) << c.pszWhy;
        EXPECT_DOUBLE_EQ(page.m_dAngle, c.dAngle) << c.pszWhy;
    }
}

TEST(PropertiesSheet, TheProportionKeepsTheShownRatio) {
    CPositionSheet fixture;
    ASSERT_TRUE(fixture.Proportion().isEnabled());
    EXPECT_FALSE(fixture.Proportion().isChecked());
    fixture.Field(Page::IDC_WIDTH).setText(QStringLiteral("50"));
    EXPECT_EQ(fixture.Text(Page::IDC_HEIGHT), QStringLiteral("20.0")) << "off: nothing follows";
    // The ratio is that of the sizes first shown, 40 : 20, not of the 50 : 20 in the fields at the
    // click; hence 50 / 2 = 25.0.
    fixture.Proportion().click();
    EXPECT_EQ(fixture.Text(Page::IDC_HEIGHT), QStringLiteral("25.0")) << "on: the height follows at once";
    fixture.Field(Page::IDC_WIDTH).setText(QStringLiteral("40"));
    EXPECT_EQ(fixture.Text(Page::IDC_HEIGHT), QStringLiteral("20.0"));
    fixture.Field(Page::IDC_HEIGHT).setText(QStringLiteral("7.77"));
    // Computed from the text as typed and then rounded: 7.77 * 2 = 15.54 gives 15.5, where cutting
    // to 7.7 first would give 15.4.
    EXPECT_EQ(fixture.Text(Page::IDC_WIDTH), QStringLiteral("15.5"));
    fixture.Field(Page::IDC_HEIGHT).setText(QStringLiteral("abc"));
    EXPECT_EQ(fixture.Text(Page::IDC_WIDTH), QStringLiteral("15.5"));

    // Nothing to keep in proportion: one line, or a size that shows as 0.
    for (void (*setUp)(Page&) :
         {+[](Page& page) { page.m_bSingleLine = true; }, +[](Page& page) { page.m_dWidth = 0.04; },
          +[](Page& page) { page.m_dHeight = 0.0; }}) {
        // A width of 0.04 shows as 0.0 and so counts as zero although the member is not; the box
        // needs two sizes that show as something.
        CPositionSheet flat(0, setUp);
        EXPECT_FALSE(flat.Proportion().isEnabled());
    }
}
