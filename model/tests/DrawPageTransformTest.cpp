/*
 * Checks how a page turns document points into device and plot coordinates, how plot numbers
 * become text, how the clip rectangle is kept, and how a point turns about a centre. A table gives
 * hand-worked results for turns, mirroring and negative minimums. PlainPlot then repeats the plot
 * arithmetic step by step, and pseudo-random points must agree with it exactly. The remaining
 * tests cover out-of-range numbers, rounding and the edges of the clip.
 */
#include "model/DrawPage.h"
#include "model/PlotNumberText.h"
#include "model/RotatePointAbout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

// One page setting and where a point must land under it. Device values are thousandths of a
// millimetre with y downwards, plot values are millimetres with y upwards. A quarter turn takes
// (10, 20) to plot (210 - 20, 10) = (190, 10); the turned sheet is 297 high, so device y is (297 -
// 10) * 1000 = 287000. Mirroring changes device x only.
struct CTransformCase {
    const char* pszName;
    int32_t nRotation;
    bool bMirror;
    CPointD ptExtMin;
    CPointD pt;
    CDevicePoint device;
    CPointD plot;
};

// Extents (0, 0)-(297, 210) unless the minimum moves: W = 297, H = 210.
const CTransformCase kTransformCases[] = {
    {"new page", 0, false, {0, 0}, {10, 20}, {10000, 190000}, {10, 20}},
    {"quarter turn", 90, false, {0, 0}, {10, 20}, {190000, 287000}, {190, 10}},
    {"half turn", 180, false, {0, 0}, {10, 20}, {287000, 20000}, {287, 190}},
    {"three quarters", 270, false, {0, 0}, {10, 20}, {20000, 10000}, {20, 287}},
    {"mirrored", 0, true, {0, 0}, {10, 20}, {287000, 190000}, {10, 20}},
    {"mirrored half turn", 180, true, {0, 0}, {10, 20}, {10000, 20000}, {287, 190}},
    // W = 307 and H = 215 count from the negative minimum, which maps to 0.
    {"negative minimum", 0, false, {-10, -5}, {-10, -5}, {0, 215000}, {0, 0}},
    {"negative minimum, half turn", 180, false, {-10, -5}, {-10, -5}, {307000, 0}, {307, 215}},
};

TEST(DrawPage, TransformsMapDocumentPoints) {
    for (const CTransformCase& c : kTransformCases) {
        SCOPED_TRACE(c.pszName);
        CDrawPage page;
        page.m_ptExtMin = c.ptExtMin;
        page.m_nRotation = c.nRotation;
        page.m_bMirror = c.bMirror;
        EXPECT_EQ(page.DocToDevice(c.pt), c.device);
        // DocToPlot changes its argument in place, so it gets a copy of the table's point.
        CPointD plot = c.pt;
        page.DocToPlot(plot);
        EXPECT_EQ(plot.x, c.plot.x);
        EXPECT_EQ(plot.y, c.plot.y);
    }
}

// The plot transform written out plainly: shift a negative minimum to 0, turn and bring the turned
// sheet back, scale, move to the origin. The page's transform must give the same doubles to the bit.
CPointD PlainPlot(const CDrawPage& page, CPointD pt) {
    const CPointD& lo = page.m_ptExtMin;
    double x = lo.x < 0.0 ? pt.x - lo.x : pt.x;
    double y = lo.y < 0.0 ? pt.y - lo.y : pt.y;
    const int32_t r = page.m_nRotation;
    // Angles above 270 skip the turn altogether, so 300 and 360 give the same result as 0, while
    // -90 does enter the block.
    if (r != 0 && r <= 270) {
        const int32_t nTurn = ((r % 360) + 360) % 360;
        // Whole quarter turns take exact values from the tables, because std::sin(M_PI) isn't
        // quite 0 and would spoil equality to the bit. For -90, nTurn is 270, which picks sine -1
        // and cosine 0.
        const double kQuarterSin[4] = {0.0, 1.0, 0.0, -1.0};
        const double kQuarterCos[4] = {1.0, 0.0, -1.0, 0.0};
        const double s = nTurn % 90 == 0 ? kQuarterSin[nTurn / 90] : std::sin(r * M_PI / 180.0);
        const double c = nTurn % 90 == 0 ? kQuarterCos[nTurn / 90] : std::cos(r * M_PI / 180.0);
        const double w = lo.x < 0.0 ? page.m_ptExtMax.x - lo.x : page.m_ptExtMax.x;
        const double h = lo.y < 0.0 ? page.m_ptExtMax.y - lo.y : page.m_ptExtMax.y;
        const double rx = c * x - s * y;
        const double ry = s * x + c * y;
        // Moves the turned sheet back to the origin. At 90 degrees rx is -y and the subtracted
        // term is -h, giving h - y; ry is x and needs no shift. At 270 rx is y and stays, while ry
        // is -x and becomes w - x.
        x = r <= 180 ? rx - (w * c - h * s) : rx;
        y = r <= 90 ? ry : ry - (w * s + h * c);
    }
    return {x * page.m_dScale + page.m_ptOrigin.x, y * page.m_dScale + page.m_ptOrigin.y};
}

TEST(DrawPage, PlotTransformIsThePlainArithmetic) {
    // A fixed seed makes each run use the same points, so a failure can be repeated. The unsigned
    // product wraps modulo 2^32, and the top 24 bits give a value from -dRange / 2 up to just
    // below dRange / 2.
    uint32_t seed = 7;
    const auto next = [&](double dRange) {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * dRange;
    };
    for (const int32_t nRotation : {0, 90, 180, 270, 360, -90, 30, 300}) {
        for (const CPointD& ptExtMin : {CPointD{0, 0}, CPointD{-12.5, -0.001}, CPointD{3, -7}}) {
            CDrawPage page;
            page.m_nRotation = nRotation;
            page.m_ptExtMin = ptExtMin;
            page.m_dScale = 20.0 + next(30.0);
            // Braced lists are evaluated from left to right, so x draws its number before y; plain
            // call arguments would leave that order to the compiler.
            page.m_ptOrigin = {static_cast<int32_t>(next(2000.0)), static_cast<int32_t>(next(2000.0))};
            for (int i = 0; i < 200; ++i) {
                // The first point of each page has y = -0.0, which brings signed zeros into the
                // arithmetic.
                const CPointD pt{next(800.0), i == 0 ? -0.0 : next(800.0)};
                CPointD plot = pt;
                page.DocToPlot(plot);
                const CPointD want = PlainPlot(page, pt);
                // Since -0.0 == 0.0 holds, the sign bit of x is compared as well. The assertion
                // stops the test at the first of the 4800 points that differs.
                ASSERT_TRUE(plot.x == want.x && plot.y == want.y &&
                            std::signbit(plot.x) == std::signbit(want.x))
                    << "rotation " << nRotation << " point " << pt.x << ", " << pt.y;
            }
        }
    }
}

TEST(DrawPage, ScaleAndOriginFollowTheTurn) {
    CDrawPage page;
    page.m_dScale = 20.0;
    page.m_ptOrigin = {100, -50};
    page.m_nRotation = 180;
    CPointD plot{10, 20};
    page.DocToPlot(plot);
    EXPECT_EQ(plot.x, (297 - 10) * 20.0 + 100);
    EXPECT_EQ(plot.y, (210 - 20) * 20.0 - 50);
    // Device units are thousandths of a millimetre times the scale, y downwards.
    EXPECT_EQ(page.DocToDevice({10, 20}), (CDevicePoint{287 * 20000 + 100, 20 * 20000 - 50}));
}

TEST(DrawPage, DeviceCoordinatesStayInRange) {
    CDrawPage page;
    // Values beyond int32_t stop at its limits. The flip of y turns -1e300 into a huge positive
    // number, hence the maximum for both; NaN becomes 0.
    EXPECT_EQ(page.DocToDevice({1e300, -1e300}),
              (CDevicePoint{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}));
    EXPECT_EQ(page.DocToDevice({std::nan(""), 0.0}).x, 0);
}

TEST(PlotNumberText, ThousandthsTexts) {
    const struct {
        double dThousandths;
        const char* pszText;
    } cases[] = {
        {1000.0, "1"},       {500.0, "0.5"},
        {2125.0, "2.125"},   {-1500.0, "-1.5"},
        {-250.0, "-0.25"},   {12500.0, "12.5"},
        {3000.0, "3"},       {-1250.0, "-1.25"},
        {0.0, "0"},          {-0.4, "0"},
        {999.9, "0.999"},    {-3000.0, "-3"},
        {7.0, "0.007"},      {1234567.0, "1234.567"},
        {std::nan(""), "0"}, {1e300, "9223372036854775.807"},
    };
    // The same string serves all cases, so a formatter that appended to its output would fail at
    // once.
    std::string text = "stale";
    for (const auto& c : cases) {
        // Digits past the thousandths are cut, not rounded: 999.9 gives 0.999, and -0.4 gives 0
        // without a minus sign. 1e300 stops at the largest int64_t.
        FormatThousandths(c.dThousandths, text);
        EXPECT_EQ(text, c.pszText) << c.dThousandths;
    }
}

TEST(DrawPage, PlotTextsOfPointLengthAndAngle) {
    CDrawPage page;
    page.m_dScale = 20.0; // 20 steps per millimetre
    std::string x;
    std::string y;
    page.FormatPlotPoint({1.0, 0.025}, x, y);
    EXPECT_EQ(x, "20");
    EXPECT_EQ(y, "0.5");
    std::string text;
    page.FormatPlotLength(0.0625, text);
    EXPECT_EQ(text, "1.25");
    page.m_nRotation = 90;
    // Angles come out in tenths of a degree: (45.5 + 90) * 10 = 1355.
    page.FormatPlotAngle(45.5, text, true);
    EXPECT_EQ(text, "1355") << "tenths of a degree, the page turn added";
    page.FormatPlotAngle(45.5, text, false);
    EXPECT_EQ(text, "455");
    page.FormatPlotAngle(-0.01, text, false);
    EXPECT_EQ(text, "-0.1");
}

TEST(DrawPage, ClipRectSnapsOutwardAndTurnsOff) {
    CDrawPage page;
    page.m_dScale = 3.0;
    page.SetClipRect(CDeviceRect{11, 20, 31, 41});
    // To whole thousandths (multiples of 3 here), then one unit wider.
    EXPECT_EQ(page.GetClipRect(), (CDeviceRect{8, 17, 34, 43}));
    // The offset is the corner as it was given, (11, 20), not the widened one.
    EXPECT_EQ(page.ToClipCoords({11, 20, 15, 25}), (CDeviceRect{0, 0, 4, 5}));
    EXPECT_TRUE(page.RectMeetsClip({0, 0, 1, 1}));
    EXPECT_FALSE(page.RectMeetsClip({30, 30, 40, 40})) << "moved back by the origin it lies beyond the clip";
    EXPECT_TRUE(page.RectMeetsClipWithPen({22, 0, 23, 1}, 0)) << "the pen and one unit reach in";
    // Moved back by 11, the left side is at 35; one unit of slack brings it to 34, which only
    // touches the clip's right side and doesn't count as meeting it.
    EXPECT_FALSE(page.RectMeetsClipWithPen({24, 0, 25, 1}, 0));

    page.SetClipRect(std::nullopt);
    // No clip is kept as an empty rectangle, and that means everything meets it, not nothing.
    EXPECT_TRUE(page.GetClipRect().IsEmpty());
    EXPECT_EQ(page.ToClipCoords({11, 20, 15, 25}), (CDeviceRect{11, 20, 15, 25})) << "no offset either";
    EXPECT_TRUE(page.RectMeetsClip({1000, 1000, 1001, 1001}));
}

TEST(RotatePointAbout, TurnsCounterClockwise) {
    // The offset from the centre (1, 1) is (2, 0), which turns to (0, 2) and ends at (1, 3).
    const CPointD pt = RotatePointAbout(90.0, {1.0, 1.0}, {3.0, 1.0});
    EXPECT_NEAR(pt.x, 1.0, 1e-12);
    EXPECT_NEAR(pt.y, 3.0, 1e-12);
}

} // namespace
