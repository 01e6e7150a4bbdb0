// The Text Settings dialog driven by its control ids: opening, the size rows, the checks of OK, the
// modes, the face lists and the sample.
#include "dialogs/TextDlg.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "dialogs/tests/ScopedSeparator.h"
#include "platform/FontEngine.h"
#include "platform/ScriptedPrompter.h"
#include "platform/qt/ControlId.h"
#include "platform/qt/tests/QtAppFirst.h"
#include "platform/tests/OwnFontConfig.h"
#include "platform/tests/ToolRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The fixture fonts join the system's for the whole program, so that the face lists hold a
// Japanese face with its vertical form.
class CFixtureFonts : public testing::Environment {
public:
    // Google Test calls this once before the first test and TearDown once after the last, so all
    // tests in the program see the same set of fonts.
    void SetUp() override {
        m_pConfig =
            std::make_unique<COwnFontConfig>(std::vector<std::filesystem::path>{VOLTARI_FIXTURE_FONTS}, true);
    }
    void TearDown() override { m_pConfig.reset(); }

private:
    std::unique_ptr<COwnFontConfig> m_pConfig;
};
// Registration has to happen before RUN_ALL_TESTS, so it runs while globals are initialised.
// Google Test takes ownership of the object and deletes it; the pointer here exists only to make
// the call happen.
[[maybe_unused]] testing::Environment* const g_pFixtureFonts =
    testing::AddGlobalTestEnvironment(new CFixtureFonts);

// The plotter model and the installation type for one test.
class CScopedModel {
public:
    // The first member is a reference to the shared context and the second a copy of it, taken
    // before the two fields change. The copy reads through the reference, so the members must stay
    // declared in this order.
    CScopedModel(int nModel, bool bLetter) : m_context(GetSettingsContext()), m_saved(m_context) {
        m_context.m_nPlotterModel = nModel;
        m_context.m_bLetterPlotter = bLetter;
    }
    // Only the model and the letter flag are put back; a change to another setting made within the
    // scope would remain.
    ~CScopedModel() {
        m_context.m_nPlotterModel = m_saved.m_nPlotterModel;
        m_context.m_bLetterPlotter = m_saved.m_bLetterPlotter;
    }

private:
    CSettingsContext& m_context;
    CSettingsContext m_saved;
};

// A dialog with usable defaults, opened as soon as it is built. The base class is constructed
// ahead of the members, so it comes before the first widget. The prompter is declared before the
// dialog because the dialog receives it in its constructor, and it is therefore also destroyed
// after the dialog.
struct CTextDialog : CQtAppFirst {
    explicit CTextDialog(const std::function<void(CTextDlg&)>& setUp = {}) : dialog(nullptr, prompter) {
        dialog.m_strFaceName = "DejaVu Sans";
        dialog.m_dWidth = dialog.m_dHeight = 20.0;
        dialog.m_bShowText = true;
        dialog.m_bMouseAngleAllowed = true;
        dialog.m_strText = "Ab";
        // A test's own settings replace the defaults above and must be in place before show(),
        // since the tests expect the controls to be filled from them once the dialog is open.
        if (setUp)
            setUp(dialog);
        dialog.show();
    }
    // The result is dereferenced without a check, so the id must belong to a control of type T in
    // this dialog.
    template <typename T = QWidget> T& Control(int nId) { return *FindControl<T>(dialog, nId); }
    QComboBox& Box(int nId) { return Control<QComboBox>(nId); }
    // The size fields are editable combo boxes and the others plain edits. For a combo box this
    // gives its inner line edit, so that a test can type into either kind by id alone.
    QLineEdit& Edit(int nId) {
        QComboBox* pBox = FindControl<QComboBox>(dialog, nId);
        return pBox ? *pBox->lineEdit() : Control<QLineEdit>(nId);
    }
    std::vector<QString> Items(int nId) {
        std::vector<QString> items;
        for (int i = 0; i < Box(nId).count(); ++i)
            items.push_back(Box(nId).itemText(i));
        return items;
    }
    // isHidden() tells whether the control itself was hidden, whatever the state of its parent, so
    // the answer does not depend on the dialog being on screen.
    bool Shown(int nId) { return !Control(nId).isHidden(); }
    // The result alone is not enough: an accepted dialog must also have closed.
    bool Accepted() { return dialog.result() == QDialog::Accepted && !dialog.isVisible(); }

    CScriptedPrompter prompter;
    CTextDlg dialog;
};

// The mask drops the alpha byte, so only colour counts. Each pixel that is not pure white adds
// one, which includes the pale grey ones of a smoothed edge.
int InkedPixels(const QImage& image) {
    int nInk = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            nInk += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return nInk;
}

// The first and last rows with ink; (-1, -1) for a white image.
std::pair<int, int> InkedRows(const QImage& image) {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                // The first row is set once, while the last is overwritten by each later row with
                // ink. One such pixel settles a row, so the break ends only the walk along x.
                if (rows.first < 0)
                    rows.first = y;
                rows.second = y;
                break;
            }
    return rows;
}

} // namespace

TEST(TextDlg, OkChecksEachFieldAndAFailureKeepsTheDialogOpenWithTheFieldSelected) {
    using Set = std::function<void(CTextDlg&)>;
    // One row types a text into one field and calls accept(). Without a message id the dialog must
    // close and the check may look at the returned members; with one it must stay open and show
    // exactly that message. Two args are the limits that its text has to name.
    struct Case {
        const char* pszName;
        char cSeparator;
        Set setUp;
        int nField;
        const char* pszTyped;
        std::optional<uint32_t> message; // none: accepted
        std::vector<std::string> args;
        std::function<void(const CTextDlg&)> check;
    };
    // Unit 1 is inches, but the members stay in millimetres: 50.00 inch comes back as 50 * 25.4 =
    // 1270. The lower limit of 0.4 mm is 0.0157 inch, which the message gives as 0.02.
    const Set inch = [](CTextDlg& d) { d.m_nUnit = 1; };
    // The rows sit on both sides of each limit, such as 1270 and 1270.1. An angle of 360 is
    // accepted but returned as 0. A spacing with decimals is cut towards zero, not rounded: 12,5
    // gives 12 and -49.9 gives -49.
    const Case cases[] = {
        {"largest width",
         '.',
         {},
         CTextDlg::IDC_WIDTH,
         "1270",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_DOUBLE_EQ(d.m_dWidth, 1270.0); }},
        {"width beyond", '.', {}, CTextDlg::IDC_WIDTH, "1270.1", 1609, {"0.4", "1270.0"}, {}},
        {"smallest height",
         '.',
         {},
         CTextDlg::IDC_HEIGHT,
         "0.4",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_DOUBLE_EQ(d.m_dHeight, 0.4); }},
        {"height below", '.', {}, CTextDlg::IDC_HEIGHT, "0.39", 1609, {"0.4", "1270.0"}, {}},
        {"largest inch width",
         '.',
         inch,
         CTextDlg::IDC_WIDTH,
         "50.00",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_NEAR(d.m_dWidth, 1270.0, 1e-9); }},
        {"inch width beyond", '.', inch, CTextDlg::IDC_WIDTH, "50.01", 1610, {"0.02", "50.00"}, {}},
        {"inch height below", ',', inch, CTextDlg::IDC_HEIGHT, "0,01", 1610, {"0,02", "50,00"}, {}},
        {"no width", '.', {}, CTextDlg::IDC_WIDTH, "", 1607, {}, {}},
        {"no number", '.', {}, CTextDlg::IDC_HEIGHT, "1x", 1609, {"0.4", "1270.0"}, {}},
        {"no width of several",
         '.',
         [](CTextDlg& d) {
             // With the undetermined flag set an empty field means that the texts differ, so OK
             // accepts it. The same empty field without the flag is refused with message 1607.
             d.m_undetermined.set(CTextDlg::fdWidth);
             d.m_dWidth = -7.0;
         },
         CTextDlg::IDC_WIDTH,
         "",
         {},
         {},
         [](const CTextDlg& d) {
             // The odd value -7 would reveal a write: both the member and its flag have to come
             // back as they went in.
             EXPECT_DOUBLE_EQ(d.m_dWidth, -7.0);
             EXPECT_TRUE(d.m_undetermined[CTextDlg::fdWidth]);
         }},
        {"a full turn",
         '.',
         {},
         CTextDlg::IDC_ANGLE,
         "360",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_DOUBLE_EQ(d.m_dAngle, 0.0); }},
        {"beyond a turn", '.', {}, CTextDlg::IDC_ANGLE, "360.01", 1610, {"0.00", "360.00"}, {}},
        {"negative angle", '.', {}, CTextDlg::IDC_ANGLE, "-1", 1610, {"0.00", "360.00"}, {}},
        {"no angle", '.', {}, CTextDlg::IDC_ANGLE, "", 1607, {}, {}},
        {"no angle of several",
         '.',
         [](CTextDlg& d) {
             // The angle follows the same rule as the width: left empty while undetermined, it
             // keeps its 33 degrees.
             d.m_undetermined.set(CTextDlg::fdAngle);
             d.m_dAngle = 33;
         },
         CTextDlg::IDC_ANGLE,
         "",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_DOUBLE_EQ(d.m_dAngle, 33.0); }},
        {"spacing below", '.', {}, CTextDlg::IDC_SPACE, "-51", 1608, {"-50", "400"}, {}},
        {"spacing beyond", '.', {}, CTextDlg::IDC_SPACE, "401", 1608, {"-50", "400"}, {}},
        {"no spacing", '.', {}, CTextDlg::IDC_SPACE, "", 1607, {}, {}},
        {"spacing cut",
         ',',
         {},
         CTextDlg::IDC_SPACE,
         "12,5",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_EQ(d.m_nSpacing, 12); }},
        {"negative spacing cut",
         '.',
         {},
         CTextDlg::IDC_SPACE,
         "-49.9",
         {},
         {},
         [](const CTextDlg& d) { EXPECT_EQ(d.m_nSpacing, -49); }},
        {"Japanese in a Western set", '.', {}, CTextDlg::IDC_TEXT, "\xE6\x97\xA5\xE6\x9C\xAC", 1606, {}, {}},
        {"Japanese in its set",
         '.',
         [](CTextDlg& d) {
             // Set 128 has to be given together with a face that contains it. The row before types
             // Japanese under the default set and is refused with message 1606.
             d.m_strFaceName = "Fixture Kanji";
             d.m_nCharSet = 128;
         },
         CTextDlg::IDC_TEXT,
         "A\xE6\x97\xA5",
         {},
         {},
         [](const CTextDlg& d) {
             // The field holds Unicode while the member is returned in the encoding of the
             // character set: the character typed as three UTF-8 bytes comes back as two.
             EXPECT_EQ(d.m_nCharSet, 128);
             EXPECT_EQ(d.m_strText, "A\x93\xFA");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Set before the dialog is built and put back after it is destroyed, so filling the
        // fields, reading them and wording the message all use the same separator.
        CSeparator separator(c.cSeparator);
        CTextDialog fixture(c.setUp);
        QLineEdit& field = fixture.Edit(c.nField);
        field.setText(QString::fromUtf8(c.pszTyped));
        // An answer is queued only where a message is expected; the accepted rows check instead
        // that nothing was shown.
        if (c.message)
            fixture.prompter.QueueAnswer(IDOK);
        fixture.dialog.accept();
        if (!c.message) {
            EXPECT_TRUE(fixture.Accepted());
            EXPECT_TRUE(fixture.prompter.Shown().empty());
            if (c.check)
                c.check(fixture.dialog);
            continue;
        }
        EXPECT_TRUE(fixture.dialog.isVisible());
        // The next line reads element 0, so a wrong count has to stop the test here.
        ASSERT_EQ(fixture.prompter.Shown().size(), 1u);
        const CShownPrompt& shown = fixture.prompter.Shown()[0];
        EXPECT_EQ(shown.m_stringId, c.message);
        EXPECT_EQ(shown.m_icon, PromptIcon::exclamation);
        if (c.args.size() == 2) {
            // The limits are compared as formatted text, which also tests the number of decimals
            // and the separator: with a comma the message must say 0,02 to 50,00.
            EXPECT_NE(shown.m_strText.find(c.args[0] + " to " + c.args[1]), std::string::npos)
                << shown.m_strText;
        }
        // A size box's edit hands its focus to the box.
        EXPECT_EQ(fixture.dialog.focusWidget(), &fixture.Control(c.nField));
        // The whole text is selected so that the next key typed replaces it. For the rows with an
        // empty field both sides are empty.
        EXPECT_EQ(field.selectedText(), field.text());
    }
}

TEST(TextDlg, PointsModeFollowsThePlotterModelAndTheFontSizeAndHeightFollowEachOther) {
    const struct {
        // Models 104 and 106 use points without the letter flag. Models 101 and 102 are tested in
        // points mode with it, and 101 loses the mode when the flag is off. For 103 and 105 the
        // flag changes nothing.
        int nModel;
        bool bLetter;
        bool bPoints;
    } models[] = {{104, false, true},  {106, false, true}, {101, true, true}, {102, true, true},
                  {101, false, false}, {103, true, false}, {105, true, false}};
    for (const auto& m : models) {
        SCOPED_TRACE(m.nModel);
        CScopedModel model(m.nModel, m.bLetter);
        CTextDialog fixture([](CTextDlg& d) { d.m_dHeight = 10.0; });
        EXPECT_EQ(fixture.dialog.IsPointsMode(), m.bPoints);
        // The font size takes the place of the width: each group is shown exactly when the other
        // is hidden, while the height stays in both modes.
        for (const int nId : {CTextDlg::IDC_SIZE_LABEL, CTextDlg::IDC_SIZE, CTextDlg::IDC_POINTS})
            EXPECT_EQ(fixture.Shown(nId), m.bPoints) << nId;
        for (const int nId : {CTextDlg::IDC_WIDTH_LABEL, CTextDlg::IDC_WIDTH, CTextDlg::IDC_WIDTH_UNIT})
            EXPECT_EQ(fixture.Shown(nId), !m.bPoints) << nId;
        EXPECT_TRUE(fixture.Shown(CTextDlg::IDC_HEIGHT));
    }

    // This model lasts to the end of the test, so the three dialogs below all open in points mode.
    CScopedModel model(104, false);
    CTextDialog fixture([](CTextDlg& d) {
        d.m_dHeight = 10.0;
        d.m_dWidth = 5.0;
    });
    // A point is 1/72 inch, so 10 mm is 10 * 72 / 25.4 = 28.35 points, shown with one decimal.
    EXPECT_EQ(fixture.Box(CTextDlg::IDC_SIZE).currentText(), QStringLiteral("28.3"));
    // setText() emits textChanged but not textEdited, so the dialog has to update the other box on
    // the former. 72 points is one inch, 25.4 mm.
    fixture.Edit(CTextDlg::IDC_SIZE).setText(QStringLiteral("72"));
    EXPECT_EQ(fixture.Box(CTextDlg::IDC_HEIGHT).currentText(), QStringLiteral("25.4"));
    fixture.dialog.accept();
    ASSERT_TRUE(fixture.Accepted());
    EXPECT_NEAR(fixture.dialog.m_dHeight, 25.4, 1e-9);
    // The text came in 5 wide and 10 high. At a height of 25.4 the width follows as 25.4 * 5 / 10
    // = 12.7, although no width box is shown.
    EXPECT_NEAR(fixture.dialog.m_dWidth, 12.7, 1e-9) << "the width keeps its ratio to the height";

    // A text without width keeps its height's width rather than an endless one.
    CTextDialog noWidth([](CTextDlg& d) {
        // There is no ratio to keep here, since dividing by this width is impossible; the width
        // returned equals the height.
        d.m_dWidth = 0.0;
        d.m_dHeight = 10.0;
    });
    noWidth.dialog.accept();
    ASSERT_TRUE(noWidth.Accepted());
    EXPECT_DOUBLE_EQ(noWidth.dialog.m_dWidth, 10.0);

    CTextDialog typedHeight([](CTextDlg& d) { d.m_dHeight = 10.0; });
    typedHeight.Edit(CTextDlg::IDC_HEIGHT).setText(QStringLiteral("12.7"));
    // 12.7 mm is half an inch and so 36 points: the link works from the height to the size as
    // well.
    EXPECT_EQ(typedHeight.Box(CTextDlg::IDC_SIZE).currentText(), QStringLiteral("36.0"));
    // A size out of range is not taken up; the last good one stays the source, which OK reads.
    typedHeight.Edit(CTextDlg::IDC_SIZE).setText(QStringLiteral("10"));
    // 10 points is within the range and is taken up. 0.9 points is 0.9 * 25.4 / 72 = 0.32 mm,
    // under the smallest height of 0.4 mm.
    typedHeight.Edit(CTextDlg::IDC_SIZE).setText(QStringLiteral("0.9"));
    typedHeight.prompter.QueueAnswer(IDOK);
    typedHeight.dialog.accept();
    EXPECT_TRUE(typedHeight.dialog.isVisible()) << "0.9 points is too small";
    ASSERT_EQ(typedHeight.prompter.Shown().size(), 1u);
    EXPECT_EQ(typedHeight.prompter.Shown()[0].m_stringId, 1609u);
    // The focus goes to the size box, not to the height, because the size was the field typed in
    // last.
    EXPECT_EQ(typedHeight.dialog.focusWidget(), &typedHeight.Control(CTextDlg::IDC_SIZE));
}

TEST(TextDlg, ASizeBoxListsThePresetsWithTheValueInItsPlace) {
    // One value that is not a preset and one that is. The height is also negative, which stands
    // for a mirrored text: the box shows 40.0 and the sign moves to the Y mirror check box.
    CTextDialog mm([](CTextDlg& d) {
        d.m_dWidth = 12.3;
        d.m_dHeight = -40.0;
    });
    const std::vector<QString> widths = mm.Items(CTextDlg::IDC_WIDTH);
    ASSERT_EQ(widths.size(), 21u);
    const int nAt = mm.Box(CTextDlg::IDC_WIDTH).currentIndex();
    // An assertion that stops the test, because the entry before this one is read below; an index
    // of 0 or -1 would reach outside the list.
    ASSERT_GT(nAt, 0);
    EXPECT_EQ(widths[static_cast<size_t>(nAt)], QStringLiteral("12.3"));
    EXPECT_EQ(widths[static_cast<size_t>(nAt) - 1], QStringLiteral("10.0"));
    EXPECT_EQ(widths[static_cast<size_t>(nAt) + 1], QStringLiteral("20.0"));
    // Each entry carries its size as a whole number, 12.3 mm as 1230, so the value need not be
    // read back from the displayed text.
    EXPECT_EQ(mm.Box(CTextDlg::IDC_WIDTH).itemData(nAt).toInt(), 1230);
    EXPECT_EQ(mm.Box(CTextDlg::IDC_HEIGHT).currentText(), QStringLiteral("40.0"))
        << "a preset: nothing added";
    // The list has 20 presets. The width's 12.3 was added to them in order and made 21, while 40.0
    // was there already.
    EXPECT_EQ(mm.Items(CTextDlg::IDC_HEIGHT).size(), 20u);
    EXPECT_TRUE(mm.Control<QCheckBox>(CTextDlg::IDC_Y_MIRROR).isChecked());
    EXPECT_FALSE(mm.Control<QCheckBox>(CTextDlg::IDC_X_MIRROR).isChecked());
    EXPECT_EQ(mm.Control<QLabel>(CTextDlg::IDC_WIDTH_UNIT).text(), QStringLiteral("mm"));

    // Declared after the millimetre dialog and before the inch one, so only the latter is filled
    // with commas.
    CSeparator comma(',');
    CTextDialog inch([](CTextDlg& d) {
        d.m_nUnit = 1;
        d.m_dWidth = 25.4;
        d.m_undetermined.set(CTextDlg::fdHeight);
    });
    const std::vector<QString> inches = inch.Items(CTextDlg::IDC_WIDTH);
    // The presets cover less than OK accepts: they end at 30 inches, while up to 50 may be typed.
    EXPECT_EQ(inches.front(), QStringLiteral("0,05"));
    EXPECT_EQ(inches.back(), QStringLiteral("30,00"));
    EXPECT_EQ(inch.Box(CTextDlg::IDC_WIDTH).currentText(), QStringLiteral("1,00"));
    // The entry data stays metric whatever unit is displayed: 1,00 inch is 25.4 mm and so 2540.
    EXPECT_EQ(inch.Box(CTextDlg::IDC_WIDTH).currentData().toInt(), 2540) << "hundredths of a millimetre";
    EXPECT_EQ(inch.Control<QLabel>(CTextDlg::IDC_HEIGHT_UNIT).text(), QStringLiteral("inch"));
    EXPECT_EQ(inch.Box(CTextDlg::IDC_HEIGHT).currentIndex(), -1) << "undetermined: no selection";
    EXPECT_TRUE(inch.Box(CTextDlg::IDC_HEIGHT).currentText().isEmpty());
}

TEST(TextDlg, HoldRatioMirrorsAndTheMouseAngleShapeWhatOkReturns) {
    CTextDialog held([](CTextDlg& d) {
        d.m_dWidth = 30.0;
        d.m_dHeight = 10.0;
        d.m_bUseMouseAngle = true;
    });
    // While the mouse gives the angle the field is disabled and blank, so that no number appears
    // that would not be used.
    EXPECT_FALSE(held.Control(CTextDlg::IDC_ANGLE).isEnabled());
    EXPECT_TRUE(held.Edit(CTextDlg::IDC_ANGLE).text().isEmpty());
    held.Control<QCheckBox>(CTextDlg::IDC_HOLD_RATIO).click();
    EXPECT_FALSE(held.Control(CTextDlg::IDC_WIDTH).isEnabled());
    EXPECT_TRUE(held.Box(CTextDlg::IDC_WIDTH).currentText().isEmpty());
    held.Control<QCheckBox>(CTextDlg::IDC_X_MIRROR).click();
    held.Edit(CTextDlg::IDC_HEIGHT).setText(QStringLiteral("15"));
    held.dialog.accept();
    ASSERT_TRUE(held.Accepted());
    // Holding the ratio makes the width equal to the height; it does not keep the 30 to 10 the
    // text came with. Typing 15 therefore gives 15 by 15, and the X mirror turns the width into
    // -15.
    EXPECT_DOUBLE_EQ(held.dialog.m_dWidth, -15.0);
    EXPECT_DOUBLE_EQ(held.dialog.m_dHeight, 15.0);
    EXPECT_TRUE(held.dialog.m_bUseMouseAngle);

    CTextDialog angle([](CTextDlg& d) { d.m_dAngle = 12.5; });
    EXPECT_EQ(angle.Edit(CTextDlg::IDC_ANGLE).text(), QStringLiteral("12.50"));
    angle.Control<QCheckBox>(CTextDlg::IDC_MOUSE_ANGLE).click();
    EXPECT_TRUE(angle.Edit(CTextDlg::IDC_ANGLE).text().isEmpty());
    angle.Control<QCheckBox>(CTextDlg::IDC_MOUSE_ANGLE).click();
    // The number returns after two clicks although the field was blank in between, so the dialog
    // has to keep it apart from the field.
    EXPECT_EQ(angle.Edit(CTextDlg::IDC_ANGLE).text(), QStringLiteral("12.50"));

    // Several texts: neither mouse angle nor text is offered.
    CTextDialog several([](CTextDlg& d) {
        d.m_bShowText = false;
        d.m_bMouseAngleAllowed = false;
        // The flag is passed in although the mouse angle is not allowed. The dialog must ignore
        // it: the angle stays editable and OK returns the flag cleared.
        d.m_bUseMouseAngle = true;
    });
    EXPECT_FALSE(several.Shown(CTextDlg::IDC_MOUSE_ANGLE));
    EXPECT_FALSE(several.Shown(CTextDlg::IDC_TEXT));
    EXPECT_TRUE(several.Control(CTextDlg::IDC_ANGLE).isEnabled());
    several.dialog.accept();
    ASSERT_TRUE(several.Accepted());
    EXPECT_FALSE(several.dialog.m_bUseMouseAngle);
    // The text field is hidden, so OK must leave the member as it was.
    EXPECT_EQ(several.dialog.m_strText, "Ab");

    CTextDialog empty([](CTextDlg& d) { d.m_strText.clear(); });
    // OK follows the text as it changes: it is disabled while the field is empty and enabled by
    // the first character.
    EXPECT_FALSE(empty.Control(IDOK).isEnabled());
    empty.Edit(CTextDlg::IDC_TEXT).setText(QStringLiteral("x"));
    EXPECT_TRUE(empty.Control(IDOK).isEnabled());
}

TEST(TextDlg, CutModeFixesTheStylesAndPrintModeGreysBoldAndUnderlineUnderTheOutline) {
    // The outline is passed in off and bold on, the reverse of what cut mode requires. With their
    // check boxes hidden nobody could correct them, so OK has to return outline on and bold off.
    CTextDialog cut([](CTextDlg& d) {
        d.m_bCutMode = true;
        d.m_bOutline = false;
        d.m_bBold = true;
        d.m_strFaceName.clear();
    });
    EXPECT_EQ(cut.dialog.windowTitle(), QStringLiteral("Cut Text Settings"));
    for (const int nId : {CTextDlg::IDC_BOLD, CTextDlg::IDC_UNDERLINE, CTextDlg::IDC_OUTLINE})
        EXPECT_FALSE(cut.Shown(nId)) << nId;
    EXPECT_TRUE(cut.Shown(CTextDlg::IDC_ITALIC));
    // No face name was given, so cut mode falls back to Arial and OK returns that name too.
    EXPECT_EQ(cut.Box(CTextDlg::IDC_FACE).currentText(), QStringLiteral("Arial"));
    cut.dialog.accept();
    ASSERT_TRUE(cut.Accepted());
    EXPECT_TRUE(cut.dialog.m_bOutline);
    EXPECT_FALSE(cut.dialog.m_bBold);
    EXPECT_EQ(cut.dialog.m_strFaceName, "Arial");

    CTextDialog print([](CTextDlg& d) { d.m_bBold = true; });
    EXPECT_EQ(print.dialog.windowTitle(), QStringLiteral("Text Settings"));
    EXPECT_TRUE(print.Control<QCheckBox>(CTextDlg::IDC_BOLD).isChecked());
    print.Control<QCheckBox>(CTextDlg::IDC_OUTLINE).click();
    // Turning the outline on clears the bold tick as well as greying the box. Turning it off again
    // is tested only for enabling the box, not for bringing the tick back.
    EXPECT_FALSE(print.Control<QCheckBox>(CTextDlg::IDC_BOLD).isChecked());
    EXPECT_FALSE(print.Control(CTextDlg::IDC_BOLD).isEnabled());
    EXPECT_FALSE(print.Control(CTextDlg::IDC_UNDERLINE).isEnabled());
    print.Control<QCheckBox>(CTextDlg::IDC_OUTLINE).click();
    EXPECT_TRUE(print.Control(CTextDlg::IDC_BOLD).isEnabled());
}

TEST(TextDlg, SeveralFacesLeaveTheListUnselectedAndThePreviewWhiteUntilOneIsChosen) {
    // In the first row the texts differ in face and character set, in the second also in whether
    // they are vertical. A leading @ marks the vertical form of a face.
    const struct {
        bool bVerticalDiffers;
        const char* pszChosen;
    } cases[] = {{false, "Liberation Serif"}, {true, "@Fixture Kanji"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszChosen);
        CTextDialog fixture([&c](CTextDlg& d) {
            d.m_bShowText = false;
            d.m_undetermined.set(CTextDlg::fdFaceName).set(CTextDlg::fdCharSet);
            d.m_undetermined[CTextDlg::fdVertical] = c.bVerticalDiffers;
        });
        QComboBox& faces = fixture.Box(CTextDlg::IDC_FACE);
        EXPECT_EQ(faces.currentIndex(), -1);
        EXPECT_EQ(InkedPixels(fixture.dialog.PreviewImage()), 0);
        // A null image has no rows and would also count 0 inked pixels, so this makes sure that a
        // real white picture was drawn.
        EXPECT_FALSE(fixture.dialog.PreviewImage().isNull());
        // While the vertical form differs only the vertical faces are listed.
        const std::vector<QString> listed = fixture.Items(CTextDlg::IDC_FACE);
        // With the flag set each listed name must start with @. Without it the check asks only
        // that at least one name does not.
        EXPECT_EQ(
            std::all_of(listed.begin(), listed.end(), [](const QString& s) { return s.startsWith('@'); }),
            c.bVerticalDiffers);
        // findText() gives -1 for a name not in the list, which would leave the box unselected and
        // the preview white, so the next check covers that too.
        faces.setCurrentIndex(faces.findText(QString::fromUtf8(c.pszChosen)));
        EXPECT_GT(InkedPixels(fixture.dialog.PreviewImage()), 100);
        EXPECT_GE(fixture.Box(CTextDlg::IDC_CHARSET).currentIndex(), 0);
        fixture.dialog.accept();
        ASSERT_TRUE(fixture.Accepted());
        EXPECT_EQ(fixture.dialog.m_strFaceName, c.pszChosen);
        // Choosing one face settles three things at once: the face, its vertical form and the
        // character set, so none of these flags may survive OK.
        EXPECT_FALSE(fixture.dialog.m_undetermined[CTextDlg::fdFaceName]);
        EXPECT_FALSE(fixture.dialog.m_undetermined[CTextDlg::fdVertical]);
        EXPECT_FALSE(fixture.dialog.m_undetermined[CTextDlg::fdCharSet]);
        EXPECT_EQ(fixture.dialog.m_nCharSet, 0);
    }
}

TEST(TextDlg, TheScriptListFollowsTheFaceAndASetTheFaceLacksBecomesTheScreens) {
    // Set 1 is not taken over as it stands: the dialog opens with set 0, Western, selected
    // instead.
    CTextDialog fixture([](CTextDlg& d) { d.m_nCharSet = 1; });
    QComboBox& sets = fixture.Box(CTextDlg::IDC_CHARSET);
    ASSERT_EQ(sets.count(), 9) << "DejaVu Sans";
    EXPECT_EQ(sets.currentData().toInt(), 0);
    EXPECT_EQ(sets.currentText(), QStringLiteral("Western"));
    EXPECT_EQ(sets.itemData(2).toInt(), 204);
    EXPECT_TRUE(sets.isEnabled());
    // Cyrillic is chosen while the face still offers it, so that the change of face below has a
    // choice to drop.
    sets.setCurrentIndex(sets.findData(204));
    QComboBox& faces = fixture.Box(CTextDlg::IDC_FACE);
    faces.setCurrentIndex(faces.findText(QStringLiteral("Fixture Contours")));
    // The list is rebuilt for the new face. With a single set left there is nothing to choose, so
    // the box is disabled.
    EXPECT_EQ(sets.count(), 1);
    EXPECT_FALSE(sets.isEnabled());
    fixture.dialog.accept();
    ASSERT_TRUE(fixture.Accepted());
    EXPECT_EQ(fixture.dialog.m_nCharSet, 0) << "Cyrillic is not in the face";

    // The counterpart: a set that the face does contain is selected on opening, and a later choice
    // made without changing the face is what OK returns.
    CTextDialog greek([](CTextDlg& d) { d.m_nCharSet = 161; });
    QComboBox& greekSets = greek.Box(CTextDlg::IDC_CHARSET);
    EXPECT_EQ(greekSets.currentData().toInt(), 161);
    greekSets.setCurrentIndex(greekSets.findData(204));
    greek.dialog.accept();
    ASSERT_TRUE(greek.Accepted());
    EXPECT_EQ(greek.dialog.m_nCharSet, 204) << "the chosen set";
}

TEST(TextDlg, DoubleByteModeOffersTheVerticalFormsAndTheirDefaultFacesButCutTextNeither) {
    // These two strings supply the default faces, 1202 for upright text and 1203 for vertical.
    // Pointing them at the fixture font makes the result independent of the fonts installed.
    SetLanguageStrings({{1202, "Fixture Kanji"}, {1203, "@Fixture Kanji"}});
    const auto setUp = [](const char* pszFace, bool bCut) {
        // The inner function runs only when the fixture is built, after this call has returned, so
        // it holds copies of both arguments, not references.
        return [pszFace, bCut](CTextDlg& d) {
            d.m_bSingleByteText = false;
            d.m_bCutMode = bCut;
            d.m_strFaceName = pszFace;
        };
    };
    // Counts the names with a leading @, which is how the vertical faces are told apart in the
    // list.
    const auto names = [](const std::vector<QString>& items) {
        return std::count_if(items.begin(), items.end(), [](const QString& s) { return s.startsWith('@'); });
    };
    CTextDialog upright(setUp("", false));
    EXPECT_TRUE(upright.Shown(CTextDlg::IDC_VERTICAL));
    EXPECT_EQ(upright.Box(CTextDlg::IDC_FACE).currentText(), QStringLiteral("Fixture Kanji"));
    EXPECT_EQ(names(upright.Items(CTextDlg::IDC_FACE)), 0);
    // The click replaces the whole list, not only the selection: each name now starts with @, and
    // the selected face changes to the vertical default.
    upright.Control<QCheckBox>(CTextDlg::IDC_VERTICAL).click();
    const std::vector<QString> vertical = upright.Items(CTextDlg::IDC_FACE);
    EXPECT_EQ(names(vertical), static_cast<long>(vertical.size()));
    EXPECT_EQ(upright.Box(CTextDlg::IDC_FACE).currentText(), QStringLiteral("@Fixture Kanji"));
    EXPECT_GT(InkedPixels(upright.dialog.PreviewImage()), 0);
    upright.dialog.accept();
    ASSERT_TRUE(upright.Accepted());
    EXPECT_EQ(upright.dialog.m_strFaceName, "@Fixture Kanji");

    // The @ alone turns the vertical box on, even though no such face exists. The missing name is
    // then replaced by the vertical default, not the upright one.
    CTextDialog unknown(setUp("@No Such Face", false));
    EXPECT_TRUE(unknown.Control<QCheckBox>(CTextDlg::IDC_VERTICAL).isChecked());
    EXPECT_EQ(unknown.Box(CTextDlg::IDC_FACE).currentText(), QStringLiteral("@Fixture Kanji"));

    // Cut mode takes precedence over double-byte mode: the vertical box is hidden, and the default
    // is Arial instead of string 1202.
    CTextDialog cut(setUp("", true));
    EXPECT_FALSE(cut.Shown(CTextDlg::IDC_VERTICAL));
    EXPECT_EQ(cut.Box(CTextDlg::IDC_FACE).currentText(), QStringLiteral("Arial"));
    // The strings are shared by the whole program, so the replacements are taken out again for the
    // tests that follow.
    SetLanguageStrings({});
}

TEST(TextDlg, TheOutlineSampleSpansTheGlyphsHeightAtTheFontSizeAndThePlainOneInksMore) {
    const std::vector<CFontFile> files = CFontEngine().FindFaces("DejaVu Sans", 400, false);
    ASSERT_FALSE(files.empty());
    // The expected heights come from the font file itself, read by a separate script, so the
    // sample is not measured against the dialog's own drawing code. The numbers are the character
    // codes of A, B, C, a, b and c.
    const CToolRun run = RunTool({"/usr/bin/python3", VOLTARI_GLYPH_METRICS, files.front().m_path.string(),
                                  "65", "66", "67", "97", "98", "99"});
    ASSERT_EQ(run.m_nExitCode, 0);
    std::istringstream in(run.m_strOutput);
    int nAscent = 0, nDescent = 0, nAverage = 0;
    in >> nAscent >> nDescent >> nAverage;
    // Both start far beyond font coordinates, so the first glyph replaces them.
    int yMin = 1 << 30, yMax = -(1 << 30);
    // Each glyph is a group of six numbers, and the loop ends when no full group can be read. Only
    // y0 and y1 are used; the others are read to reach the next group.
    for (int nContours, y0, y1, nAdvance, nLeft, nRight;
         in >> nContours >> y0 >> y1 >> nAdvance >> nLeft >> nRight;) {
        yMin = std::min(yMin, y0);
        yMax = std::max(yMax, y1);
    }

    CTextDialog outline([](CTextDlg& d) { d.m_bOutline = true; });
    const QImage& image = outline.dialog.PreviewImage();
    // Ensures that an eighth of the box is at least two pixels, so the divisions below do not come
    // to nothing.
    ASSERT_GT(image.height(), 16);
    // The division comes first and drops the remainder: a box 100 high gives 7 * 12 = 84, not 87.
    // The same order is needed to match the drawn size.
    const double dFontHeight = 7 * (image.height() / 8);
    const auto [nTop, nBottom] = InkedRows(image);
    // Ascent plus descent fills the font height, so the glyphs take up their share of it in
    // pixels. One pixel is allowed for rounding and smoothed edges.
    EXPECT_NEAR(nBottom - nTop, (yMax - yMin) * dFontHeight / (nAscent + nDescent), 1.0);
    const double dScale = dFontHeight / (nAscent + nDescent);
    // In a box 100 high the cell starts at row 12, and the ink lies lower by the gap between the
    // ascent and the tallest glyph, scaled to pixels.
    EXPECT_NEAR(nTop, image.height() / 8 + (nAscent - yMax) * dScale, 1.0)
        << "the cell's top at an eighth of the box";
    // Counted before the click, because the image is held by reference and the click changes the
    // preview.
    const int nOutlineInk = InkedPixels(image);
    outline.Control<QCheckBox>(CTextDlg::IDC_OUTLINE).click();
    // Filled letters must have more than one and a half times the ink of their outlines, a margin
    // that small differences in smoothing do not reach.
    EXPECT_GT(InkedPixels(outline.dialog.PreviewImage()), nOutlineInk * 3 / 2);
}
