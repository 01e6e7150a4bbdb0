// mark's plain rules: the command line, the folders, the placement text, the thickness unit, the
// zoom steps and fitting, and the message boxes' icon.

#include "platform/ScriptedPrompter.h"
#include "platform/tests/TempDir.h"
#include "tracer/window/MarkCommandLine.h"
#include "tracer/window/MarkFolders.h"
#include "tracer/window/MarkPrompter.h"
#include "tracer/window/MarkZoom.h"
#include "tracer/window/ThicknessUnit.h"
#include "tracer/window/WindowsPosition.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace mark;

TEST(MarkRules, TheOwnerWindowComesFromACapitalOSwitch) {
    struct CCase {
        std::vector<std::string> m_args;
        uint32_t m_nOwner;
        std::optional<std::string> m_file;
    };
    // The digits count up to the first other character, so -O12ab gives 12, and a number that does
    // not fit gives 0. A later switch replaces an earlier one even when it carries no number. The
    // file is the first argument that is not a switch: haus.ZMK wins over other.ZMK, with the
    // switch between them still read.
    const CCase cases[] = {
        {{"-O1234"}, 1234, {}},
        {{"/O1234"}, 1234, {}},
        {{"/o1234"}, 0, {}},
        {{"-O99999999999"}, 0, {}}, // beyond 32 bits
        {{"-O12ab"}, 12, {}},
        {{"-O5", "-O"}, 0, {}}, // the last one counts
        {{"haus.ZMK", "-O77", "other.ZMK"}, 77, "haus.ZMK"},
        {{"/tmp"}, 0, "/tmp"}, // an absolute path is no switch
        {{"/dde"}, 0, {}},
    };
    // The first argument labels a failure, so each case needs at least one.
    for (const CCase& c : cases) {
        const CMarkCommandLine cmdLine = ParseMarkCommandLine(c.m_args);
        EXPECT_EQ(cmdLine.m_nOwnerWindow, c.m_nOwner) << c.m_args[0];
        EXPECT_EQ(cmdLine.m_file, c.m_file) << c.m_args[0];
    }
}

TEST(MarkRules, FoldersAreMadeBelowTheirBasesOrFallBackToTheProgramFolder) {
    CTempDir dir;
    const std::filesystem::path program = dir.Path() / "bin";
    // The test creates neither base beforehand, so every level down to the program's own folder
    // has to be made by the call.
    const CMarkFolders made =
        MakeMarkFolders(program, dir.Path() / "data", dir.Path() / "home" / "Documents");
    EXPECT_EQ(made.m_programFolder, program);
    EXPECT_EQ(made.m_dataFolder, dir.Path() / "data" / "Mirol Systems" / "Lintora");
    EXPECT_EQ(made.m_documentsFolder, dir.Path() / "home" / "Documents" / "Mirol Systems" / "Lintora");
    EXPECT_TRUE(std::filesystem::is_directory(made.m_dataFolder));
    EXPECT_TRUE(std::filesystem::is_directory(made.m_documentsFolder));
    // The maker's level exists, the program's cannot be made: a file stands in its place.
    std::filesystem::create_directories(dir.Path() / "blocked" / "Mirol Systems");
    // The stream is a temporary that closes at the end of the statement, so the file is in place
    // before the next call tries to make a folder of that name.
    std::ofstream(dir.Path() / "blocked" / "Mirol Systems" / "Lintora") << "a file";
    EXPECT_EQ(MakeProgramFolder(dir.Path() / "blocked", program), program);
    // An empty base gives the program folder too, rather than a path relative to wherever the
    // program was started.
    EXPECT_EQ(MakeProgramFolder({}, program), program);
}

TEST(MarkRules, APlacementIsExactlyTenWholeNumbers) {
    // The four numbers in the middle of the text are not set here, so their -1 also pins the
    // defaults of a new placement.
    CWindowsPosition maximised;
    maximised.m_nFlags = CWindowsPosition::kRestoreToMaximized;
    maximised.m_nShowCmd = CWindowsPosition::kShowMaximized;
    maximised.m_nLeft = 10;
    maximised.m_nTop = 20;
    maximised.m_nRight = 810;
    maximised.m_nBottom = 620;
    // The order is flags, show command, the four untouched numbers, then left, top, right and
    // bottom. Saved text is read back by position, so a change of order would misread it.
    EXPECT_EQ(maximised.Format(), "2,3,-1,-1,-1,-1,10,20,810,620");
    EXPECT_EQ(CWindowsPosition::Parse("2,3,-1,-1,-1,-1,10,20,810,620"), maximised);
    // Blanks in front of a number are accepted, while the list below shows that anything left over
    // after one is not.
    EXPECT_EQ(CWindowsPosition::Parse(" 2, 3,-1,-1,-1,-1,10,20,810, 620"), maximised);
    // In turn: empty text, nine numbers, eleven, a letter after the last, negative flags, an empty
    // field, and a number beyond 32 bits. Each must give no placement at all, not a partly filled
    // one.
    for (const char* pszText : {"", "2,3,-1,-1,-1,-1,10,20,810", "2,3,-1,-1,-1,-1,10,20,810,620,5",
                                "2,3,-1,-1,-1,-1,10,20,810,620x", "-2,3,-1,-1,-1,-1,10,20,810,620",
                                "2,3,-1,-1,-1,-1,10,20,,620", "2,3,-1,-1,-1,-1,10,20,810,99999999999"})
        EXPECT_FALSE(CWindowsPosition::Parse(pszText)) << pszText;
}

TEST(MarkRules, ThicknessLabelsAndTheChangeOfUnit) {
    struct CCase {
        int32_t m_nValue;
        bool m_bInch;
        const char* m_pszText;
    };
    // A value counts tenths of a millimetre or hundredths of an inch: 254 reads 25.4mm and 100
    // reads 1.00inch, the same thickness. The labels are padded with blanks to nine characters in
    // both units, and the blanks are part of what is compared.
    for (const CCase& c :
         {CCase{0, false, " 0.0mm   "}, CCase{254, false, "25.4mm   "}, CCase{508, false, "50.8mm   "},
          CCase{0, true, "0.00inch "}, CCase{100, true, "1.00inch "}, CCase{7, true, "0.07inch "}})
        EXPECT_EQ(ThicknessText(c.m_nValue, c.m_bInch), c.m_pszText) << c.m_nValue;
    // The flag names the unit converted to. 254 tenths of a millimetre are one inch, hence 100
    // hundredths, and the next line goes the other way.
    EXPECT_EQ(ConvertThickness(254, true), 100);
    EXPECT_EQ(ConvertThickness(100, false), 254);
    EXPECT_EQ(ConvertThickness(508, true), 200);
    // Three tenths of a millimetre are 1.18 hundredths of an inch, and the fraction is dropped.
    EXPECT_EQ(ConvertThickness(3, true), 1); // cut to whole steps
    // The two maxima are the same thickness, as the conversion of 508 to 200 above shows, so a
    // slider at its end stays within range when the unit changes.
    EXPECT_EQ(ThicknessMaximum(false), 508);
    EXPECT_EQ(ThicknessMaximum(true), 200);
}

TEST(MarkRules, FittingTakesTheSmallerRatioAndOpeningKeepsSmallDocumentsWhole) {
    struct CCase {
        FitKind m_kind;
        int32_t m_nClientWidth, m_nClientHeight, m_nBar;
        int64_t m_nDocWidth, m_nDocHeight;
        int m_nZoom;
        ZoomMode m_mode;
    };
    // The bars are taken off the client area first: 1016 x 516 leaves 1000 x 500, which holds 2000
    // x 1000 at 50 %. For 800 x 400 the same room would allow 125 %, which a fit uses but opening
    // does not, staying at 100. In the row two thousand million wide the height alone would allow
    // far more than 800 %; the width decides.
    const CCase cases[] = {
        {FitKind::opening, 1016, 516, 16, 2000, 1000, 50, ZoomMode::opened},
        {FitKind::opening, 1016, 516, 16, 800, 400, 100, ZoomMode::fixed},
        {FitKind::opening, 1016, 516, 12, 2000, 1000, 50, ZoomMode::opened}, // bars count 16 at least
        {FitKind::fit, 1016, 516, 16, 800, 400, 125, ZoomMode::fit},
        {FitKind::fit, 616, 466, 16, 1200, 900, 50, ZoomMode::fit},
        {FitKind::fit, 400, 300, 16, 2000000000, 1, 10, ZoomMode::fit}, // held to 10 %
        {FitKind::fit, 4000, 4000, 16, 10, 10, 800, ZoomMode::fit},     // and to 800 %
        {FitKind::fit, 10, 10, 16, 100, 100, 10, ZoomMode::fit},        // no room at all
    };
    for (const CCase& c : cases) {
        // The one bar size serves for both directions.
        const CZoomChoice choice = FitZoom(c.m_kind, c.m_nClientWidth, c.m_nClientHeight, c.m_nBar, c.m_nBar,
                                           c.m_nDocWidth, c.m_nDocHeight);
        EXPECT_EQ(choice.m_nZoom, c.m_nZoom) << c.m_nDocWidth << " in " << c.m_nClientWidth;
        EXPECT_EQ(choice.m_mode, c.m_mode) << c.m_nDocWidth << " in " << c.m_nClientWidth;
    }
}

TEST(MarkRules, TheZoomToolStepsThroughTheListWithinItsLimits) {
    struct CCase {
        int m_nZoom;
        bool m_bIn;
        bool m_bImage;
        std::optional<int> m_next;
    };
    // A zoom that is not in the list moves to the neighbour in the direction asked: 37 goes to 50
    // or 25. An empty result means there is no further step; at 20, already under the lowest,
    // zooming out does not jump up to 25. For an image 100 is the floor, so 200 goes down to 100
    // and 100 goes nowhere.
    const CCase cases[] = {
        {600, true, false, 800}, {800, true, false, {}}, {37, true, false, 50},    {37, false, false, 25},
        {25, false, false, {}},  {20, false, false, {}}, {100, true, true, 200},   {200, false, true, 100},
        {100, false, true, {}},  {50, true, true, 100},  {125, false, false, 100}, {800, false, true, 600},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(NextZoom(c.m_nZoom, c.m_bIn, c.m_bImage), c.m_next)
            << c.m_nZoom << (c.m_bIn ? " in" : " out") << (c.m_bImage ? " image" : "");
}

TEST(MarkRules, BoxesCarryTheCaptionAndAnExclamationWhereTheyNameNoIcon) {
    CScriptedPrompter boxes;
    CMarkPrompter prompter(boxes);
    struct CCase {
        PromptButtons m_buttons;
        PromptIcon m_icon;
        PromptIcon m_shown;
    };
    // The exclamation is filled in for four button sets only; the two with a retry button stay
    // without an icon. An icon that the caller names is kept, as the last row shows.
    const CCase cases[] = {
        {PromptButtons::ok, PromptIcon::none, PromptIcon::exclamation},
        {PromptButtons::okCancel, PromptIcon::none, PromptIcon::exclamation},
        {PromptButtons::yesNo, PromptIcon::none, PromptIcon::exclamation},
        {PromptButtons::yesNoCancel, PromptIcon::none, PromptIcon::exclamation},
        {PromptButtons::retryCancel, PromptIcon::none, PromptIcon::none},
        {PromptButtons::abortRetryIgnore, PromptIcon::none, PromptIcon::none},
        {PromptButtons::yesNo, PromptIcon::question, PromptIcon::question},
    };
    for (const CCase& c : cases) {
        // The answer is the first button of the box's own set, so it fits each case, and it is
        // queued before the call that uses it.
        boxes.QueueAnswer(ButtonIds(c.m_buttons).front());
        prompter.MessageBox("Text", c.m_buttons, c.m_icon);
        EXPECT_EQ(boxes.Shown().back().m_icon, c.m_shown);
        EXPECT_EQ(boxes.Shown().back().m_strCaption, "Lintora");
    }
}
