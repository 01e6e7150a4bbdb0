/*
 * Runs the plot writer against an in-memory sink and compares the command bytes it produces for
 * cutting conditions, line types, headers, trailers and the memory card job header. The fixture
 * sets the step size in the global settings; tests adjust the job and read the bytes through
 * Written, which clears the sink, makes the call and makes ETX visible. One writer usually serves
 * a whole test, so call order matters: condition and line type commands depend on what that writer
 * was given before.
 */
#include "output/PlotWriter.h"

#include "common/SettingsContext.h"
#include "model/DrawPage.h"
#include "model/LineObject.h"
#include "output/CutLineSettings.h"
#include "output/JobSettings.h"
#include "platform/MemoryByteSink.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

// A destination that refuses every write.
class CRefusingSink : public CByteSink {
public:
    // Counts before refusing, so a test can tell a refused write from a call that never reached
    // the sink.
    bool Write(std::string_view) override {
        ++m_nWrites;
        return false;
    }
    int m_nWrites = 0;
};

CCutCondition Condition(int32_t nNumber, int32_t nSpeed, int32_t nForce, int32_t nQuality) {
    CCutCondition condition;
    condition.m_nNumber = nNumber;
    condition.m_nSpeed = nSpeed;
    condition.m_nForce = nForce;
    condition.m_nQuality = nQuality;
    return condition;
}

// ETX written as "<ETX>", so that expectations read like the command lists.
std::string Shown(const std::string& bytes) {
    std::string shown;
    for (const char c : bytes) {
        if (c == '\x03') {
            shown += "<ETX>";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Step 50 um (20 steps per millimetre), an A4 landscape job at 100 %.
class PlotWriterTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so m_saved holds the settings from before the
    // step size changes. With 20 steps per millimetre, the 297 x 210 mm frame becomes the
    // 5940,4200 of the expected Z commands.
    PlotWriterTest() {
        GetSettingsContext().m_nStepSize = 50;
        m_job.m_output.m_pageFrames = {{0, 0, 297, 210}};
    }
    // The settings are one global object; without this, the step size and the letter flag would
    // carry over into later tests.
    ~PlotWriterTest() override { GetSettingsContext() = m_saved; }

    // The bytes of one call, which must be one write.
    template <typename Call> std::string Written(Call&& call) {
        m_sink.Clear();
        EXPECT_TRUE(call(m_sink));
        EXPECT_LE(m_sink.GetWriteCount(), 1u);
        return Shown(m_sink.GetBytes());
    }
    std::string SmallCutterHeader(int nModel, bool bTiling = false, bool bFilePort = false) {
        return Written([&](CByteSink& sink) {
            return m_writer.WriteSmallCutterHeader(sink, m_job, "", nModel, bTiling, bFilePort);
        });
    }

    const CSettingsContext m_saved = GetSettingsContext();
    CJobSettings m_job;
    CPlotWriter m_writer;
    CMemoryByteSink m_sink;
};

} // namespace

// Values are remembered per tool, while J depends on the tool selected last. The calls build on
// each other and cannot be reordered.
TEST_F(PlotWriterTest, ConditionCommandsAreSentOnlyWhenTheirValueChangesForTheTool) {
    const auto condition = [&](const CCutCondition& c) {
        return Written([&](CByteSink& sink) { return m_writer.WriteCondition(sink, c); });
    };
    // Speed 5 goes out as !105, quality 2 and force 20 as *2,20, both followed by the tool number
    // and ETX.
    EXPECT_EQ(condition(Condition(3, 5, 20, 2)), "J3,!105,3<ETX>*2,20,3<ETX>");
    EXPECT_EQ(m_sink.GetWriteCount(), 1u);
    EXPECT_EQ(condition(Condition(3, 5, 20, 2)), "");
    EXPECT_EQ(m_sink.GetWriteCount(), 0u);
    EXPECT_EQ(condition(Condition(3, 7, 20, 2)), "!107,3<ETX>");
    // A force without a quality sends nothing; a new quality sends both.
    EXPECT_EQ(condition(Condition(3, 7, 30, 0)), "");
    EXPECT_EQ(condition(Condition(3, 7, 20, 4)), "*4,20,3<ETX>");
    // Another tool starts from its own cache; coming back, tool 3's values are still known.
    EXPECT_EQ(condition(Condition(5, 7, 20, 4)), "J5,!107,5<ETX>*4,20,5<ETX>");
    EXPECT_EQ(condition(Condition(3, 7, 20, 4)), "J3,");
}

TEST_F(PlotWriterTest, WithoutAToolTheShortFormsAreSent) {
    EXPECT_EQ(
        Written([&](CByteSink& sink) { return m_writer.WriteCondition(sink, Condition(0, 10, 40, 3)); }),
        "!110<ETX>*3,40<ETX>");
}

TEST_F(PlotWriterTest, AConditionNumberOutsideTheToolsSelectsToolOne) {
    for (const int32_t nNumber : {9, 100, -1, -2147483647}) {
        // A fresh writer per number: a shared one would already have tool 1 and these values, and
        // would send nothing from the second number on.
        CPlotWriter writer;
        CMemoryByteSink sink;
        ASSERT_TRUE(writer.WriteCondition(sink, Condition(nNumber, 5, 20, 2)));
        EXPECT_EQ(Shown(sink.GetBytes()), "J1,!105,1<ETX>*2,20,1<ETX>") << nNumber;
    }
}

TEST_F(PlotWriterTest, AFailedWriteFailsTheCallAndKeepsTheNewState) {
    CRefusingSink refusing;
    EXPECT_FALSE(m_writer.WriteCondition(refusing, Condition(3, 5, 20, 2)));
    EXPECT_EQ(refusing.m_nWrites, 1);
    // Nothing is sent again: the state was updated before the write.
    EXPECT_TRUE(m_writer.WriteCondition(refusing, Condition(3, 5, 20, 2)));
    // Still one write: the second call succeeds because it has nothing to send, not because the
    // sink accepted anything.
    EXPECT_EQ(refusing.m_nWrites, 1);
}

TEST_F(PlotWriterTest, LineTypeFollowsTheLineKindAndTheDashPattern) {
    const CCutLineSettings& dash = m_job.m_cutLines;
    const auto lineType = [&](int32_t nNumber, const CCutLineSettings* pDash) {
        return Written([&](CByteSink& sink) {
            return m_writer.WriteLineType(sink, Condition(nNumber, 0, 0, 0), pDash);
        });
    };
    EXPECT_EQ(lineType(1, &dash), "L100,1,40,80,");
    EXPECT_EQ(lineType(1, &dash), "");
    EXPECT_EQ(lineType(2, &dash), "L0,");
    // L0 goes out again although the call before sent it too, so equal text alone does not hold
    // the command back.
    EXPECT_EQ(lineType(1, nullptr), "L0,");
    EXPECT_EQ(lineType(0, &dash), "");
    m_job.m_cutLines.m_dDashLength = 1.01; // 20.2 steps: part of a step counts as a whole
    EXPECT_EQ(lineType(2, &dash), "L0,");
    EXPECT_EQ(lineType(1, &dash), "L100,1,21,80,");
}

TEST_F(PlotWriterTest, SmallCutterHeaderAndTrailerOfA4LandscapeOnModel101) {
    // The usable area is 297 - 25 = 272 mm by 210 - 10 = 200 mm, at 20 steps each 5440 and 4000.
    // The overrun limit FO repeats the usable length. In the literal, \\0,0 stands for a single
    // backslash and 0,0.
    EXPECT_EQ(SmallCutterHeader(101),
              "FU5440,4000<ETX>FM1<ETX>TB50,0<ETX>FO5440<ETX>&100,100,100,\\0,0,Z5940,4200,");
    EXPECT_EQ(Written([&](CByteSink& sink) { return m_writer.WriteSmallCutterTrailer(sink, m_job, ""); }),
              "&1,1,1,TB50,0<ETX>FO0<ETX>H,");
    // With ejecting off, the trailer ends in FT instead of H. The text is decoded from \x41 to A
    // and comes first.
    m_job.m_output.m_bEjectMedia = 0;
    EXPECT_EQ(
        Written([&](CByteSink& sink) { return m_writer.WriteSmallCutterTrailer(sink, m_job, "\\x41"); }),
        "A&1,1,1,TB50,0<ETX>FO0<ETX>FT");
}

TEST_F(PlotWriterTest, SmallCutterHeaderScalesTheExtentBackUnlessTiling) {
    m_job.m_output.m_nScale = 50;
    // The frame is divided by the scale before the margins come off: 594 - 25 = 569 mm is 11380
    // steps, and 420 - 10 = 410 mm is 8200. Taking the margins off first would give 10880.
    EXPECT_EQ(SmallCutterHeader(101),
              "FU11380,8200<ETX>FM1<ETX>TB50,0<ETX>FO11380<ETX>&100,100,100,\\0,0,Z11880,8400,");
    EXPECT_EQ(SmallCutterHeader(101, true),
              "FU5440,4000<ETX>FM1<ETX>TB50,0<ETX>FO5440<ETX>&100,100,100,\\0,0,Z5940,4200,");
    // A scale of 0 counts as 100 %.
    m_job.m_output.m_nScale = 0;
    EXPECT_EQ(SmallCutterHeader(101),
              "FU5440,4000<ETX>FM1<ETX>TB50,0<ETX>FO5440<ETX>&100,100,100,\\0,0,Z5940,4200,");
}

TEST_F(PlotWriterTest, SmallCutterMarginsAndOverrunLimitsByModel) {
    struct Case {
        const char* what;
        int nModel;
        bool bLetter;
        int32_t bLandscape;
        int32_t bCarrier;
        CRectD extent;
        const char* expected; // the usable area and the overrun command
    };
    // In portrait the frame's height comes first, so 210 x 297 gives the same 5440,4000. The
    // letter margin leaves 210 - 16 = 194 mm, or 3880 steps. A carrier sheet loses no length. The
    // 200 mm medium gets a fixed overrun limit of 5588 (279.4 mm) or 6100, depending on the model;
    // at exactly 279.4 mm the limit is the usable length again.
    const Case cases[] = {
        {"letter margin 16 mm",
         101,
         true,
         1,
         0,
         {0, 0, 297, 210},
         "FU5440,3880<ETX>FM1<ETX>TB50,0<ETX>FO5440<ETX>"},
        {"model 103 keeps 10 mm",
         103,
         true,
         1,
         0,
         {0, 0, 297, 210},
         "FU5440,4000<ETX>FM1<ETX>TB50,0<ETX>FO5440<ETX>"},
        {"portrait", 101, false, 0, 0, {0, 0, 210, 297}, "FU5440,4000<ETX>FM1<ETX>TB50,1<ETX>FO5440<ETX>"},
        {"carrier sheet keeps the length",
         101,
         false,
         1,
         1,
         {0, 0, 297, 210},
         "FU5940,4000<ETX>FM1<ETX>TB50,0<ETX>FO5940<ETX>"},
        {"carrier sheet, long overrun",
         204,
         false,
         1,
         1,
         {0, 0, 297, 210},
         "FU5940,4000<ETX>FM1<ETX>TB50,0<ETX>FO6100<ETX>"},
        {"short medium",
         101,
         false,
         1,
         0,
         {0, 0, 200, 100},
         "FU3500,1800<ETX>FM1<ETX>TB50,0<ETX>FO5588<ETX>"},
        {"short medium, long overrun",
         105,
         false,
         1,
         0,
         {0, 0, 200, 100},
         "FU3500,1800<ETX>FM1<ETX>TB50,0<ETX>FO6100<ETX>"},
        {"exactly the letter length",
         101,
         false,
         1,
         0,
         {0, 0, 279.4, 100},
         "FU5088,1800<ETX>FM1<ETX>TB50,0<ETX>FO5088<ETX>"},
    };
    for (const Case& c : cases) {
        // Each case sets all four inputs, because the settings and the job are shared and would
        // otherwise keep the previous case's values.
        GetSettingsContext().m_bLetterPlotter = c.bLetter;
        m_job.m_output.m_bLandscape = c.bLandscape;
        m_job.m_output.m_bCarrierSheet = c.bCarrier;
        m_job.m_output.m_pageFrames = {c.extent};
        EXPECT_EQ(SmallCutterHeader(c.nModel).substr(0, std::string(c.expected).size()), c.expected)
            << c.what;
    }
    // Continues from the last case's job: with the prevention off, FO0 replaces its limit of 5088.
    m_job.m_output.m_bPreventOverrun = 0;
    EXPECT_NE(SmallCutterHeader(101).find("TB50,0<ETX>FO0<ETX>&100"), std::string::npos);
}

TEST_F(PlotWriterTest, SmallCutterHeaderToAFileStartsWithOrientationAndMarks) {
    m_job.m_regMarks.m_bUseRegMarks = 1;
    m_job.m_regMarks.m_nPattern = 0;
    m_job.m_regMarks.m_dMarkSize = 20.0;
    m_job.m_regMarks.m_dLineWidth = 0.5;
    m_job.m_regMarks.m_dDistance12 = 257.0;
    m_job.m_regMarks.m_dDistance13 = 170.0;
    m_job.m_output.m_nScale = 50;
    // Mark size and line width ignore the 50 % scale (20 mm is 400 steps, 0.5 mm is 10), but the
    // distances follow it: 257 x 20 / 2 = 2570 and 170 x 20 / 2 = 1700.
    const std::string expected =
        "FN0,<ETX>TB99,<ETX>TB51,400,<ETX>TB52,1,<ETX>TB53,10,<ETX>TB54,0,0,<ETX>TB55,1,<ETX>"
        "TB123,2570,1700,<ETX>TB99,<ETX>FU";
    EXPECT_EQ(SmallCutterHeader(101, false, true).substr(0, expected.size()), expected);
    // The writer's own flag has the same effect as the port argument, and stays set for the check
    // without marks.
    m_writer.m_bFileOutput = true;
    EXPECT_EQ(SmallCutterHeader(101).substr(0, expected.size()), expected);
    // Without marks only the orientation comes first.
    m_job.m_regMarks.m_bUseRegMarks = 0;
    m_job.m_output.m_bLandscape = 0;
    EXPECT_EQ(SmallCutterHeader(101).substr(0, 9), "FN1,<ETX>");
}

TEST_F(PlotWriterTest, GeneralHeaderWithAndWithoutMarks) {
    const auto header = [&](int nModel, std::string_view text) {
        return Written([&](CByteSink& sink) { return m_writer.WriteHeader(sink, m_job, text, nModel); });
    };
    EXPECT_EQ(header(2, ""), "=<ETX><ETX>,L0,&1,1,1,\\0,0,Z5940,4200,");
    m_job.m_regMarks.m_bUseRegMarks = 1;
    m_job.m_regMarks.m_nPattern = 1;
    m_job.m_regMarks.m_dMarkSize = 20.0;
    m_job.m_regMarks.m_dLineWidth = 0.5;
    m_job.m_regMarks.m_dDistance12 = 180.0;
    m_job.m_regMarks.m_dDistance13 = 237.0;
    const std::string marks = "TB99,<ETX>TB50,0,<ETX>TB57,1,1,<ETX>TB51,400,<ETX>TB52,2,<ETX>TB53,10,<ETX>"
                              "TB54,0,0,<ETX>TB55,1,<ETX>";
    const std::string tail = "TB99,<ETX>=<ETX><ETX>,L0,&1,1,1,AB\n\\0,0,Z5940,4200,";
    // The count mode picks the command: 2 gives TB24 and 1 gives TB23, both with the two distances
    // (180 and 237 mm are 3600 and 4740 steps); 0 gives TB22 with the first distance alone.
    m_job.m_regMarks.m_nCountMode = 2;
    EXPECT_EQ(header(2, "AB\\n"), marks + "TB24,3600,4740,<ETX>" + tail);
    m_job.m_regMarks.m_nCountMode = 1;
    EXPECT_EQ(header(2, "AB\\n"), marks + "TB23,3600,4740,<ETX>" + tail);
    m_job.m_regMarks.m_nCountMode = 0;
    EXPECT_EQ(header(2, "AB\\n"), marks + "TB22,3600,<ETX>" + tail);
    // Only model 2 sends the marks.
    EXPECT_EQ(header(1, ""), "=<ETX><ETX>,L0,&1,1,1,\\0,0,Z5940,4200,");
}

TEST_F(PlotWriterTest, GeneralTrailerFeedsTheMedium) {
    const auto trailer = [&](int nModel) {
        return Written([&](CByteSink& sink) { return m_writer.WriteTrailer(sink, m_job, "\\101", nModel); });
    };
    EXPECT_EQ(trailer(1), "A&1,1,1,L0,=<ETX><ETX>,");
    m_job.m_output.m_bFeedMedia = 1;
    m_job.m_output.m_nFeedLength = 1025; // 10.25 mm, from the end point: + 297 mm
    EXPECT_EQ(trailer(1), "F6145,0,A&1,1,1,L0,=<ETX><ETX>,");
    m_job.m_output.m_nFeedFrom = 0;
    EXPECT_EQ(trailer(1), "F205,0,A&1,1,1,L0,=<ETX><ETX>,");
    m_job.m_regMarks.m_bUseRegMarks = 1;
    EXPECT_EQ(trailer(2), "F205,0,A&1,1,1,L0,=<ETX><ETX>,TB0,<ETX>");
}

TEST(PlotWriterEscapes, DecodeEscapes) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // A numeric escape needs two hex digits after x, or three octal digits; otherwise only the
    // backslash is dropped, as in \18. \777 is 511, of which the low byte 0xFF remains. The last
    // row states its length because a view made from "\0" alone would be empty.
    const Case cases[] = {
        {"\\x41\\101\\n\\\\", "\x41\x41\x0A\x5C"},
        {"\\xG1", "xG1"},
        {"\\x4G", "x4G"},
        {"\\x4", "x4"},
        {"ab\\", "ab"},
        {"\\", ""},
        {"\\777", "\xFF"},
        {"\\18", "18"},
        {"\\12", "12"},
        {"\\9\\q", "9q"},
        {"\\x0a\\x7F", "\x0A\x7F"},
        {"\\000", std::string_view("\0", 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPlotWriter::DecodeEscapes(c.in), c.out) << c.in;
    }
}

namespace {

int32_t Int32At(const CPlotWriter::SdJobHeader& header, size_t nOffset) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The lowest byte comes first. Gathering the bits unsigned keeps the shift into the top
        // bit well defined; the bytes FC FF FF FF then read as -4.
        bits |= uint32_t{header[nOffset + i]} << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

void AddBounds(CDrawPage& page, const CRectD& bounds, bool bOutput, bool bDeleted = false) {
    auto pLine = std::make_unique<CLineObject>();
    pLine->m_rcBounds = bounds;
    pLine->m_bOutput = bOutput;
    pLine->m_bDeleted = bDeleted;
    page.m_objects.push_back(std::move(pLine));
}

} // namespace

TEST_F(PlotWriterTest, MemoryCardJobHeader) {
    CDrawPage page;
    CPlotWriter::SdJobHeader header;
    // A nonzero fill exposes bytes the call leaves unwritten: the zero checks below would meet
    // 0xEE.
    header.fill(0xEE);
    m_writer.FillSdJobHeader(header, page, m_job, 101);
    // The layout checked here: usable length and width at 20 and 24, two 16-bit values at 28 and
    // 30, the overrun limit at 32 and zeros from 36 to the end. The bounds at 4 to 16 are checked
    // separately.
    const auto expectArea = [&](int32_t nLength, int32_t nWidth, int32_t nOverrun) {
        EXPECT_EQ(Int32At(header, 0), 0);
        EXPECT_EQ(Int32At(header, 20), nLength);
        EXPECT_EQ(Int32At(header, 24), nWidth);
        EXPECT_EQ(header[28] | header[29] << 8, 1);
        EXPECT_EQ(header[30] | header[31] << 8, 0); // landscape
        EXPECT_EQ(Int32At(header, 32), nOverrun);
        for (size_t i = 36; i < header.size(); ++i) {
            ASSERT_EQ(header[i], 0) << i;
        }
    };
    // No output object: no bounds.
    for (const size_t nOffset : {4, 8, 12, 16}) {
        EXPECT_EQ(Int32At(header, nOffset), 0) << nOffset;
    }
    expectArea(5440, 4000, 5440);

    // Only the objects that are output and not deleted count, their boxes normalised, in whole
    // millimetres outwards.
    AddBounds(page, {-50, -50, 400, 400}, false);
    AddBounds(page, {30.5, 20.7, 10.2, 5.1}, true);
    AddBounds(page, {-100, -100, 500, 500}, true, true);
    AddBounds(page, {-3.5, 8.0, 12.0, 40.2}, true);
    m_job.m_output.m_bPreventOverrun = 0;
    m_writer.FillSdJobHeader(header, page, m_job, 101);
    // The two counted boxes join to -3.5, 5.1, 30.5 and 40.2. The lower sides round down to -4 and
    // 5, the upper ones up to 31 and 41.
    EXPECT_EQ(Int32At(header, 4), -4);
    EXPECT_EQ(Int32At(header, 8), 5);
    EXPECT_EQ(Int32At(header, 12), 31);
    EXPECT_EQ(Int32At(header, 16), 41);
    expectArea(5440, 4000, 0);

    // The tiling flag of the settings decides whether the area is scaled back.
    m_job.m_output.m_nScale = 50;
    m_writer.FillSdJobHeader(header, page, m_job, 101);
    expectArea(11380, 8200, 0);
    m_job.m_output.m_bTiling = 1;
    m_writer.FillSdJobHeader(header, page, m_job, 101);
    expectArea(5440, 4000, 0);
}
