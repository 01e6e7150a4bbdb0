/*
 * Checks a gradient fill from two sides: its calls to a recording device context, and the pixels
 * it leaves on a Qt image. For the first, Linear sets up a fill, Paint draws it, and Bands turns
 * the recorded path and fill calls back into coloured four-cornered bands, whose order, edges and
 * colours the tests then compare. Colours are 0x00BBGGRR numbers in the fill, while the image test
 * reads Qt pixels channel by channel. The tests share no state; each one builds its own fills and
 * contexts.
 */
#include "model/GradientFill.h"

#include "platform/ColorRef.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using Op = CRecordedCall::Op;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kRed = 0x0000FF;  // 0x00BBGGRR
constexpr uint32_t kBlue = 0xFF0000; // 0x00BBGGRR

// The corners run round the outline: 0 and 1 are the near edge, 2 and 3 the far edge walked back.
// For an upright strip, corners 0 and 3 are therefore the top ones and 1 and 2 the bottom ones.
struct CBand {
    uint32_t crColor;
    std::array<CDevicePoint, 4> corners; // near edge, then far edge
};

// The bands as the recording saw them: each a closed path of four corners, filled.
std::vector<CBand> Bands(const CRecordingDC& dc) {
    std::vector<CBand> bands;
    // Lives outside the loop because one path spread over several calls has to be gathered before
    // its fill arrives.
    std::vector<CDevicePoint> path;
    for (const CRecordedCall& call : dc.Calls()) {
        switch (call.m_op) {
        case Op::beginPath:
            path.clear();
            break;
        case Op::moveTo:
        case Op::lineTo:
            path.push_back(call.m_points.front());
            break;
        case Op::fillPath: {
            EXPECT_TRUE(call.m_bResult);
            EXPECT_EQ(call.m_state.m_brush.m_style, CBrush::Style::solid);
            // Four corners and the return to the first make five points. These are EXPECT checks
            // because the ASSERT macros need a function that returns void.
            EXPECT_EQ(path.size(), 5u);
            EXPECT_EQ(path.front(), path.back()) << "the band's path returns to its start";
            CBand& band = bands.emplace_back();
            // The colour comes from the state stored with the fill call itself, so the loop need
            // not follow brush changes.
            band.crColor = call.m_state.m_brush.m_crColor;
            std::copy_n(path.begin(), 4, band.corners.begin());
            break;
        }
        default:
            break;
        }
    }
    return bands;
}

// Both parameters get the same percentage: 0 puts the first colour at the start of the axis, 50 in
// its middle. Angle, rotation and mirror keep their defaults; a test that needs them sets them on
// the returned fill.
CGradientFill Linear(uint32_t crFirst, uint32_t crSecond, int32_t nPercent, const CDeviceRect& rect) {
    CGradientFill fill;
    fill.m_nKind = 0;
    fill.m_crFirst = crFirst;
    fill.m_crSecond = crSecond;
    fill.m_nParamA = nPercent;
    fill.m_nParamB = nPercent;
    fill.m_rect = rect;
    return fill;
}

// Draw is expected to return 0 even when it paints nothing, so only the bands tell whether
// something was drawn.
std::vector<CBand> Paint(const CGradientFill& fill) {
    CRecordingDC dc;
    EXPECT_EQ(fill.Draw(&dc), 0);
    return Bands(dc);
}

// Red stands for all three channels, which is meaningful only for ramps between greys.
int Grey(uint32_t cr) {
    return GetRValue(cr);
}

TEST(GradientFill, DefaultsAndHelpers) {
    const CGradientFill fill;
    // Kind -1 is also among the kinds that paint nothing in the next test, so a fill draws only
    // after its kind is set.
    EXPECT_EQ(fill.m_nKind, -1);
    EXPECT_EQ(fill.m_crFirst, kWhite);
    EXPECT_EQ(fill.m_crSecond, kBlack);
    EXPECT_EQ(fill.m_nParamA, 50);
    EXPECT_EQ(fill.m_nParamB, 50);
    EXPECT_TRUE(fill.m_rect.IsEmpty());
    EXPECT_EQ(fill.m_bMirror, 0);

    // Halves move away from zero on both sides; floor(x + 0.5) would turn -2.5 into -2 instead of
    // -3.
    EXPECT_EQ(CGradientFill::RoundHalfAway(2.5), 3);
    EXPECT_EQ(CGradientFill::RoundHalfAway(-2.5), -3);
    EXPECT_EQ(CGradientFill::RoundHalfAway(-2.49), -2);
    // No points give an inverted rectangle, the neutral start of a minimum and maximum search, not
    // an empty area at the origin.
    EXPECT_EQ(CGradientFill::BoundsOfPoints({}), (CDeviceRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}));
    const std::array<CDevicePoint, 3> pts{CDevicePoint{3, -1}, CDevicePoint{-4, 7}, CDevicePoint{0, 2}};
    // Right and bottom are the largest coordinates themselves, not one beyond: x values 3, -4 and
    // 0 give -4 to 3.
    EXPECT_EQ(CGradientFill::BoundsOfPoints(pts), (CDeviceRect{-4, -1, 3, 7}));
    // A positive angle turns counter-clockwise on the screen, where y grows downwards.
    EXPECT_EQ(CGradientFill::RotateIntPoint(90.0, {10, 10}, {20, 10}), (CDevicePoint{10, 0}));
    EXPECT_EQ(CGradientFill::RotateIntPoint(-90.0, {10, 10}, {20, 10}), (CDevicePoint{10, 20}));
}

TEST(GradientFill, PaintsNothingWhenThereIsNothingToPaint) {
    struct CCase {
        const char* what;
        CGradientFill fill;
    };
    std::vector<CCase> cases;
    for (const int32_t nKind : {-1, 1, 2, 3}) {
        // The reference is used before the next emplace_back, which may move the elements and
        // leave it dangling.
        CCase& c = cases.emplace_back(CCase{"kind", Linear(kWhite, kBlack, 0, {0, 0, 100, 50})});
        c.fill.m_nKind = nKind;
    }
    cases.push_back({"zero width", Linear(kWhite, kBlack, 0, {10, 0, 10, 50})});
    cases.push_back({"inverted", Linear(kWhite, kBlack, 0, {100, 0, 0, 50})});
    cases.push_back({"beyond the device range", Linear(kWhite, kBlack, 0, {0, 0, (1 << 29) + 1, 50})});
    cases.push_back({"angle not a number", Linear(kWhite, kBlack, 0, {0, 0, 100, 50})});
    // Every ordered comparison with NaN is false, so a plain range check can let it through; that
    // is why it has its own case.
    cases.back().fill.m_dAngle = std::numeric_limits<double>::quiet_NaN();
    cases.push_back({"rotation infinite", Linear(kWhite, kBlack, 0, {0, 0, 100, 50})});
    cases.back().fill.m_dObjectRotation = std::numeric_limits<double>::infinity();

    for (const CCase& c : cases) {
        CRecordingDC dc;
        EXPECT_EQ(c.fill.Draw(&dc), 0) << c.what;
        EXPECT_TRUE(dc.Calls().empty()) << c.what << " " << c.fill.m_nKind;
    }
    EXPECT_EQ(Linear(kWhite, kBlack, 0, {0, 0, 100, 50}).Draw(nullptr), 0);
}

// Angle 0: the bands are upright strips that follow each other from left to right without gaps,
// over the rectangle grown by one on every side and one step beyond.
void ExpectStripsAcross(const std::vector<CBand>& bands, const CDeviceRect& rect) {
    ASSERT_FALSE(bands.empty());
    // x is the edge where the next band has to begin. It moves on to each band's far edge, so a
    // gap or an overlap is reported at the band where it occurs.
    int32_t x = rect.left - 1;
    for (size_t i = 0; i < bands.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& q = bands[i].corners;
        EXPECT_EQ(q[0], (CDevicePoint{x, rect.top - 1}));
        EXPECT_EQ(q[1], (CDevicePoint{x, rect.bottom + 1}));
        const int32_t nWidth = q[2].x - x;
        EXPECT_EQ(q[3], (CDevicePoint{q[2].x, rect.top - 1}));
        EXPECT_EQ(q[2].y, rect.bottom + 1);
        if (i + 1 < bands.size()) {
            EXPECT_GE(nWidth, 3) << "only the last band may be narrower than three steps";
            EXPECT_EQ(nWidth % 3, 0);
        } else {
            EXPECT_GE(nWidth, 1);
        }
        x = q[2].x;
    }
    // The end lies one step past the grown rectangle: a rectangle from 0 to 300 is covered from -1
    // to 302.
    EXPECT_EQ(x, rect.right + 2);
}

TEST(GradientFill, FromTheFirstColourAtTheStartToTheSecondAtTheEnd) {
    const CDeviceRect rect{0, 0, 300, 100};
    const std::vector<CBand> bands = Paint(Linear(kWhite, kBlack, 0, rect));
    // From -1 to 302 there are 303 pixels, so the 101 bands expected below leave exactly three for
    // each.
    ExpectStripsAcross(bands, rect);
    // 302 steps, one grey level less about every 1.2 steps: the colour changes at every third step.
    EXPECT_EQ(bands.size(), 101u);
    EXPECT_EQ(bands.front().crColor, kWhite);
    for (size_t i = 1; i < bands.size(); ++i) {
        // 255 levels over 302 steps are about 2.5 per band of three steps, enough for each band to
        // be darker than the one before.
        EXPECT_LT(Grey(bands[i].crColor), Grey(bands[i - 1].crColor)) << i;
        EXPECT_EQ(bands[i].crColor,
                  RgbColor(Grey(bands[i].crColor), Grey(bands[i].crColor), Grey(bands[i].crColor)));
    }
    EXPECT_LE(Grey(bands.back().crColor), 3);
}

TEST(GradientFill, ChannelsRunTheirOwnWay) {
    const CDeviceRect rect{0, 0, 600, 40};
    const std::vector<CBand> bands = Paint(Linear(kRed, kBlue, 0, rect));
    ExpectStripsAcross(bands, rect);
    EXPECT_EQ(bands.front().crColor, kRed);
    const uint32_t crLast = bands.back().crColor;
    EXPECT_LE(GetRValue(crLast), 2);
    EXPECT_EQ(GetGValue(crLast), 0);
    EXPECT_GE(GetBValue(crLast), 253);
    for (const CBand& band : bands) {
        // The sum has no tolerance: where red is rounded to 128, blue has to be 127.
        EXPECT_EQ(GetRValue(band.crColor) + GetBValue(band.crColor), 255) << "one falls as the other rises";
    }
}

TEST(GradientFill, FirstColourInTheMiddleAtFiftyPercent) {
    const CDeviceRect rect{0, 0, 300, 100};
    const std::vector<CBand> bands = Paint(Linear(kWhite, kBlack, 50, rect));
    ExpectStripsAcross(bands, rect);
    // The ramp turns back at each end a few steps late, so the far end falls a little short.
    EXPECT_LE(Grey(bands.front().crColor), 3);
    // At 50 percent the whole range passes in about 150 steps, 1.7 levels each, so 13 levels are
    // fewer than eight steps.
    EXPECT_LE(Grey(bands.back().crColor), 13);

    // max_element returns the first of equally bright bands, so the strict fall demanded after it
    // also means that the peak is a single band.
    const auto brightest = std::max_element(bands.begin(), bands.end(), [](const CBand& a, const CBand& b) {
        return Grey(a.crColor) < Grey(b.crColor);
    });
    EXPECT_GE(Grey(brightest->crColor), 250);
    const int32_t nMiddle = (brightest->corners[0].x + brightest->corners[2].x) / 2;
    EXPECT_NEAR(nMiddle, 150, 6);
    for (auto it = bands.begin() + 1; it != bands.end(); ++it) {
        if (it <= brightest) {
            EXPECT_GE(Grey(it->crColor), Grey((it - 1)->crColor)) << "rising towards the middle";
        } else {
            EXPECT_LT(Grey(it->crColor), Grey((it - 1)->crColor)) << "falling after it";
        }
    }
}

TEST(GradientFill, AngleTurnsTheAxisCounterClockwise) {
    CGradientFill fill = Linear(kWhite, kBlack, 0, {0, 0, 200, 200});
    fill.m_dAngle = 90.0;
    const std::vector<CBand> bands = Paint(fill);
    ASSERT_GE(bands.size(), 2u);
    // The axis runs upwards: the first band lies along the bottom, the last along the top.
    for (const CDevicePoint& pt : bands.front().corners) {
        // The bottom edge is at 200 and bands may reach past it, so the corners have a lower limit
        // only.
        EXPECT_GE(pt.y, 195);
    }
    for (const CDevicePoint& pt : bands.back().corners) {
        EXPECT_LE(pt.y, 5);
    }
    EXPECT_EQ(bands.front().crColor, kWhite);
}

TEST(GradientFill, MirroredPagePaintsTheMirrorImage) {
    for (const double dAngle : {0.0, 20.0}) {
        SCOPED_TRACE(dAngle);
        const CDeviceRect rect{100, 40, 400, 140};
        CGradientFill fill = Linear(kWhite, kBlack, 0, rect);
        fill.m_dAngle = dAngle;
        // The rotation keeps the bands slanted even in the round with angle 0, so the mirror is
        // tested on oblique edges both times.
        fill.m_dObjectRotation = 10.0;
        const std::vector<CBand> plain = Paint(fill);
        fill.m_bMirror = 1;
        const std::vector<CBand> mirrored = Paint(fill);
        ASSERT_EQ(mirrored.size(), plain.size());
        for (size_t i = 0; i < plain.size(); ++i) {
            EXPECT_EQ(mirrored[i].crColor, plain[i].crColor);
            for (size_t j = 0; j < 4; ++j) {
                // Reflection about the rectangle's vertical middle: with edges 100 and 400, x =
                // 100 becomes 400 and 250 stays. Corners keep their numbers, though the outline
                // then runs the other way round.
                EXPECT_EQ(mirrored[i].corners[j].x, rect.left + rect.right - plain[i].corners[j].x)
                    << i << " " << j;
                EXPECT_EQ(mirrored[i].corners[j].y, plain[i].corners[j].y) << i << " " << j;
            }
        }
    }
}

TEST(GradientFill, LeavesTheBrushAsItFoundIt) {
    CRecordingDC dc;
    // Bands are filled with a solid brush, so a null brush set beforehand shows whether the old
    // one was put back.
    dc.SetBrush(CBrush::Null());
    Linear(kWhite, kBlack, 0, {0, 0, 50, 50}).Draw(&dc);
    EXPECT_EQ(dc.GetBrush(), CBrush::Null());
    EXPECT_EQ(dc.GetPathBounds(), std::nullopt);
}

// The largest difference of a single channel, so a tolerance limits each channel on its own; alpha
// is ignored.
int Distance(QRgb pixel, int r, int g, int b) {
    return std::max({std::abs(qRed(pixel) - r), std::abs(qGreen(pixel) - g), std::abs(qBlue(pixel) - b)});
}

TEST(GradientFill, RendersTheRampOnAnImage) {
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the context before the image's pixels are read.
        CQtPainterDC dc(image);
        Linear(kRed, kBlue, 0, {0, 0, 300, 50}).Draw(&dc);
        // The two fills meet at y = 50; the samples at rows 25 and 75 stay well away from that
        // edge.
        Linear(kWhite, kBlack, 50, {0, 50, 300, 100}).Draw(&dc);
    }
    // Red to blue along the axis.
    EXPECT_LE(Distance(image.pixel(1, 25), 255, 0, 0), 3);
    EXPECT_LE(Distance(image.pixel(150, 25), 128, 0, 127), 6);
    EXPECT_LE(Distance(image.pixel(298, 25), 0, 0, 255), 6);
    // Black at the ends, white in the middle.
    EXPECT_LE(Distance(image.pixel(1, 75), 0, 0, 0), 6);
    EXPECT_LE(Distance(image.pixel(150, 75), 255, 255, 255), 8);
    // The far end gets more room than the near one because the ramp turns back a few steps late,
    // as in the recorded test at fifty percent.
    EXPECT_LE(Distance(image.pixel(298, 75), 0, 0, 0), 20);
}

} // namespace
