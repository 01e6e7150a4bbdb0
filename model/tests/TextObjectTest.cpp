/*
 * Checks text objects from measuring and glyph layout through outlines, plotting, drawing and hit
 * testing to their stored records. A text is set up by MakeText, measured and laid out by Prepare,
 * and then read as contours, as parsed plot records or as recorded drawing calls. The expected
 * values come from fontTools reading the same font file, from geometry worked out by hand, or from
 * a second text built in another way. The record tests write a page to a temporary file, alter its
 * bytes and load it again.
 */
#include "model/TextObject.h"

#include "common/NotSupportedException.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "platform/FontEngine.h"
#include "platform/HeadlessProgressSink.h"
#include "platform/MemoryByteSink.h"
#include "platform/RecordingDC.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/tests/ToolRun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Gives an upright text with its insertion point at (20, 30), the numbers that many expectations
// below spell out. The caller still has to measure and lay it out.
std::unique_ptr<CTextObject> MakeText(std::string_view text, double dWidth = 10.0, double dHeight = 10.0,
                                      int32_t nCharSet = 0) {
    auto pText = std::make_unique<CTextObject>();
    pText->m_dWidth = dWidth;
    pText->m_dHeight = dHeight;
    pText->m_dWidthFactor = 1.0;
    // The character set comes before SetText, which counts characters by it: the same four bytes
    // can be two characters or four.
    pText->m_nCharSet = nCharSet;
    pText->SetFaceName("DejaVu Sans");
    pText->SetText(text);
    pText->m_ptInsert = {20.0, 30.0};
    // A text plots only with both flags set.
    pText->m_bOutline = true;
    pText->m_bOutput = true;
    return pText;
}

// Measuring comes first, since the layout and the bounds rest on the measured extent. Texts
// without size or characters fail the measuring, so their test makes these calls itself.
void Prepare(CTextObject& text) {
    EXPECT_TRUE(text.MeasureText());
    text.LayoutGlyphs();
    text.RecalcBounds();
}

struct PlotRecord {
    char cCommand;
    double x;
    double y;
};

// "M" x "," y "," and "D" x "," y ETX, as the plot stream holds them.
std::vector<PlotRecord> ParsePlot(const std::string& bytes) {
    std::vector<PlotRecord> records;
    size_t i = 0;
    while (i < bytes.size()) {
        const char cCommand = bytes[i];
        const size_t nComma = bytes.find(',', i);
        // The end mark depends on the command: a move closes with a second comma, a draw with ETX.
        // "M5,5,D40,0" and ETX give the records M 5 5 and D 40 0.
        const size_t nEnd = bytes.find(cCommand == 'M' ? ',' : '\x03', nComma + 1);
        EXPECT_TRUE((cCommand == 'M' || cCommand == 'D') && nComma != std::string::npos &&
                    nEnd != std::string::npos)
            << "malformed plot text at " << i;
        // Going on would set i to npos + 1, which wraps to 0 and would parse the text from the
        // start for ever.
        if (nEnd == std::string::npos) {
            break;
        }
        records.push_back({cCommand, std::stod(bytes.substr(i + 1, nComma - i - 1)),
                           std::stod(bytes.substr(nComma + 1, nEnd - nComma - 1))});
        i = nEnd + 1;
    }
    return records;
}

// On a page that is not joined each contour begins with one move, so this counts contours.
size_t CountMoves(const std::vector<PlotRecord>& records) {
    return static_cast<size_t>(
        std::count_if(records.begin(), records.end(), [](const PlotRecord& r) { return r.cCommand == 'M'; }));
}

// The contours of the cache as lists of points.
std::vector<std::vector<CPointD>> ContoursOf(CTextObject& text) {
    std::vector<std::vector<CPointD>> lists;
    text.GetContourLists(lists);
    return lists;
}

// The values are in the font's own units. A negative bearing means ink beyond the glyph's origin
// or its advance on that side.
struct GlyphFacts {
    int nContours;
    int yMin;
    int yMax;
    int nAdvance;
    int nLeftBearing;
    int nRightBearing;
};
struct FontFacts {
    int nWinAscent = 0;
    int nWinDescent = 0;
    int nAvgCharWidth = 0;
    std::vector<GlyphFacts> glyphs;
};

std::string FontPath(const std::string& strFamily) {
    const std::vector<CFontFile> faces = CFontEngine().FindFaces(strFamily, 400, false);
    EXPECT_FALSE(faces.empty());
    // The expectation records a failure but does not stop, so an empty list must not reach
    // front().
    return faces.empty() ? std::string() : faces.front().m_path.string();
}

// What fontTools reads from the font file: an oracle independent of FreeType.
FontFacts ReadWithFontTools(const std::string& strFontPath, const std::vector<char32_t>& chars) {
    std::vector<std::string> args{"/usr/bin/python3", VOLTARI_TEST_DATA_DIR "/glyph_metrics.py", strFontPath};
    for (const char32_t c : chars) {
        // Characters go to the script as decimal code points, and the glyph facts are read back in
        // the same order, which the tests index by.
        args.push_back(std::to_string(static_cast<uint32_t>(c)));
    }
    const CToolRun run = RunTool(args);
    EXPECT_TRUE(run.Succeeded()) << "fontTools could not read " << strFontPath;
    std::istringstream in(run.m_strOutput);
    FontFacts facts;
    in >> facts.nWinAscent >> facts.nWinDescent >> facts.nAvgCharWidth;
    GlyphFacts glyph{};
    // After the three font-wide numbers come six for each glyph. A group cut short ends the loop
    // without being stored, and the count below reports it.
    while (in >> glyph.nContours >> glyph.yMin >> glyph.yMax >> glyph.nAdvance >> glyph.nLeftBearing >>
           glyph.nRightBearing) {
        facts.glyphs.push_back(glyph);
    }
    EXPECT_EQ(facts.glyphs.size(), chars.size());
    return facts;
}

// Gives each test a fresh page, so changes of scale or of the joined flag do not reach the next
// test.
class TextObjectTest : public ::testing::Test {
protected:
    // Plots one contour by index, or all of them for -1. Plot succeeds even if it has nothing to
    // write, so refusals show as empty bytes; what it does write goes out in a single call.
    std::string Plot(CTextObject& text, int nContour = -1) {
        CMemoryByteSink sink;
        EXPECT_TRUE(text.Plot(sink, m_page, nContour));
        EXPECT_LE(sink.GetWriteCount(), 1u);
        return sink.GetBytes();
    }

    CDrawPage m_page;
};

} // namespace

TEST_F(TextObjectTest, PlotAgreesWithTheFontFileAsFontToolsReadsIt) {
    // The Greek letters are named by their Unicode values here, while the text further down
    // reaches them through double-byte codes.
    const FontFacts facts = ReadWithFontTools(FontPath("DejaVu Sans"), {U'A', U'B', U'\u0391', U'\u0392'});
    ASSERT_EQ(facts.glyphs.size(), 4u);

    const std::unique_ptr<CTextObject> pAB = MakeText("AB");
    Prepare(*pAB);
    EXPECT_EQ(CountMoves(ParsePlot(Plot(*pAB))),
              static_cast<size_t>(facts.glyphs[0].nContours + facts.glyphs[1].nContours));

    // A positive height is the cell height.
    const std::unique_ptr<CTextObject> pA = MakeText("A");
    Prepare(*pA);
    const std::vector<PlotRecord> records = ParsePlot(Plot(*pA));
    ASSERT_FALSE(records.empty());
    const auto [lo, hi] = std::minmax_element(
        records.begin(), records.end(), [](const PlotRecord& a, const PlotRecord& b) { return a.y < b.y; });
    // The cell, ascent plus descent, is scaled to 10 mm, so the letter takes its share of it: a
    // glyph filling half of the cell would come out 5 mm high.
    const double dExpected =
        10.0 * (facts.glyphs[0].yMax - facts.glyphs[0].yMin) / (facts.nWinAscent + facts.nWinDescent);
    EXPECT_NEAR(hi->y - lo->y, dExpected, dExpected * 0.01);

    // Alpha and Beta in Windows-932 are two double-byte characters: two glyphs, not four.
    const std::unique_ptr<CTextObject> pGreek = MakeText("\x83\x9F\x83\xA0", 10.0, 10.0, 128);
    EXPECT_EQ(pGreek->m_nCharCount, 2);
    Prepare(*pGreek);
    EXPECT_EQ(CountMoves(ParsePlot(Plot(*pGreek))),
              static_cast<size_t>(facts.glyphs[2].nContours + facts.glyphs[3].nContours));
    // The width is the nominal character width at the font's average width.
    const double dWidth = 10.0 * (facts.glyphs[2].nAdvance + facts.glyphs[3].nAdvance) / facts.nAvgCharWidth;
    // The advances are scaled horizontally by the average character width, independent of the
    // vertical scale above.
    EXPECT_NEAR(pGreek->m_ptFrame[1].x - pGreek->m_ptFrame[0].x, dWidth, dWidth * 0.01);
}

TEST_F(TextObjectTest, InkThatReachesOutOfTheAdvancesWidensTheTextAndStartsAtTheInsertionPoint) {
    // j reaches left of its origin, f right of its advance.
    const FontFacts facts = ReadWithFontTools(FontPath("DejaVu Sans"), {U'j', U'f'});
    ASSERT_EQ(facts.glyphs.size(), 2u);
    // The test proves something only if the font has such ink, so the bearings are checked before
    // they are used.
    ASSERT_LT(facts.glyphs[0].nLeftBearing, 0);
    ASSERT_LT(facts.glyphs[1].nRightBearing, 0);

    const std::unique_ptr<CTextObject> pText = MakeText("jf");
    ASSERT_TRUE(pText->MeasureText());
    // Both bearings are negative, so subtracting them adds the overhang on each side to the
    // advances.
    const double dUnits = facts.glyphs[0].nAdvance + facts.glyphs[1].nAdvance - facts.glyphs[0].nLeftBearing -
                          facts.glyphs[1].nRightBearing;
    // The extent is in units of which 1000 make one nominal character width; 3 units allow for
    // rounding.
    EXPECT_NEAR(pText->m_sizeExtent.cx, dUnits * 1000.0 / facts.nAvgCharWidth, 3.0);

    double xMin = 1e300;
    for (const std::vector<CPointD>& contour : ContoursOf(*pText)) {
        for (const CPointD& pt : contour) {
            xMin = std::min(xMin, pt.x);
        }
    }
    // Within one font unit (W / 1000 mm) of the insertion point.
    EXPECT_GE(xMin, pText->m_ptInsert.x - 1e-9);
    // One unit is 10 mm / 1000 = 0.01 mm, so the leftmost ink lies at the insertion point or at
    // most one unit to its right.
    EXPECT_LE(xMin, pText->m_ptInsert.x + 0.01);
}

TEST_F(TextObjectTest, NegativeSizesTurnOrMirrorTheGlyphsAndTheFrame) {
    // The upright text is the reference for the mirrored ones. The spacing is set on both sides,
    // so that the gaps between characters have to turn as well.
    const std::unique_ptr<CTextObject> pUpright = MakeText("AgB");
    pUpright->m_nSpacing = 50;
    Prepare(*pUpright);
    const std::vector<std::vector<CPointD>> upright = ContoursOf(*pUpright);
    ASSERT_FALSE(upright.empty());
    const CPointD p0 = pUpright->m_ptInsert;

    struct Case {
        const char* pszName;
        double dWidth;
        double dHeight;
        // Takes a point of the upright text to where it must appear. About (20, 30) the point (23,
        // 34) goes to (17, 26) by a half turn, to (17, 34) with the width negative and to (23, 26)
        // with the height negative.
        std::function<CPointD(const CPointD&)> map;
    };
    const Case cases[] = {
        {"both negative: a half turn", -10.0, -10.0,
         [&](const CPointD& p) {
             return CPointD{2 * p0.x - p.x, 2 * p0.y - p.y};
         }},
        {"width negative: mirrored left to right", -10.0, 10.0,
         [&](const CPointD& p) {
             return CPointD{2 * p0.x - p.x, p.y};
         }},
        {"height negative: mirrored top to bottom", 10.0, -10.0,
         [&](const CPointD& p) {
             return CPointD{p.x, 2 * p0.y - p.y};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::unique_ptr<CTextObject> pText = MakeText("AgB", c.dWidth, c.dHeight);
        pText->m_nSpacing = 50;
        Prepare(*pText);
        const std::vector<std::vector<CPointD>> contours = ContoursOf(*pText);
        // Points are compared by index, so mirroring must keep the order of the contours and of
        // the points within them.
        ASSERT_EQ(contours.size(), upright.size());
        for (size_t i = 0; i < contours.size(); ++i) {
            ASSERT_EQ(contours[i].size(), upright[i].size());
            for (size_t j = 0; j < contours[i].size(); ++j) {
                const CPointD expected = c.map(upright[i][j]);
                EXPECT_NEAR(contours[i][j].x, expected.x, 1e-9);
                EXPECT_NEAR(contours[i][j].y, expected.y, 1e-9);
            }
        }
        // The frame corners keep their numbers too: corner 0 stays at the insertion point and the
        // others swing to the other side.
        for (size_t k = 0; k < 4; ++k) {
            const CPointD expected = c.map(pUpright->m_ptFrame[k]);
            EXPECT_NEAR(pText->m_ptFrame[k].x, expected.x, 1e-9) << "frame corner " << k;
            EXPECT_NEAR(pText->m_ptFrame[k].y, expected.y, 1e-9) << "frame corner " << k;
        }
    }
}

TEST_F(TextObjectTest, AQuarterTurnSlantLaysEveryGlyphOnTheBottomOfTheDescent) {
    // The tangent of 90 degrees is not finite, so this is the extreme case for a slant. The glyphs
    // must come out flat on y = 30, with finite points, and not vanish.
    for (const double dSlant : {90.0, -90.0}) {
        const std::unique_ptr<CTextObject> pText = MakeText("Hg");
        pText->m_dSlant = dSlant;
        Prepare(*pText);
        const std::vector<std::vector<CPointD>> contours = ContoursOf(*pText);
        ASSERT_FALSE(contours.empty());
        for (const std::vector<CPointD>& contour : contours) {
            for (const CPointD& pt : contour) {
                EXPECT_NEAR(pt.y, pText->m_ptInsert.y, 1e-9) << dSlant;
            }
        }
    }
}

TEST_F(TextObjectTest, TheUnderlineIsAFifthContourAndOneAndAHalfTimesAsThickWhenBold) {
    const auto underline = [](bool bBold) {
        const std::unique_ptr<CTextObject> pText = MakeText("Ab");
        pText->m_bBold = bBold;
        Prepare(*pText);
        const size_t nContours = ContoursOf(*pText).size();
        pText->m_bUnderline = true;
        // The contours were already fetched without the bar, and nothing is drawn here, so the
        // outlines are built anew after the flag is set. The bar comes last, which is why back()
        // returns it.
        pText->BuildOutlines();
        const std::vector<std::vector<CPointD>> contours = ContoursOf(*pText);
        EXPECT_EQ(contours.size(), nContours + 1);
        return contours.back();
    };
    const std::vector<CPointD> regular = underline(false);
    const std::vector<CPointD> bold = underline(true);
    // Four corners and the first one again to close the rectangle.
    ASSERT_EQ(regular.size(), 5u);
    ASSERT_EQ(bold.size(), 5u);
    // A closed rectangle below the base line.
    EXPECT_DOUBLE_EQ(regular[4].x, regular[0].x);
    EXPECT_DOUBLE_EQ(regular[4].y, regular[0].y);
    // The insertion point is the bottom of the cell, so the base line lies one descent higher: 30
    // + 10 * 483 / 2384, about 32.03. The top of the bar must be below it.
    EXPECT_LT(regular[0].y, 30.0 + 10.0 * 483 / (1901 + 483));
    // Corner 0 is on the upper edge and corner 3 on the lower one, so the difference is the
    // thickness.
    const double dRegular = regular[0].y - regular[3].y;
    EXPECT_GT(dRegular, 0.0);
    EXPECT_NEAR((bold[0].y - bold[3].y) / dRegular, 1.5, 1e-9);
}

TEST_F(TextObjectTest, OnlyAnOutlineTextThatIsCutPlots) {
    const std::unique_ptr<CTextObject> pText = MakeText("AB");
    Prepare(*pText);
    EXPECT_FALSE(Plot(*pText).empty());
    // Each flag is put back before the next one is changed, so each refusal has a single cause.
    pText->m_bOutline = false;
    EXPECT_EQ(Plot(*pText), "");
    pText->m_bOutline = true;
    pText->m_bOutput = false;
    EXPECT_EQ(Plot(*pText), "");
    pText->m_bOutput = true;
    pText->m_bDeleted = true;
    EXPECT_EQ(Plot(*pText), "");
}

TEST_F(TextObjectTest, AColourConditionSwitchesOnlyOutlineTextsOn) {
    CDrawPage page;
    for (const bool bOutline : {true, false}) {
        std::unique_ptr<CTextObject> pText = MakeText("A");
        pText->m_bOutline = bOutline;
        pText->m_crPen = 0x0000FF;
        // Both flags start opposite to the expected result. The outline text must be switched on,
        // and the plain one must lose its flag although its pen has the same colour.
        pText->m_bOutput = !bOutline;
        page.m_objects.push_back(std::move(pText));
    }
    page.SetOutputFlagByColor(0x0000FF, true);
    EXPECT_TRUE(page.m_objects[0]->m_bOutput);
    EXPECT_FALSE(page.m_objects[1]->m_bOutput);
}

TEST_F(TextObjectTest, ContoursPlotForwardBackwardSinglyAndJoined) {
    const std::unique_ptr<CTextObject> pText = MakeText("AB");
    Prepare(*pText);
    const std::vector<std::vector<CPointD>> contours = ContoursOf(*pText);
    // A has two contours and B three; the indices 3 and 5 below rest on this.
    ASSERT_EQ(contours.size(), 5u);
    // Builds the expected bytes for one contour. Without a move the first point is left out
    // altogether, because the tool already stands there. Coordinates go through the page's own
    // formatting, so scale and rounding match the plot.
    const auto records = [&](const std::vector<CPointD>& contour, bool bReverse, bool bMove) {
        std::string text;
        std::string strX, strY;
        for (size_t i = 0; i < contour.size(); ++i) {
            m_page.FormatPlotPoint(contour[bReverse ? contour.size() - 1 - i : i], strX, strY);
            if (i > 0) {
                text += "D" + strX + "," + strY + "\x03";
            } else if (bMove) {
                text += "M" + strX + "," + strY + ",";
            }
        }
        return text;
    };
    m_page.m_dScale = 20.0;
    for (const bool bReverse : {false, true}) {
        pText->m_bReverse = bReverse;
        std::string all;
        std::string joined;
        // Reversing turns the points within a contour round but keeps the contours in their order.
        // In the joined text only the first contour lacks its move.
        for (size_t i = 0; i < contours.size(); ++i) {
            all += records(contours[i], bReverse, true);
            joined += records(contours[i], bReverse, i > 0);
        }
        EXPECT_EQ(Plot(*pText), all) << bReverse;
        EXPECT_EQ(Plot(*pText, 3), records(contours[3], bReverse, true)) << bReverse;
        // The last contour is number 4, so 5 writes nothing.
        EXPECT_EQ(Plot(*pText, 5), "") << bReverse;
        m_page.m_bJoined = true;
        // The tool stands at the start of the first contour only.
        EXPECT_EQ(Plot(*pText), joined) << bReverse;
        // A contour plotted alone is the first one of its plot, so it loses its move as well.
        EXPECT_EQ(Plot(*pText, 3), records(contours[3], bReverse, false)) << bReverse;
        // The second pass starts with an unjoined plot again.
        m_page.m_bJoined = false;
    }
}

TEST_F(TextObjectTest, ATextNeverDrawnPlotsAsAfterADraw) {
    const std::unique_ptr<CTextObject> pFresh = MakeText("Wavy 8");
    Prepare(*pFresh);
    const std::unique_ptr<CTextObject> pDrawn = MakeText("Wavy 8");
    Prepare(*pDrawn);
    CRecordingDC dc;
    // Drawing at a scale 2000 times smaller than the plot's would show if the kept outlines
    // depended on the scale they were drawn at.
    m_page.m_dScale = 0.01;
    EXPECT_TRUE(pDrawn->Draw(dc, m_page));
    m_page.m_dScale = 20.0;
    const std::string plot = Plot(*pFresh);
    EXPECT_FALSE(plot.empty());
    EXPECT_EQ(plot, Plot(*pDrawn));

    std::vector<std::vector<CPointD>> lists;
    const size_t nPoints = pFresh->GetContourLists(lists);
    size_t nListed = 0;
    for (const std::vector<CPointD>& list : lists) {
        EXPECT_GE(list.size(), 2u);
        nListed += list.size();
    }
    // The returned count, the sum over the lists and the flat list of outline points must agree,
    // so no point is lost or doubled when the points are split into contours.
    EXPECT_EQ(nPoints, nListed);
    EXPECT_EQ(nPoints, pFresh->GetOutlinePoints().size());
}

TEST_F(TextObjectTest, ATextWithoutSizeOrCharactersHasNoOutlinesAndSitsAtItsInsertionPoint) {
    struct Case {
        const char* pszName;
        std::function<void(CTextObject&)> change;
    };
    // Each case spoils one field of an otherwise good text. A character count of 0 leaves the
    // characters in place, and NaN and infinity have to be caught as well as zero.
    const Case cases[] = {
        {"width 0", [](CTextObject& t) { t.m_dWidth = 0.0; }},
        {"height 0", [](CTextObject& t) { t.m_dHeight = 0.0; }},
        {"no characters", [](CTextObject& t) { t.SetText(""); }},
        {"character count 0", [](CTextObject& t) { t.m_nCharCount = 0; }},
        {"width factor 0", [](CTextObject& t) { t.m_dWidthFactor = 0.0; }},
        {"height not a number", [](CTextObject& t) { t.m_dHeight = std::nan(""); }},
        {"infinite slant", [](CTextObject& t) { t.m_dSlant = INFINITY; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::unique_ptr<CTextObject> pText = MakeText("AB");
        c.change(*pText);
        EXPECT_FALSE(pText->MeasureText());
        // Layout and bounds run even though measuring failed. They must fall back to the insertion
        // point and leave no values from an unfinished calculation, so the comparisons are exact.
        pText->LayoutGlyphs();
        pText->RecalcBounds();
        for (const CPointD& pt : pText->m_ptFrame) {
            EXPECT_EQ(pt.x, 20.0);
            EXPECT_EQ(pt.y, 30.0);
        }
        EXPECT_EQ(pText->m_rcBounds.minX, 20.0);
        EXPECT_EQ(pText->m_rcBounds.maxX, 20.0);
        EXPECT_EQ(pText->m_rcBounds.minY, 30.0);
        EXPECT_EQ(pText->m_rcBounds.maxY, 30.0);
        EXPECT_EQ(Plot(*pText), "");
        CRecordingDC dc;
        // Draw still reports success here; that nothing was drawn shows in the empty outlines and
        // the missing lines.
        EXPECT_TRUE(pText->Draw(dc, m_page));
        EXPECT_TRUE(pText->GetOutlinePoints().empty());
        EXPECT_TRUE(dc.CallsOf(CRecordedCall::Op::lineTo).empty());
    }
}

TEST_F(TextObjectTest, TextsAreCutToOneFieldOnACharacterBoundaryAndLongerOnesAreNotWritten) {
    CTextObject text;
    text.SetText(std::string(300, 'a'));
    // The limit is 255 bytes, and for single-byte characters the count equals the bytes.
    EXPECT_EQ(text.m_strText, std::string(255, 'a'));
    EXPECT_EQ(text.m_nCharCount, 255);
    text.SetFaceName(std::string(256, 'F'));
    EXPECT_EQ(text.m_strFaceName.size(), 255u);

    // 128 double-byte characters are 256 bytes: the last one does not fit and goes whole.
    std::string greek;
    for (int i = 0; i < 128; ++i) {
        greek += "\x83\x9F";
    }
    // Set before SetText so that the text is cut as double-byte. A cut at byte 255 would leave the
    // first half of a character behind, so 254 bytes and 127 characters remain.
    text.m_nCharSet = 128;
    text.SetText(greek);
    EXPECT_EQ(text.m_strText, greek.substr(0, 254));
    EXPECT_EQ(text.m_nCharCount, 127);

    CTempDir dir;
    // Assigned directly, because SetText would cut the text to 255 bytes and the check in Write
    // would not be reached.
    text.m_strText = std::string(256, 'a');
    CDocFile file;
    ASSERT_TRUE(file.Open(dir.File("long.bin"), CDocFile::modeCreate | CDocFile::modeWrite));
    EXPECT_THROW(text.Write(file), CNotSupportedException);
}

namespace {

// Carries a page through one temporary file: StoredPage writes it and returns the bytes, a test
// may patch them, and Load puts them back into the file and reads the page from there.
class TextRecordTest : public TextObjectTest {
protected:
    // A page of two texts, stored.
    std::vector<uint8_t> StoredPage() {
        CDrawPage page;
        page.m_objects.push_back(Filled());
        // The second text shows whether the reader is still in step after the first record.
        page.m_objects.push_back(MakeText("second"));
        CHeadlessProgressSink progress;
        CDocFile file;
        EXPECT_TRUE(file.Open(m_strPath, CDocFile::modeCreate | CDocFile::modeWrite));
        page.WriteObjects(file, progress);
        // Closed before the bytes are read back, so that what was written has reached the file.
        file.Close();
        return ReadFileBytes(m_strPath);
    }
    // Every type field set to a value of its own.
    static std::unique_ptr<CTextObject> Filled() {
        auto pText = MakeText("Cut me", 12.5, -7.25, 0);
        pText->m_ptInsert = {-3.5, 88.125};
        pText->m_dAngle = 33.0;
        pText->m_dReserved = 4.5;
        pText->m_dSlant = -12.0;
        pText->m_dWidthFactor = 0.8;
        // Changed after the text was counted, which is harmless: "Cut me" stays at 6 characters.
        // Italic and bold differ, so mixing up the two would show.
        pText->m_nCharSet = 161;
        pText->m_bItalic = true;
        pText->m_bBold = false;
        pText->m_bUnderline = true;
        pText->m_bOutline = true;
        pText->m_nSpacing = -20;
        pText->m_nSpacing2 = 77;
        pText->m_bEmbeddedFont = true;
        pText->m_strFaceName = "Liberation Serif";
        return pText;
    }
    // A failure to open the file leaves only this function and the page stays empty; the callers
    // that go on to use the texts check the number of objects first.
    void Load(const std::vector<uint8_t>& bytes, CDrawPage& page) {
        WriteFileBytes(m_strPath, bytes);
        CDocFile file;
        ASSERT_TRUE(file.Open(m_strPath, CDocFile::modeRead));
        CHeadlessProgressSink progress;
        page.ReadObjects(file, progress);
    }
    static const CTextObject& TextAt(const CDrawPage& page, size_t i) {
        // The type is checked because the cast below does not check it. An index past the end
        // throws. The reference is valid as long as the page is.
        EXPECT_EQ(page.m_objects.at(i)->GetType(), otText);
        return static_cast<const CTextObject&>(*page.m_objects.at(i));
    }
    // The first text's field-count field and the end of its record.
    static std::pair<size_t, size_t> FirstRecord(const std::vector<uint8_t>& bytes) {
        // Bytes 4 to 7 hold the count 16 with the low byte first, and byte 2 tells the type of the
        // field. The tests patch the positions + 4 and + 2.
        const std::array<uint8_t, 8> countField{0x08, 0x04, 0x03, 0x01, 16, 0, 0, 0};
        const auto it = std::search(bytes.begin(), bytes.end(), countField.begin(), countField.end());
        const std::array<uint8_t, 4> nextObject{0x00, 0x04, 0x00, 24};
        // The search starts at the count field, so it finds the header of the second text and not
        // that of the first. Its position is the end of the first record.
        const auto next = std::search(it, bytes.end(), nextObject.begin(), nextObject.end());
        EXPECT_NE(next, bytes.end());
        return {static_cast<size_t>(it - bytes.begin()), static_cast<size_t>(next - bytes.begin())};
    }

    CTempDir m_dir;
    // Members are initialised in the order of their declaration, so the directory has to stand
    // before the path that is made from it.
    const std::string m_strPath = m_dir.File("texts.bin");
};

} // namespace

TEST_F(TextRecordTest, EveryStoredFieldComesBack) {
    CDrawPage page;
    Load(StoredPage(), page);
    ASSERT_EQ(page.m_objects.size(), 2u);
    const CTextObject& text = TextAt(page, 0);
    const std::unique_ptr<CTextObject> pExpected = Filled();
    EXPECT_EQ(text.m_ptInsert.x, pExpected->m_ptInsert.x);
    EXPECT_EQ(text.m_ptInsert.y, pExpected->m_ptInsert.y);
    // Values given as literals and not through Filled() also catch a slip in Filled() itself.
    EXPECT_EQ(text.m_dWidth, 12.5);
    EXPECT_EQ(text.m_dHeight, -7.25);
    EXPECT_EQ(text.m_nCharCount, 6);
    EXPECT_EQ(text.m_strText, "Cut me");
    EXPECT_EQ(text.m_strFaceName, "Liberation Serif");
    EXPECT_EQ(text.m_dAngle, 33.0);
    EXPECT_EQ(text.m_dReserved, 4.5);
    EXPECT_EQ(text.m_dSlant, -12.0);
    EXPECT_EQ(text.m_dWidthFactor, 0.8);
    EXPECT_EQ(text.m_nCharSet, 161);
    EXPECT_TRUE(text.m_bItalic);
    EXPECT_FALSE(text.m_bBold);
    EXPECT_TRUE(text.m_bUnderline);
    EXPECT_TRUE(text.m_bOutline);
    EXPECT_EQ(text.m_nSpacing, -20);
    EXPECT_EQ(text.m_nSpacing2, 77);
    EXPECT_TRUE(text.m_bEmbeddedFont);
    EXPECT_EQ(TextAt(page, 1).m_strText, "second");
}

TEST_F(TextRecordTest, OlderRecordsLackTheSpacingAndTheEmbeddedFlag) {
    const std::vector<uint8_t> stored = StoredPage();
    const auto [nCountField, nEnd] = FirstRecord(stored);
    // The embedded flag is the last field (4 + 1 bytes), the spacing pair before it (4 + 8).
    for (const uint8_t nCount : {uint8_t{15}, uint8_t{14}}) {
        SCOPED_TRACE(nCount);
        std::vector<uint8_t> bytes = stored;
        // Count 15 drops the flag, 5 bytes; count 14 drops the spacing pair too, 5 + 12 = 17. The
        // bytes are cut at the end of the first record, and the count is patched to match.
        bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(nEnd - (nCount == 15 ? 5 : 17)),
                    bytes.begin() + static_cast<std::ptrdiff_t>(nEnd));
        bytes[nCountField + 4] = nCount;
        CDrawPage page;
        Load(bytes, page);
        ASSERT_EQ(page.m_objects.size(), 2u);
        const CTextObject& text = TextAt(page, 0);
        EXPECT_EQ(text.m_strText, "Cut me");
        EXPECT_TRUE(text.m_bOutline);
        // With 15 fields the spacing is still stored and comes back as -20 and 77; with 14 it
        // falls back to 0. The embedded flag is missing in both and reads as false.
        EXPECT_EQ(text.m_nSpacing, nCount == 15 ? -20 : 0);
        EXPECT_EQ(text.m_nSpacing2, nCount == 15 ? 77 : 0);
        EXPECT_FALSE(text.m_bEmbeddedFont);
        // The stream stayed in step.
        EXPECT_EQ(TextAt(page, 1).m_strText, "second");
    }
}

TEST_F(TextRecordTest, AnyOtherFieldCountFailsTheLoad) {
    const std::vector<uint8_t> stored = StoredPage();
    const size_t nCountField = FirstRecord(stored).first;
    // 14 to 16 fields are accepted, so 13 and 17 are the nearest refused counts on either side,
    // and 0 is the extreme.
    for (const uint8_t nCount : {uint8_t{13}, uint8_t{17}, uint8_t{0}}) {
        std::vector<uint8_t> bytes = stored;
        bytes[nCountField + 4] = nCount;
        CDrawPage page;
        EXPECT_THROW(Load(bytes, page), CNotSupportedException) << int{nCount};
        // A text whose record is refused must not be left half-read on the page.
        EXPECT_TRUE(page.m_objects.empty());
    }
    std::vector<uint8_t> bytes = stored;
    bytes[nCountField + 2] = 4; // the count as a double
    CDrawPage page;
    EXPECT_THROW(Load(bytes, page), CNotSupportedException);
}

TEST_F(TextObjectTest, DrawingFillsAPlainTextInItsPenColourAndAnOutlineTextByItsFillMode) {
    struct Case {
        const char* pszName;
        bool bOutline;
        int32_t nFillMode;
        bool bSelected;
        bool bFilled;
        uint32_t crBrush;
    };
    // The plain text is filled although its fill mode is transparent, and in the pen colour. An
    // outline text uses the fill colour, and only when solid. A selected plain text is not filled
    // even with the solid mode.
    const Case cases[] = {
        {"plain", false, CDrawObject::fmTransparent, false, true, 0x0000FF},
        {"outline, transparent", true, CDrawObject::fmTransparent, false, false, 0},
        {"outline, solid", true, CDrawObject::fmSolid, false, true, 0x00FF00},
        {"plain, selected", false, CDrawObject::fmSolid, true, false, 0},
    };
    m_page.m_dScale = 0.01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const std::unique_ptr<CTextObject> pText = MakeText("Ob");
        Prepare(*pText);
        pText->m_bOutline = c.bOutline;
        pText->m_nFillMode = c.nFillMode;
        pText->m_bSelected = c.bSelected;
        pText->m_crPen = 0x0000FF;
        pText->m_crFill = 0x00FF00;
        CRecordingDC dc;
        // Kept to show after the draw that the device context got its pen and brush back.
        const CPen pen = dc.GetPen();
        const CBrush brush = dc.GetBrush();
        EXPECT_TRUE(pText->Draw(dc, m_page));
        const std::vector<const CRecordedCall*> fills = dc.CallsOf(CRecordedCall::Op::fillPath);
        ASSERT_EQ(fills.size(), c.bFilled ? 1u : 0u);
        if (c.bFilled) {
            EXPECT_EQ(fills[0]->m_state.m_brush, CBrush::Solid(c.crBrush));
            // Winding applies while the path is filled; the check after the draw expects alternate
            // again.
            EXPECT_EQ(fills[0]->m_state.m_fillMode, CDeviceContext::PolyFillMode::winding);
        }
        // Every contour is stroked, all of them as one unfilled figure in the pen.
        std::vector<uint32_t> counts;
        for (const std::vector<CPointD>& contour : ContoursOf(*pText)) {
            counts.push_back(static_cast<uint32_t>(contour.size()));
        }
        // A single call takes all contours with their point counts, so counts must follow the
        // order of the contours. The null brush keeps the stroke from filling the figure.
        const std::vector<const CRecordedCall*> strokes = dc.CallsOf(CRecordedCall::Op::polyPolygon);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0]->m_counts, counts);
        EXPECT_EQ(strokes[0]->m_state.m_brush.m_style, CBrush::Style::null);
        EXPECT_EQ(dc.GetPen(), pen);
        EXPECT_EQ(dc.GetBrush(), brush);
        EXPECT_EQ(dc.GetPolyFillMode(), CDeviceContext::PolyFillMode::alternate);
        EXPECT_EQ(pText->m_dReserved, 0.0);
    }
}

TEST_F(TextObjectTest, HitsMeasureToTheNominalBoxAndFindTheFrameHandles) {
    const std::unique_ptr<CTextObject> pText = MakeText("AB");
    Prepare(*pText);
    // The nominal box: 2 characters of 10 mm by 10 mm from (20, 30).
    double dDistance = -1.0;
    EXPECT_EQ(pText->HitTest(25.0, 33.0, &dDistance, 0.5, 0.5), 1);
    // In the box from 20 to 40 and 30 to 40 the point (25, 33) is 5 from the left, 15 from the
    // right, 7 from the top and 3 from the bottom; the smallest counts.
    EXPECT_DOUBLE_EQ(dDistance, 3.0);
    EXPECT_EQ(pText->HitTest(60.0, 80.0, &dDistance, 0.5, 0.5), 0);

    // One selected object at the time of the hit brings the frame handles into play. The probe is
    // 0.2 off the corner on each axis, within the tolerance of 0.5, and a handle returns 2 instead
    // of 1.
    pText->m_nSelCountAtHit = 1;
    const CPointD corner = pText->m_ptFrame[2];
    EXPECT_EQ(pText->HitTest(corner.x + 0.2, corner.y - 0.2, nullptr, 0.5, 0.5), 2);
    EXPECT_EQ(pText->m_nCornerMark[2], 1);
    EXPECT_EQ(pText->HitTest(25.0, 33.0, nullptr, 0.5, 0.5), 1);
    // The next hit clears the mark of the one before.
    EXPECT_EQ(pText->m_nCornerMark[2], 0);
}

TEST_F(TextObjectTest, ACopyMovesItsContoursWithIt) {
    const std::unique_ptr<CTextObject> pText = MakeText("AB");
    pText->m_bUnderline = true;
    Prepare(*pText);
    // Built before copying, so that there are contours to move, the underline among them.
    pText->BuildOutlines();
    CTextObject copy;
    copy.CopyShape(*pText, {5.0, -2.0});
    EXPECT_EQ(copy.m_ptInsert.x, 25.0);
    EXPECT_EQ(copy.m_ptInsert.y, 28.0);
    EXPECT_EQ(copy.m_strText, "AB");
    EXPECT_TRUE(copy.m_bUnderline);
    EXPECT_EQ(copy.m_sizeExtent.cx, pText->m_sizeExtent.cx);
    EXPECT_EQ(copy.GetContourSizes(), pText->GetContourSizes());
    ASSERT_EQ(copy.GetOutlinePoints().size(), pText->GetOutlinePoints().size());
    for (size_t i = 0; i < copy.GetOutlinePoints().size(); ++i) {
        // Exact equality asks for the points themselves to be shifted; outlines laid out anew at
        // (25, 28) could differ in the last digits.
        EXPECT_EQ(copy.GetOutlinePoints()[i].x, pText->GetOutlinePoints()[i].x + 5.0);
        EXPECT_EQ(copy.GetOutlinePoints()[i].y, pText->GetOutlinePoints()[i].y - 2.0);
    }
}

TEST_F(TextObjectTest, TheFrameIsTheMeasuredBoxTurnedAndTheBoundsTakeTheSlant) {
    // Heights whose font scale 1000 / H times H falls a hair short of 1000.
    for (const double dHeight : {2.7, 5.4, 10.0, 27.8}) {
        const std::unique_ptr<CTextObject> pText = MakeText("AB", 10.0, dHeight);
        pText->m_dAngle = 30.0;
        Prepare(*pText);
        const std::array<CPointD, 4>& frame = pText->m_ptFrame;
        EXPECT_EQ(pText->m_dRotation, 30.0);
        EXPECT_EQ(frame[0].x, 20.0);
        EXPECT_EQ(frame[0].y, 30.0);
        const double dUp = std::hypot(frame[3].x - frame[0].x, frame[3].y - frame[0].y);
        // The tight tolerance catches a scaled height cut from 1000 to 999 units, which at 2.7 mm
        // would be an error of 0.0027 mm.
        EXPECT_NEAR(dUp, dHeight, 1e-12) << "the cell height is the text height";
        const double dWidth = std::hypot(frame[1].x - frame[0].x, frame[1].y - frame[0].y);
        EXPECT_NEAR(std::atan2(frame[1].y - frame[0].y, frame[1].x - frame[0].x) * 180 / std::acos(-1.0),
                    30.0, 1e-9);
        // Corner 2 completes the parallelogram of the other three, so the turned box keeps its
        // shape.
        EXPECT_NEAR(frame[2].x, frame[1].x + frame[3].x - frame[0].x, 1e-9);
        EXPECT_NEAR(frame[2].y, frame[1].y + frame[3].y - frame[0].y, 1e-9);
        // The average advance against the nominal width of the two characters.
        EXPECT_NEAR(pText->m_dFitRatio, dWidth / (2 * 10.0), 1e-9);
    }

    const std::unique_ptr<CTextObject> pText = MakeText("AB");
    pText->m_dSlant = 45.0;
    Prepare(*pText);
    const double w = pText->m_ptFrame[1].x - 20.0;
    EXPECT_NEAR(pText->m_rcBounds.minX, 20.0, 1e-9);
    // At 45 degrees the upper edge, 10 mm up, moves right by 10 * tan 45 = 10 mm. The lower edge
    // stays, so only maxX grows.
    EXPECT_NEAR(pText->m_rcBounds.maxX, 20.0 + w + 10.0, 1e-9);
    EXPECT_NEAR(pText->m_rcBounds.minY, 30.0, 1e-9);
    EXPECT_NEAR(pText->m_rcBounds.maxY, 40.0, 1e-9);
}

TEST_F(TextObjectTest, ADrawAfterAnyChangeOfWhatTheOutlinesAreMadeOfShowsTheChangedText) {
    const struct {
        const char* pszName;
        std::function<void(CTextObject&)> change;
    } changes[] = {
        {"moved", [](CTextObject& t) { t.m_ptInsert.x += 3.0; }},
        {"raised", [](CTextObject& t) { t.m_ptInsert.y -= 2.0; }},
        {"wider", [](CTextObject& t) { t.m_dWidth = 14.0; }},
        {"mirrored", [](CTextObject& t) { t.m_dHeight = -10.0; }},
        {"turned", [](CTextObject& t) { t.m_dAngle = 30.0; }},
        {"slanted", [](CTextObject& t) { t.m_dSlant = 15.0; }},
        {"factor", [](CTextObject& t) { t.m_dWidthFactor = 0.5; }},
        {"text", [](CTextObject& t) { t.SetText("Ax"); }},
        {"face", [](CTextObject& t) { t.SetFaceName("Liberation Serif"); }},
        {"set", [](CTextObject& t) { t.m_nCharSet = 128; }},
        {"spacing", [](CTextObject& t) { t.m_nSpacing = 50; }},
        {"italic", [](CTextObject& t) { t.m_bItalic = true; }},
        {"bold", [](CTextObject& t) { t.m_bBold = true; }},
        {"underline", [](CTextObject& t) { t.m_bUnderline = true; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.pszName);
        // The byte C9 is a different character in character sets 0 and 128 but a single byte in
        // both, so changing the set alters the glyph and not the count.
        const std::unique_ptr<CTextObject> pText = MakeText("A\xc9");
        CRecordingDC dc;
        pText->Draw(dc, m_page);
        const std::vector<CPointD> before = pText->GetOutlinePoints();
        pText->Draw(dc, m_page);
        EXPECT_EQ(pText->GetOutlinePoints().size(), before.size()) << "unchanged: the same outlines";
        c.change(*pText);
        pText->Draw(dc, m_page);
        // A text built afresh from the changed fields is the oracle.
        CTextObject fresh;
        // The copy brings the changed fields along but also the contours; building them again
        // makes the oracle independent of what was kept from before.
        fresh.CopyShape(*pText, {0.0, 0.0});
        fresh.BuildOutlines();
        const std::vector<CPointD>& drawn = pText->GetOutlinePoints();
        const std::vector<CPointD>& expected = fresh.GetOutlinePoints();
        ASSERT_EQ(drawn.size(), expected.size());
        ASSERT_FALSE(drawn.empty());
        // Starting from the sizes protects the loop: if they differ, bSame is false and before[i]
        // is not read past its end.
        bool bSame = drawn.size() == before.size();
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_DOUBLE_EQ(drawn[i].x, expected[i].x) << i;
            EXPECT_DOUBLE_EQ(drawn[i].y, expected[i].y) << i;
            bSame = bSame && drawn[i].x == before[i].x && drawn[i].y == before[i].y;
        }
        EXPECT_FALSE(bSame) << "the change shows";
    }
    // Without characters counted there is nothing to lay out.
    const std::unique_ptr<CTextObject> pText = MakeText("Ab");
    CRecordingDC dc;
    pText->Draw(dc, m_page);
    // The characters stay in the string; the count alone decides, and the outlines of the earlier
    // draw must go.
    pText->m_nCharCount = 0;
    pText->Draw(dc, m_page);
    EXPECT_TRUE(pText->GetOutlinePoints().empty());
}
