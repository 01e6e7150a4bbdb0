// The settings sheet: its checks on OK, the brush radios that keep what the boxes hold, the spin
// buttons' ranges, the unit that the thickness slider follows, and the folder choice.

#include "tracer/window/EnvSheet.h"
#include "tracer/window/ImageBar.h"
#include "tracer/window/MarkIds.h"
#include "tracer/window/MarkProfile.h"
#include "tracer/window/SpinButton.h"
#include "tracer/window/tests/MarkFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace mark;

namespace {

// Runs the settings command; the action sees the sheet once it shows. A sheet still open after it
// is cancelled.
void RunSettings(CMarkFixture& mark, const std::function<void(CEnvSheet&)>& act) {
    // The action is queued before the command is sent because the sheet is modal: Dispatch returns
    // after the sheet has closed, so the timer has to fire inside the sheet's own event loop.
    QTimer::singleShot(0, [&] {
        // Looked up afresh at each call, and null while another kind of modal widget, such as a
        // message box, is the active one.
        const auto shown = [] { return dynamic_cast<CEnvSheet*>(QApplication::activeModalWidget()); };
        PumpUntil([&] { return shown() != nullptr && shown()->isVisible(); });
        if (CEnvSheet* pSheet = shown()) {
            act(*pSheet);
            // An OK that was taken has already hidden the sheet. After a refused OK, or an action
            // without OK, the sheet has to be rejected here or Dispatch would go on waiting.
            if (pSheet->isVisible())
                pSheet->reject();
        }
    });
    // A failed ASSERT leaves this helper alone; the calling test goes on with its next line.
    ASSERT_TRUE(mark.Dispatch(ID_SETTINGS));
}

// setText bypasses a line edit's validator, so text outside the range and even letters reach the
// sheet's own checks.
void Type(CEnvSheet& sheet, int nId, const QString& strText) {
    FindControl<QLineEdit>(sheet, nId)->setText(strText);
}
QString Text(CEnvSheet& sheet, int nId) {
    return FindControl<QLineEdit>(sheet, nId)->text();
}
// Looked up as QAbstractButton, so that one helper serves the radios as well as the push buttons.
void Click(CEnvSheet& sheet, int nId) {
    FindControl<QAbstractButton>(sheet, nId)->click();
}

// The default of -1 lies outside the ranges tested here, so a key that was not written differs
// from a stored undo count of 0.
int Setting(const CMarkFixture& mark, std::string_view key) {
    return mark.App().Profile().GetInt(ProfileScope::user, profile::kConfig, key, -1);
}

} // namespace

// Tries the boxes at their limits and one step beyond. A refused value must show its message and
// leave the sheet open; a taken one must close the sheet without a message and be found in the
// profile.
TEST(MarkSettings, OkChecksBrushResolutionAndUndoInTurn) {
    struct CCase {
        int m_nBox;
        const char* m_pszText;
        const char* m_pszMessage; // nullptr: taken
    };
    const char* kBrush = "Pinselgröße muss zwischen 4 und 64 liegen.";
    const char* kResolution = "Die Auflösung muss zwischen 72 und 4800 liegen.";
    const char* kUndo = "Die Anzahl der Umkehroperationen muss zwischen 0 und 16 liegen.";
    // The two brush boxes share one message, and text that is no number ("x") is refused with it
    // just like 3 or 65.
    const CCase cases[] = {
        {1017, "3", kBrush},     {1019, "65", kBrush},      {1017, "4", nullptr},
        {1019, "64", nullptr},   {1028, "71", kResolution}, {1028, "4801", kResolution},
        {1028, "4800", nullptr}, {1011, "17", kUndo},       {1011, "0", nullptr},
        {1017, "x", kBrush},
    };
    for (const CCase& c : cases) {
        // A new fixture per case, so that PromptTexts and the profile hold the outcome of this
        // case alone.
        CMarkFixture mark;
        ASSERT_TRUE(mark.Start());
        // Queued before the sheet runs, since the message comes up and wants its answer within the
        // click on OK.
        if (c.m_pszMessage)
            mark.m_prompter.QueueAnswer(IDOK);
        bool bStayedOpen = false;
        RunSettings(mark, [&](CEnvSheet& sheet) {
            Type(sheet, c.m_nBox, c.m_pszText);
            Click(sheet, IDOK);
            // Read inside the action: once it returns, RunSettings closes a sheet that stayed
            // open, and the difference would be lost.
            bStayedOpen = sheet.isVisible();
        });
        EXPECT_EQ(bStayedOpen, c.m_pszMessage != nullptr) << c.m_pszText;
        EXPECT_EQ(mark.PromptTexts(),
                  c.m_pszMessage ? std::vector<std::string>{c.m_pszMessage} : std::vector<std::string>{})
            << c.m_pszText;
        if (c.m_pszMessage)
            continue;
        // Ties a box to its profile key. The loop compares the one box the case typed into: for
        // {1028, "4800"} it reads the base resolution and expects 4800.
        const std::pair<int, std::string_view> stored[] = {
            {1017, "Brush1X"}, {1019, "Brush1Y"}, {1028, profile::kBaseDpi}, {1011, profile::kUndo}};
        for (const auto& [nBox, key] : stored)
            if (nBox == c.m_nBox) {
                EXPECT_EQ(Setting(mark, key), std::stoi(c.m_pszText)) << c.m_pszText;
            }
    }
    // An undo count of 0 is the view's at once.
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    RunSettings(mark, [](CEnvSheet& sheet) {
        Type(sheet, 1011, "0");
        Click(sheet, IDOK);
    });
    EXPECT_EQ(mark.View().GetUndoDepth(), 0);
}

// Boxes 1017 and 1019 show the size of the brush whose radio is checked. Changing the radio checks
// the boxes, keeps their sizes for the brush being left and loads those of the next.
TEST(MarkSettings, TheBrushRadiosKeepTheShownSizesAndRefuseBadOnes) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    RunSettings(mark, [](CEnvSheet& sheet) {
        EXPECT_TRUE(FindControl<QRadioButton>(sheet, 1013)->isChecked());
        EXPECT_EQ(Text(sheet, 1017), "4");
        Type(sheet, 1017, "12");
        Type(sheet, 1019, "12");
        Click(sheet, 1014);
        EXPECT_EQ(Text(sheet, 1017), "6"); // brush 2 shown
        Click(sheet, IDOK);
    });
    // Brush 1 has its 12 x 12 although OK was pressed with brush 2 on show, so the sizes were kept
    // when the radio changed. Brush 2 is stored as shown, 6 x 6.
    EXPECT_EQ(Setting(mark, "Brush1X"), 12);
    EXPECT_EQ(Setting(mark, "Brush1Y"), 12);
    EXPECT_EQ(Setting(mark, "Brush2X"), 6);
    EXPECT_EQ(Setting(mark, "Brush2Y"), 6);
    EXPECT_EQ(mark.View().GetBrushSizes()[0], (CBrushSize{12, 12}));
    // The radio picks which size is edited; the view goes on drawing with brush 0.
    EXPECT_EQ(mark.View().GetBrush(), 0);

    // This time the message comes from the click on the radio, not from OK.
    mark.m_prompter.QueueAnswer(IDOK);
    RunSettings(mark, [](CEnvSheet& sheet) {
        Type(sheet, 1017, "3");
        Click(sheet, 1015);
        // The radio moved, the boxes kept what was refused.
        EXPECT_TRUE(FindControl<QRadioButton>(sheet, 1015)->isChecked());
        EXPECT_EQ(Text(sheet, 1017), "3");
    });
    // One message in all: the 3 is still in the box when RunSettings rejects the sheet, and
    // cancelling does not check it again.
    EXPECT_EQ(mark.PromptTexts(), std::vector<std::string>{"Pinselgröße muss zwischen 4 und 64 liegen."});
    EXPECT_EQ(Setting(mark, "Brush1X"), 12); // cancelled: nothing stored
}

TEST(MarkSettings, SpinButtonsStepWithinTheirRanges) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    RunSettings(mark, [](CEnvSheet& sheet) {
        struct CCase {
            int m_nEdit, m_nSpin;
            const char* m_pszStart;
            bool m_bUp;
            const char* m_pszAfter;
        };
        // The text is brought into the range before the step: 99 counts as 64 and goes down to 63,
        // 0 counts as 1 and goes up to 2. The undo buttons thus end at 1, though OK also takes a
        // typed 0.
        const CCase cases[] = {
            {1028, 1025, "72", false, "72"},  {1028, 1025, "4800", true, "4800"},
            {1028, 1025, "300", true, "301"}, {1011, 1012, "1", false, "1"},
            {1011, 1012, "0", true, "2"},     {1011, 1012, "16", true, "16"},
            {1017, 1018, "4", false, "4"},    {1019, 1020, "99", false, "63"},
        };
        for (const CCase& c : cases) {
            Type(sheet, c.m_nEdit, c.m_pszStart);
            // The two arrows are child tool buttons, found by their object names.
            FindControl<CSpinButton>(sheet, c.m_nSpin)
                ->findChild<QToolButton*>(c.m_bUp ? "up" : "down")
                ->click();
            EXPECT_EQ(Text(sheet, c.m_nEdit), c.m_pszAfter) << c.m_nEdit << " from " << c.m_pszStart;
        }
    });
}

TEST(MarkSettings, TheThicknessFollowsAChangedUnit) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    auto* pThickness = mark.Control<QSlider>(IDC_THICKNESS);
    // 254 tenths of a millimetre are 25.4 mm, exactly one inch, or 100 hundredths. The way there
    // and back therefore loses nothing to rounding, and the maximum goes from 508 to 200 and back
    // in the same ratio.
    pThickness->setValue(254);
    RunSettings(mark, [](CEnvSheet& sheet) {
        Click(sheet, 1027);
        Click(sheet, IDOK);
    });
    EXPECT_EQ(Setting(mark, profile::kInflateUnit), 1);
    EXPECT_EQ(pThickness->value(), 100);
    EXPECT_EQ(pThickness->maximum(), 200);
    // The trailing blanks belong to the text: both units are filled up to nine characters.
    EXPECT_EQ(mark.Control<QLabel>(IDC_THICKNESS_TEXT)->text(), "1.00inch ");
    RunSettings(mark, [](CEnvSheet& sheet) {
        Click(sheet, 1026);
        Click(sheet, IDOK);
    });
    EXPECT_EQ(pThickness->value(), 254);
    EXPECT_EQ(pThickness->maximum(), 508);
    EXPECT_EQ(mark.Control<QLabel>(IDC_THICKNESS_TEXT)->text(), "25.4mm   ");
}

TEST(MarkSettings, TheFolderChoiceStartsInTheFolderWithoutItsSlash) {
    CMarkFixture mark;
    ASSERT_TRUE(mark.Start());
    const std::filesystem::path folder = mark.m_dir.Path() / "Bilder";
    std::filesystem::create_directories(folder / "Neu");
    struct CCase {
        std::string m_strText;
        std::string m_strStart;
    };
    // A closing slash is dropped before the dialog opens, but "/" alone has to stay, as nothing
    // would be left of the root.
    for (const CCase& c : {CCase{folder.string() + "/", folder.string()}, CCase{"/", "/"}}) {
        std::string strTitle, strStart;
        RunSettings(mark, [&](CEnvSheet& sheet) {
            Type(sheet, 1023, QString::fromStdString(c.m_strText));
            // Set up before the click on 1024, which opens the dialog. The start folder is read
            // first; then the dialog is moved to "Bilder", so that both cases can choose "Neu"
            // from there.
            OnNextFileDialog([&](QFileDialog& dialog) {
                strTitle = dialog.windowTitle().toStdString();
                strStart = dialog.directory().absolutePath().toStdString();
                dialog.setDirectory(QString::fromStdString(folder.string()));
                ChooseFiles(dialog, {"Neu"});
            });
            Click(sheet, 1024);
            Click(sheet, IDOK);
        });
        EXPECT_EQ(strTitle, "Verzeichnis wählen");
        EXPECT_EQ(strStart, c.m_strStart);
        EXPECT_EQ(mark.App().Profile().GetString(ProfileScope::user, profile::kInport,
                                                 profile::kImageFileDirectory, ""),
                  (folder / "Neu").string());
    }
}
