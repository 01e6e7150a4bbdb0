/*
 * Checks the path from an outline program's result text to polylines in a drawing.
 * ParseOutlineResult reads the header and the loops of points or refuses the text; a transform
 * then maps pixels to millimetres, either over a placed picture or at a point with the file's own
 * resolution; BuildTracedOutlines turns each loop's curves into vertices. Refusal can come from
 * the first step, for text that makes no sense, or from the last, for a result too large. The
 * expected values rest on one arch-shaped loop over a 600 x 300 pixel picture, where a pixel is
 * 1/12 mm.
 */
#include "exchange/OutlineResult.h"

#include "exchange/tests/ResultText.h"
#include "model/ImageObject.h"
#include "model/PolylineObject.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

const std::string kHeader = "DPI=300\r\nImageSize=600,300";
// A straight edge along the bottom and a curve back over the top.
const std::vector<std::string> kArch = {"0.0,0.0",     "0.0,0.0",   "600.0,0.0", "600.0,0.0",
                                        "600.0,100.0", "0.0,100.0", "0.0,0.0"};

// A 600 x 300 pixel picture at 300 dpi placed at (10, 20) mm with a size of 50 x 25 mm.
std::unique_ptr<CImageObject> PlacedPicture(double dWidth = 50.0, double dHeight = 25.0) {
    // The frame and bounds stay those of the 50 x 25 mm picture whatever size is passed; a
    // negative size reaches the object through m_dWidth and m_dHeight alone.
    auto pImage = std::make_unique<CImageObject>();
    pImage->m_ptPosition = {10, 20};
    pImage->m_dWidth = dWidth;
    pImage->m_dHeight = dHeight;
    pImage->m_nResolution = 300;
    pImage->m_ptFrame = {CPointD{10, 20}, CPointD{60, 20}, CPointD{60, 45}, CPointD{10, 45}};
    pImage->m_rcBounds = {10, 20, 60, 45};
    return pImage;
}

std::unique_ptr<CTraceObject> OverPicture(const std::string& strText, const CImageObject& image) {
    const std::optional<COutlineResultFile> file = ParseOutlineResult(strText);
    EXPECT_TRUE(file);
    // A refused text is reported here and returned as null, so a caller has to check the pointer
    // before it looks at loops.
    if (!file)
        return nullptr;
    // The pen colour and the source index 7 are handed on to each polyline; the first test looks
    // for both.
    return BuildTracedOutlines(*file, TransformOverImage(*file, image, 0.0, 0.0), {0x0000C0, 7});
}

const CPolylineObject& Loop(const CTraceObject& trace, size_t k) {
    // A missing loop or one of another type throws and fails the test. The reference is valid as
    // long as the trace lives.
    return dynamic_cast<const CPolylineObject&>(*trace.m_loops.at(k));
}

// Zero bulge means straight edges between vertices: curves arrive as many short steps, not as
// arcs.
void ExpectVertex(const CPolyVertex& vertex, double x, double y) {
    EXPECT_NEAR(vertex.x, x, 1e-9);
    EXPECT_NEAR(vertex.y, y, 1e-9);
    EXPECT_EQ(vertex.bulge, 0.0);
}

} // namespace

// The loop's seven points are a start and three more for each of two segments. The first has its
// control points on its ends and is straight; the second runs from (600,0) to (0,0) with control
// points at height 100.
TEST(OutlineResult, ALoopOverItsPictureBecomesOneFramedPolyline) {
    const auto pImage = PlacedPicture();
    const auto pTrace = OverPicture(ResultText(kHeader, {kArch}), *pImage);
    ASSERT_TRUE(pTrace);
    ASSERT_EQ(pTrace->m_loops.size(), 1u);
    const CPolylineObject& polyline = Loop(*pTrace, 0);
    const std::vector<CPolyVertex>& v = polyline.m_vertices;
    // The straight edge's two ends, then the curve's start and its 600 steps.
    ASSERT_EQ(v.size(), 603u);
    ExpectVertex(v[0], 10, 20);
    ExpectVertex(v[1], 60, 20);
    // The curve repeats the point where the straight edge ended, as each segment brings its own
    // start.
    ExpectVertex(v[2], 60, 20);
    // Vertex 2 is the curve's start, so 302 is step 300 of 600, the middle. There the curve is at
    // x = 300 and y = 3/8 * 100 + 3/8 * 100 = 75 pixels, which gives 10 + 300/12 = 35 and 20 +
    // 75/12 = 26.25.
    ExpectVertex(v[302], 35.0, 26.25);
    ExpectVertex(v[602], 10, 20);
    EXPECT_FALSE(polyline.IsClosed()) << "closed by its vertices";
    // The bounds follow the vertices, not the control points, which would reach up to 20 + 100/12
    // = 28.33.
    EXPECT_NEAR(polyline.m_rcBounds.minX, 10, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.minY, 20, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxX, 60, 1e-9);
    EXPECT_NEAR(polyline.m_rcBounds.maxY, 26.25, 1e-9);
    EXPECT_EQ(polyline.m_ptFrame[0].x, polyline.m_rcBounds.minX);
    EXPECT_EQ(polyline.m_ptFrame[2].y, polyline.m_rcBounds.maxY);
    EXPECT_EQ(polyline.m_crPen, 0x0000C0u);
    EXPECT_TRUE(polyline.m_bSelected);
    EXPECT_EQ(polyline.m_nSourceIndex, 7);
    // The trace's own frame encloses its loops and not the picture, whose top is at 45.
    EXPECT_EQ(pTrace->m_ptFrame[0].x, 10);
    EXPECT_EQ(pTrace->m_ptFrame[0].y, 20);
    EXPECT_NEAR(pTrace->m_ptFrame[2].x, 60, 1e-9);
    EXPECT_NEAR(pTrace->m_ptFrame[2].y, 26.25, 1e-9);
}

// The position stays fixed and the offset changes sign: at width -50 pixel 600 lies at 10 - 50 =
// -40 and the middle at -15; at height -25 the curve's top is at 20 - 6.25 = 13.75. The vertex
// count stays 603, as steps are counted in pixels.
TEST(OutlineResult, ANegativeSizeMirrorsAboutTheFirstCorner) {
    for (const auto& [dWidth, dHeight] : {std::pair{-50.0, 25.0}, std::pair{50.0, -25.0}}) {
        const auto pTrace = OverPicture(ResultText(kHeader, {kArch}), *PlacedPicture(dWidth, dHeight));
        ASSERT_TRUE(pTrace);
        const std::vector<CPolyVertex>& v = Loop(*pTrace, 0).m_vertices;
        ASSERT_EQ(v.size(), 603u);
        ExpectVertex(v[1], dWidth < 0 ? -40 : 60, 20);
        ExpectVertex(v[302], dWidth < 0 ? -15 : 35, dHeight < 0 ? 13.75 : 26.25);
    }
}

TEST(OutlineResult, EachSegmentStartsWithItsStartAndACurveStepsPerPixelOfItsEnds) {
    struct CCase {
        const char* pszName;
        std::vector<std::string> loop;
        size_t nVertices;
    };
    // A loop of n points holds (n - 1) / 3 whole segments. A straight one gives 2 vertices; a
    // curve gives its start and one per step, the steps being the larger side of the span cut to a
    // whole number: 10.7 x 3.2 gives 10, and 40 x 30 gives 40.
    const CCase cases[] = {
        // 10.7 x 3.2 pixels: the start and 10 steps; then a straight segment back: 2.
        {"curve and line",
         {"0.0,0.0", "3.0,5.0", "8.0,5.0", "10.7,3.2", "10.7,3.2", "0.0,0.0", "0.0,0.0"},
         11 + 2},
        // Its ends closer than a pixel: the steps come from the control points' span.
        {"loop of one curve", {"0.0,0.0", "40.0,0.0", "40.0,30.0", "0.5,0.0"}, 1 + 40},
        {"a point alone", {"5.0,5.0", "5.0,5.0", "5.0,5.0", "5.0,5.0"}, 2},
        // Points that make no whole segment are read, not drawn.
        {"whole segments only", {"0.0,0.0", "0.0,0.0", "4.0,0.0", "4.0,0.0", "9.0,9.0"}, 2},
    };
    for (const CCase& c : cases) {
        const auto pTrace = OverPicture(ResultText(kHeader, {c.loop, kArch}), *PlacedPicture());
        ASSERT_TRUE(pTrace) << c.pszName;
        ASSERT_EQ(pTrace->m_loops.size(), 2u) << c.pszName << ": the next loop follows";
        EXPECT_EQ(Loop(*pTrace, 0).m_vertices.size(), c.nVertices) << c.pszName;
        EXPECT_EQ(Loop(*pTrace, 1).m_vertices.size(), 603u) << c.pszName;
    }
}

// One, zero or three points fall short of the four a segment needs. Such loops are still read, so
// the arch between them is found, but they leave no empty polyline behind.
TEST(OutlineResult, LoopsWithoutASegmentAreDropped) {
    const auto pTrace = OverPicture(
        ResultText(kHeader, {{"1.0,1.0"}, {}, kArch, {"0.0,0.0", "1.0,1.0", "2.0,2.0"}}), *PlacedPicture());
    ASSERT_TRUE(pTrace);
    ASSERT_EQ(pTrace->m_loops.size(), 1u);
    EXPECT_EQ(Loop(*pTrace, 0).m_vertices.size(), 603u);
    // Nothing left to draw: a trace result without loops.
    const auto pEmpty = OverPicture(ResultText(kHeader, {{"1.0,1.0"}}), *PlacedPicture());
    // An empty trace is a valid result and differs from null, which stands for a refusal.
    ASSERT_TRUE(pEmpty);
    EXPECT_TRUE(pEmpty->m_loops.empty());
}

TEST(OutlineResult, FilesThatCannotBePlacedGiveNothing) {
    const std::string strGood = ResultText(kHeader, {kArch});
    const std::string strWithoutEnd = strGood.substr(0, strGood.find("End Loop"));
    // The search text first matches inside "600.0,100.0", so the cut falls within the fifth point
    // and leaves "60" of it, with no second number.
    const std::string strPointMissing = strGood.substr(0, strGood.find("0.0,100.0"));
    struct CCase {
        const char* pszName;
        std::string text;
    };
    // Positions found in strGood also fit the other texts, because all start with the same header.
    // A stated count of zero is refused, unlike a count whose loops turn out to have no segment.
    // 1e300 is a proper finite number and is refused for its range.
    const CCase cases[] = {
        {"empty", ""},
        {"no loop count", ResultText(kHeader, {kArch}).replace(strGood.find("LoopCount="), 10, "Loops=")},
        {"no loops", ResultText(kHeader, {})},
        {"negative count", ResultText(kHeader, {}).replace(strGood.find("LoopCount=") + 10, 1, "-1")},
        {"without End Loop", strWithoutEnd},
        {"a point missing", strPointMissing},
        {"a point that is no pair", ResultText(kHeader, {{"0.0,0.0", "0.0;0.0", "4.0,0.0", "4.0,0.0"}})},
        {"a point of no number", ResultText(kHeader, {{"0.0,0.0", "nan,0.0", "4.0,0.0", "4.0,0.0"}})},
        {"a point beyond any image", ResultText(kHeader, {{"0.0,0.0", "1e300,0.0", "4.0,0.0", "4.0,0.0"}})},
        {"resolution 0", ResultText("DPI=0\r\nImageSize=600,300", {kArch})},
        {"no resolution", ResultText("ImageSize=600,300", {kArch})},
        {"width 0", ResultText("DPI=300\r\nImageSize=0,300", {kArch})},
        {"no height", ResultText("DPI=300\r\nImageSize=600", {kArch})},
    };
    for (const CCase& c : cases)
        EXPECT_FALSE(ParseOutlineResult(c.text)) << c.pszName;
}

TEST(OutlineResult, TheHeaderAndTheLinesAreReadAsTheProgramWritesThem) {
    const std::string strCrLf = ResultText(kHeader, {kArch});
    const std::string strLf = ResultText("DPI=300\nImageSize=600,300", {kArch}, "\n");
    // Other lines before the count are passed over, numbers may have blanks and signs before them.
    std::string strLoose = strCrLf;
    strLoose.replace(strLoose.find("DPI="), 0, "Comment\r\n");
    // The loose form has the same value as the text it replaces: a blank and a plus before 600,
    // and 1e2 for 100. It is the fifth point, read back as index 4 below.
    strLoose.replace(strLoose.find("600.0,100.0"), 11, " +600, 1e2");
    for (const std::string* pText : std::initializer_list<const std::string*>{&strCrLf, &strLf, &strLoose}) {
        const std::optional<COutlineResultFile> file = ParseOutlineResult(*pText);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->m_nDpi, 300);
        EXPECT_EQ(file->m_nWidth, 600);
        EXPECT_EQ(file->m_nHeight, 300);
        ASSERT_EQ(file->m_loops.size(), 1u);
        ASSERT_EQ(file->m_loops[0].size(), 7u);
        EXPECT_EQ(file->m_loops[0][4].x, 600.0);
        EXPECT_EQ(file->m_loops[0][4].y, 100.0);
    }
}

TEST(OutlineResult, WithoutAPictureTheLoopsKeepTheFilesSizeAtThePoint) {
    const std::optional<COutlineResultFile> file = ParseOutlineResult(ResultText(kHeader, {kArch}));
    ASSERT_TRUE(file);
    // With no picture to fit, the scale comes from the file: 25.4 / 300 mm per pixel. 600 pixels
    // give 50.8 mm, where the placed picture above made them 50, and the curve's top at 75 pixels
    // lies 6.35 mm above the point.
    const auto pTrace = BuildTracedOutlines(*file, TransformAtPoint(*file, {100, 200}), {0x00C000, 0});
    ASSERT_TRUE(pTrace);
    const std::vector<CPolyVertex>& v = Loop(*pTrace, 0).m_vertices;
    ExpectVertex(v[1], 100 + 50.8, 200);
    ExpectVertex(v[302], 100 + 25.4, 200 + 75 * 25.4 / 300);
}

// The second control point is 9 pixels off the end, so this is a curve, and its width asks for
// 2000000000 steps; a straight segment would need two vertices. The parser accepts the numbers, so
// the refusal has to come from building.
TEST(OutlineResult, AFileAskingForMoreVerticesThanAnyTraceIsRefused) {
    // A curve wider than a traced image can be: more steps than the bound allows.
    const std::optional<COutlineResultFile> file = ParseOutlineResult(
        ResultText(kHeader, {{"0.0,0.0", "0.0,0.0", "2000000000.0,0.0", "2000000000.0,9.0"}}));
    ASSERT_TRUE(file);
    EXPECT_FALSE(BuildTracedOutlines(*file, TransformAtPoint(*file, {0, 0}), {}));
}

// Mutated files are refused or give loops whose vertices are finite numbers (the sanitizers watch
// the rest).
TEST(OutlineResult, FuzzedFilesAreReadOrRefused) {
    // The draws use the generator directly with a fixed seed, so the same 3000 texts come up with
    // each standard library.
    std::mt19937 rng(61151);
    const std::string strSeed = ResultText(kHeader, {kArch, {"1.0,2.0", "3.5,4.0", "7.0,1.0", "9.0,9.0"}});
    // Made of characters the format itself uses, so that many edits give text close to valid and
    // get past the first checks.
    const std::string kAlphabet = "0123456789.,-+e\r\n;=LoopCount DPI";
    const auto pImage = PlacedPicture();
    int nRead = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = strSeed;
        // One to five edits: a changed character, one to eight erased, or a number from -9 to 10
        // inserted. At most 40 characters can go, fewer than the seed has, so the text never
        // becomes empty and the remainder is defined.
        for (int k = 0, n = 1 + int(rng() % 5); k < n; ++k) {
            const size_t nAt = rng() % text.size();
            switch (rng() % 3) {
            case 0:
                text[nAt] = kAlphabet[rng() % kAlphabet.size()];
                break;
            case 1:
                text.erase(nAt, 1 + rng() % 8);
                break;
            default:
                text.insert(nAt, std::to_string(int(rng() % 20) - 9));
                break;
            }
        }
        const std::optional<COutlineResultFile> file = ParseOutlineResult(text);
        if (!file)
            continue;
        ++nRead;
        const auto pTrace = BuildTracedOutlines(*file, TransformOverImage(*file, *pImage, 0, 0), {});
        // A text that parses may still ask for too many vertices, so null is an accepted outcome
        // here.
        if (!pTrace)
            continue;
        for (const auto& pLoop : pTrace->m_loops)
            for (const CPolyVertex& vertex : dynamic_cast<const CPolylineObject&>(*pLoop).m_vertices)
                ASSERT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    }
    // Without this the test would also pass if each text were refused and no vertex were looked
    // at.
    EXPECT_GT(nRead, 0);
}
