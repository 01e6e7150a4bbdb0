/*
 * Checks the command-line switches for the controller as lists of whole arguments in a fixed
 * order. BasicControllerSwitches begins the list with the demo, owner and model switches, and
 * AppendOutputSwitches adds those that follow from the job, such as driver, orientation and marks.
 * The fixture prepares a landscape A4 job with marks in a fresh settings context and restores the
 * old one afterwards. Several tests pick arguments by position, so a new or moved switch shifts
 * their indices.
 */
#include "document/ControllerSwitches.h"

#include "common/SettingsContext.h"
#include "platform/tests/GermanLocale.h"
#include "output/JobSettings.h"
#include "output/RegMarkLayout.h"

#include <gmock/gmock.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Args = std::vector<std::string>;

class ControllerSwitches : public ::testing::Test {
protected:
    // The context is process-wide, so it is saved before the body resets it.
    ControllerSwitches() : m_savedContext(GetSettingsContext()) {
        GetSettingsContext() = CSettingsContext{};
        GetSettingsContext().m_nPlotterModel = 101;
        // A4 landscape with the marks laid out by default.
        COutputSettings& output = m_job.m_output;
        // Sizes are in hundredths of a millimetre: 21000 by 29700 is 210 by 297 mm. Paper and
        // orientation must be filled in before SetDefaultLayout, which is given a context made
        // from them.
        output.m_paper.m_nWidth = 21000;
        output.m_paper.m_nHeight = 29700;
        output.m_bLandscape = 1;
        m_job.m_regMarks.m_bUseRegMarks = 1;
        SetDefaultLayout(m_job.m_regMarks, MakeRegMarkLayoutContext(output, 0));
    }
    ~ControllerSwitches() override { GetSettingsContext() = m_savedContext; }

    Args OutputSwitches(int nModel, bool bTiling = false, CControllerOptions options = {}) const {
        Args args = BasicControllerSwitches(options, nModel);
        AppendOutputSwitches(args, m_job, nModel, bTiling);
        return args;
    }

    CSettingsContext m_savedContext;
    CJobSettings m_job;
};

const Args kModel101WithMarks{"/OWNER0",
                              "/MODEL,LM14",
                              "/RM",
                              "/CUTMODE",
                              "/IR0",
                              "/FN0",
                              "/TB51,20.000000",
                              "/TB23,262.000000,190.000000",
                              "/TBM,3",
                              "/TB52,2",
                              "/TB53,0.500000"};

TEST_F(ControllerSwitches, SmallCutterWithMarksOnALandscapeA4) {
    EXPECT_THAT(OutputSwitches(101), ElementsAreArray(kModel101WithMarks));
}

TEST_F(ControllerSwitches, NumbersKeepTheirPointUnderAGermanLocale) {
    // A German locale writes the decimal sign as a comma, which is also the separator in these
    // switches: 262,000000,190,000000 could not be taken apart. The list must come out the same as
    // without it.
    CGermanLocale german;
    std::string strError;
    ASSERT_TRUE(german.Install(strError)) << strError;
    EXPECT_THAT(OutputSwitches(101), ElementsAreArray(kModel101WithMarks));
}

TEST_F(ControllerSwitches, HalfScaleHalvesOnlyTheMarkDistances) {
    // At 50 percent 262 becomes 131 and 190 becomes 95, both in item 7. The values in /TB51 and
    // /TB53 stay as they are.
    m_job.m_output.m_nScale = 50;
    Args expected = kModel101WithMarks;
    expected[7] = "/TB23,131.000000,95.000000";
    EXPECT_THAT(OutputSwitches(101), ElementsAreArray(expected));
}

TEST_F(ControllerSwitches, BasicSwitchesAreDemoOwnerAndTheShortNameWhenThereIsOne) {
    EXPECT_THAT(BasicControllerSwitches({true, 123456}, 101),
                ElementsAre("/demo", "/OWNER123456", "/MODEL,LM14"));
    // Model 204 has no short name.
    EXPECT_THAT(BasicControllerSwitches({false, 0}, 204), ElementsAre("/OWNER0"));
}

TEST_F(ControllerSwitches, DriverOrCarrierSheetComesFourth) {
    // Printer and carrier sheet are both filled in, and the model decides which one counts: 1002
    // gets /DRIVER and no carrier sheet, 101 the reverse.
    m_job.m_output.m_strPrinter = "Zevo \"big\" plotter";
    m_job.m_output.m_bCarrierSheet = 1;
    m_job.m_regMarks.m_bUseRegMarks = 0;
    // The printer name is one argument as it is, quotes and blanks included.
    EXPECT_THAT(OutputSwitches(1002),
                ElementsAre("/OWNER0", "/MODEL,Quorvane HX9615", "/DRIVER,Zevo \"big\" plotter", "/RM",
                            "/CUTMODE", "/NOTRM", "/IR0", "/FN0"));
    EXPECT_THAT(OutputSwitches(101), ElementsAre("/OWNER0", "/MODEL,LM14", "/CARRIER_SHEET", "/RM",
                                                 "/CUTMODE", "/NOTRM", "/IR0", "/FN0"));
    // Not a small cutter: no carrier-sheet switch.
    const Args general = OutputSwitches(1);
    EXPECT_EQ(std::count(general.begin(), general.end(), "/CARRIER_SHEET"), 0);
}

TEST_F(ControllerSwitches, TilingTurnsTheMarksOffForTheControllerButStillSendsThem) {
    // Tiling puts /NOTRM in at index 4, behind /CUTMODE, which makes the list one longer. The /TB
    // switches stay, down to /TB53 at the end.
    const Args args = OutputSwitches(101, true);
    ASSERT_EQ(args.size(), kModel101WithMarks.size() + 1);
    EXPECT_EQ(args[4], "/NOTRM");
    EXPECT_EQ(args.back(), "/TB53,0.500000");
}

TEST_F(ControllerSwitches, OrientationFollowsTheLandscapeFlagAndThePaperShape) {
    struct Case {
        int32_t bLandscape;
        int32_t nWidth;
        int32_t nHeight;
        const char* pszIr;
        const char* pszFn;
    };
    m_job.m_regMarks.m_bUseRegMarks = 0;
    // /FN is 0 for landscape and 1 otherwise. /IR is 1 when the landscape flag agrees with the
    // paper being wider than high: flag 1 gives 1 on 297 by 210 and 0 on 210 by 297. Square paper
    // isn't wider than high, so with the flag set it gives 0.
    for (const Case& c : {Case{1, 29700, 21000, "/IR1", "/FN0"}, Case{1, 21000, 29700, "/IR0", "/FN0"},
                          Case{0, 29700, 21000, "/IR0", "/FN1"}, Case{0, 21000, 29700, "/IR1", "/FN1"},
                          Case{1, 21000, 21000, "/IR0", "/FN0"}}) {
        m_job.m_output.m_bLandscape = c.bLandscape;
        m_job.m_output.m_paper.m_nWidth = c.nWidth;
        m_job.m_output.m_paper.m_nHeight = c.nHeight;
        EXPECT_THAT(OutputSwitches(204),
                    ElementsAre("/OWNER0", "/RM", "/CUTMODE", "/NOTRM", c.pszIr, c.pszFn))
            << c.bLandscape << " " << c.nWidth << "x" << c.nHeight;
    }
}

TEST_F(ControllerSwitches, MarkModeAndPattern) {
    struct Case {
        int32_t nCountMode;
        int32_t nPattern;
        const char* pszMode;
        const char* pszPattern;
    };
    // Count modes 2, 1 and 0 are sent as 4, 3 and 2, and another value such as 7 is sent as 2,
    // like 0. The pattern goes out one higher, 0 as 1 and 1 as 2.
    for (const Case& c : {Case{2, 0, "/TBM,4", "/TB52,1"}, Case{1, 1, "/TBM,3", "/TB52,2"},
                          Case{0, 1, "/TBM,2", "/TB52,2"}, Case{7, 0, "/TBM,2", "/TB52,1"}}) {
        m_job.m_regMarks.m_nCountMode = c.nCountMode;
        m_job.m_regMarks.m_nPattern = c.nPattern;
        const Args args = OutputSwitches(101);
        ASSERT_EQ(args.size(), kModel101WithMarks.size());
        EXPECT_EQ(args[8], c.pszMode);
        EXPECT_EQ(args[9], c.pszPattern);
    }
}

} // namespace
