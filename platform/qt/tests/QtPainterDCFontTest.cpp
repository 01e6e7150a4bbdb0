/*
 * Writes text into white images through a painter context and judges it by measuring the dark
 * pixels rather than by comparing pictures. The helpers reduce an image to numbers: the amount of
 * ink, its box, centroid and long axis, the fullest row, the mean column. The tests hold these
 * against a plain font's numbers or against the geometry that was asked for. The font has to be
 * set before metrics, advances or text are taken from a context. The last test draws nothing and
 * looks at the font that MakeQtFont resolves to.
 */
#include "platform/qt/QtDcFont.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QFontInfo>
#include <QImage>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <utility>
#include <vector>

namespace {

QImage WhiteImage(int w, int h) {
    // Qt needs its application object before fonts can be used, so this comes ahead of any
    // drawing.
    TestApp();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool IsInk(const QImage& image, int x, int y) {
    // Half-covered edge pixels of smoothed text fall on either side of the middle grey: 127 is
    // ink, 128 is not. The point must lie inside the image.
    return qGray(image.pixel(x, y)) < 128;
}

// Pixel statistics of one image. Without ink the box stays null and the other values stay 0, so
// callers check nCount before they rely on the rest.
struct CInk {
    int nCount = 0;
    QRect box;
    double cx = 0.0; // centroid
    double cy = 0.0;
    double dAngle = 0.0; // of the principal axis, degrees counter-clockwise on the screen, -90..90
};

CInk InkOf(const QImage& image) {
    CInk ink;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image, x, y)) {
                ++ink.nCount;
                // Uniting with a null QRect yields the other rectangle, so the first ink pixel
                // sets the box without a special case.
                ink.box |= QRect(x, y, 1, 1);
                sx += x;
                sy += y;
                sxx += double(x) * x;
                syy += double(y) * y;
                sxy += double(x) * y;
            }
    // Leaves before the divisions by the count.
    if (ink.nCount == 0)
        return ink;
    const double n = ink.nCount;
    ink.cx = sx / n;
    ink.cy = sy / n;
    // Variance as the mean of the squares less the square of the mean: ink in columns 0 and 2
    // gives 2 - 1 = 1.
    const double vxx = sxx / n - ink.cx * ink.cx;
    const double vyy = syy / n - ink.cy * ink.cy;
    const double vxy = sxy / n - ink.cx * ink.cy;
    // Half the arc tangent of twice the covariance over the difference of the variances is the
    // long axis; the minus sign turns rows growing downwards into counter-clockwise angles. Pixels
    // (0,2), (1,1), (2,0) rise to the right: both variances are 2/3, the covariance is -2/3, atan2
    // gives -90 and the result is 45. An axis has no front, so text turned by 180 degrees reads
    // like text not turned.
    ink.dAngle = -0.5 * std::atan2(2 * vxy, vxx - vyy) * 180.0 / std::numbers::pi;
    return ink;
}

// The share of the ink box's width that the fullest row between the two lines (device rows) covers.
double FullestRow(const QImage& image, const QRect& box, int nFrom, int nTo) {
    double dBest = 0.0;
    // Rows are clamped to the image and nTo is left out, so callers may pass a range that runs
    // past the edge. The columns come from the box unclamped.
    for (int y = std::max(nFrom, 0); y < std::min(nTo, image.height()); ++y) {
        int n = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            n += IsInk(image, x, y);
        // For an empty box this is 0/0, a NaN, which std::max passes over in favour of dBest.
        dBest = std::max(dBest, double(n) / box.width());
    }
    return dBest;
}

// The mean column of the ink in the rows from nFrom to nTo.
double MeanColumn(const QImage& image, int nFrom, int nTo) {
    double dSum = 0.0;
    int n = 0;
    // Unlike in FullestRow the rows are not clamped and must lie within the image. Without ink the
    // result is 0.0.
    for (int y = nFrom; y < nTo; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsInk(image, x, y)) {
                dSum += x;
                ++n;
            }
    return n ? dSum / n : 0.0;
}

constexpr int kTop = 20;
constexpr int kLeft = 10;
const char* const kStems = "IIIIII"; // no bars of their own, for the lines to show

using Writer = std::function<void(CDeviceContext&, std::string_view)>;

struct CWritten {
    QImage image;
    CDcTextMetrics metrics;
};

CWritten Write(const CDcFont& font, const Writer& write) {
    // The context paints straight into out.image, so out is declared first and lives longer.
    CWritten out{WhiteImage(320, 100), {}};
    CQtPainterDC dc(out.image);
    dc.SetFont(font);
    out.metrics = dc.GetTextMetrics();
    write(dc, kStems);
    return out;
}

TEST(QtPainterDCFont, StylesChangeTheInkAsTheyShouldWhetherWrittenWholeOrWithAdvances) {
    const Writer whole = [](CDeviceContext& dc, std::string_view text) { dc.TextOut(kLeft, kTop, text); };
    const Writer advanced = [](CDeviceContext& dc, std::string_view text) {
        // The empty step list sends the text through the other entry point with no placement of
        // its own, so both writers face the same expectations.
        dc.TextOutWithAdvances(kLeft, kTop, text, {});
    };
    const std::pair<const char*, Writer> writers[] = {{"whole", whole}, {"with advances", advanced}};
    for (const auto& [pszName, write] : writers) {
        SCOPED_TRACE(pszName);
        const CDcFont plainFont{-40, 0, 400, "DejaVu Sans"};
        const CWritten plain = Write(plainFont, write);
        const CInk plainInk = InkOf(plain.image);
        // Stops here if hardly anything was drawn, since the later ratios against this count would
        // mean nothing.
        ASSERT_GT(plainInk.nCount, 100);
        const int nBaseline = kTop + plain.metrics.nAscent;
        // bottom() is the last inked row itself, so one more is the first row beneath the stems.
        EXPECT_NEAR(plainInk.box.bottom() + 1, nBaseline, 1) << "stems stand on the baseline";

        CDcFont bold = plainFont;
        bold.m_nWeight = 700;
        // A quarter more ink at least, reckoned in integers: 401 plain pixels ask for more than
        // 501.
        EXPECT_GT(InkOf(Write(bold, write).image).nCount, plainInk.nCount * 5 / 4);

        CDcFont italic = plainFont;
        italic.m_bItalic = true;
        const QImage slanted = Write(italic, write).image;
        const int nMid = kTop + plain.metrics.nAscent / 2;
        // Mean column of the upper half less that of the lower half: positive when the tops stand
        // further right. The same measure on the plain text has to be near 0, which shows that the
        // lean comes from the style.
        const double dLean = MeanColumn(slanted, kTop, nMid) - MeanColumn(slanted, nMid, nBaseline);
        const double dUpright =
            MeanColumn(plain.image, kTop, nMid) - MeanColumn(plain.image, nMid, nBaseline);
        EXPECT_NEAR(dUpright, 0.0, 0.5);
        EXPECT_GT(dLean, 2.0) << "the tops lean right";

        // A plain row of stems is far from full; a line fills one across the text.
        EXPECT_LT(FullestRow(plain.image, plainInk.box, kTop, kTop + plain.metrics.nHeight), 0.6);
        CDcFont underlined = plainFont;
        underlined.m_bUnderline = true;
        const QImage under = Write(underlined, write).image;
        // The underline is sought from the baseline to two rows past the cell, against the box of
        // its own ink. The next check makes sure that no line runs through the stems above.
        EXPECT_GT(FullestRow(under, InkOf(under).box, nBaseline, kTop + plain.metrics.nHeight + 2), 0.9);
        EXPECT_LT(FullestRow(under, plainInk.box, kTop, nBaseline), 0.6);

        CDcFont struck = plainFont;
        struck.m_bStrikeOut = true;
        const QImage strike = Write(struck, write).image;
        // The strike-out line must lie clear above the baseline, so the last two rows before it
        // are not searched; the rows below must stay without a line.
        EXPECT_GT(FullestRow(strike, plainInk.box, kTop, nBaseline - 2), 0.9);
        EXPECT_LT(FullestRow(strike, plainInk.box, nBaseline, kTop + plain.metrics.nHeight + 2), 0.6);
    }
}

TEST(QtPainterDCFont, WidthStretchesTheCharacters) {
    // The width is the average character's: twice the width, twice as wide, as high as before.
    auto written = [](int32_t nWidth, int32_t& nAdvance) {
        QImage image = WhiteImage(600, 80);
        CQtPainterDC dc(image);
        CDcFont font{-40, 0, 400, "DejaVu Sans"};
        font.m_nWidth = nWidth;
        dc.SetFont(font);
        // The advance is asked for with the font already selected, so it belongs to the width
        // under test.
        nAdvance = dc.GetCharAdvances("H")[0];
        dc.TextOut(0, 0, "HHH");
        return InkOf(image);
    };
    int32_t nNarrow = 0;
    int32_t nWide = 0;
    const CInk narrow = written(15, nNarrow);
    const CInk wide = written(30, nWide);
    EXPECT_NEAR(nWide, 2.0 * nNarrow, 2);
    // The box spans two advances and one letter, so rounding adds up and the tolerance is wider
    // than for a single advance.
    EXPECT_NEAR(wide.box.width(), 2.0 * narrow.box.width(), 4);
    EXPECT_NEAR(wide.box.height(), narrow.box.height(), 2);
}

TEST(QtPainterDCFont, AdvancesPlaceEachCharacter) {
    QImage image = WhiteImage(300, 120);
    {
        CQtPainterDC dc(image);
        dc.SetFont({-30, 0, 400, "DejaVu Sans"});
        // Two steps serve three characters, each leading from one character to the next: the stems
        // start about 0, 100 and 160 columns from the first. A positive second value moves up.
        const CTextAdvance steps[] = {{100, 0}, {60, 30}};
        dc.TextOutWithAdvances(10, 50, "III", steps);
    }
    // Each stem's columns, left to right; the third one stands 30 higher.
    std::vector<QRect> stems;
    for (int x = 0; x < image.width(); ++x) {
        QRect column;
        for (int y = 0; y < image.height(); ++y)
            if (IsInk(image, x, y))
                column |= QRect(x, y, 1, 1);
        if (column.isEmpty())
            continue;
        // A column that touches the last stem's right edge widens that stem; after a blank column
        // a new stem begins.
        if (!stems.empty() && stems.back().right() == x - 1)
            stems.back() |= column;
        else
            stems.push_back(column);
    }
    // The indexes below need all three stems.
    ASSERT_EQ(stems.size(), 3u);
    EXPECT_NEAR(stems[1].left() - stems[0].left(), 100, 1);
    EXPECT_NEAR(stems[2].left() - stems[1].left(), 60, 1);
    EXPECT_EQ(stems[1].bottom(), stems[0].bottom());
    EXPECT_NEAR(stems[1].bottom() - stems[2].bottom(), 30, 1);
}

TEST(QtPainterDCFont, TurnedTextInksAlongItsDirection) {
    // Tenths of a degree, counter-clockwise: 450 is 45 degrees.
    const int32_t escapements[] = {0, 300, 450, 900, 1350, 1800, 2700};
    for (const int32_t nEscapement : escapements) {
        SCOPED_TRACE(nEscapement);
        // The text starts at the centre, which leaves the same room whichever way it runs.
        QImage image = WhiteImage(400, 400);
        {
            CQtPainterDC dc(image);
            dc.SetFont({-24, nEscapement, 400, "DejaVu Sans"});
            dc.TextOut(200, 200, "HHHHHHHHHH");
        }
        const CInk ink = InkOf(image);
        ASSERT_GT(ink.nCount, 200);
        const double dRadians = nEscapement / 10.0 * std::numbers::pi / 180.0;
        // The ink's long axis is the direction, and it lies ahead of the reference point.
        const double dAxis = std::remainder(ink.dAngle - nEscapement / 10.0, 180.0);
        EXPECT_NEAR(dAxis, 0.0, 4.0);
        // Projects the centroid onto the writing direction, with the sine negated because rows
        // grow downwards. This tells apart the opposite directions that the folded axis cannot: at
        // 900 a centroid in row 120 lies 80 ahead.
        const double dAhead = (ink.cx - 200) * std::cos(dRadians) - (ink.cy - 200) * std::sin(dRadians);
        EXPECT_GT(dAhead, 50.0);
    }
}

TEST(QtPainterDCFont, CharactersTurnOnTheirOwnAlongAStraightBaseline) {
    QImage image = WhiteImage(400, 200);
    {
        CQtPainterDC dc(image);
        CDcFont font{-30, 0, 400, "DejaVu Sans"};
        font.m_nCharTurn = 900;
        dc.SetFont(font);
        dc.TextOut(20, 100, "IIIIII");
    }
    // Each stem lies on its side: the ink runs across, a stem's length high at most.
    const CInk ink = InkOf(image);
    ASSERT_GT(ink.nCount, 50);
    // Upright stems of this font, or a baseline turned along with them, would make the box far
    // taller than a stem is thick.
    EXPECT_LT(ink.box.height(), 10);
    EXPECT_GT(ink.box.width(), 40);
}

TEST(QtPainterDCFont, MissingFacesFallBackByFamilyAndPitch) {
    TestApp();
    QImage image = WhiteImage(10, 10);
    auto faceOf = [&](const char* pszFace, uint8_t nPitchAndFamily) {
        CDcFont font{-20, 0, 400, pszFace};
        font.m_nPitchAndFamily = nPitchAndFamily;
        // QFontInfo reports the font that was actually matched, whereas QFont would repeat the
        // requested face.
        return QFontInfo(MakeQtFont(font, QFont(), image));
    };
    const QFontInfo serif = faceOf("No Such Face", CDcFont::familyRoman);
    const QFontInfo sans = faceOf("No Such Face", CDcFont::familySwiss);
    const QFontInfo mono = faceOf("No Such Face", CDcFont::familyModern | CDcFont::pitchFixed);
    // Fixed pitch with no family given has to be enough for a fixed-pitch face.
    const QFontInfo fixed = faceOf("No Such Face", CDcFont::pitchFixed);
    EXPECT_NE(serif.family(), sans.family());
    EXPECT_TRUE(serif.family().contains("Serif") || serif.family().contains("Roman"))
        << serif.family().toStdString();
    EXPECT_TRUE(mono.fixedPitch()) << mono.family().toStdString();
    EXPECT_TRUE(fixed.fixedPitch()) << fixed.family().toStdString();
    EXPECT_FALSE(sans.fixedPitch());
    // The family asked for here contradicts the face on purpose: it counts only when the face is
    // missing.
    EXPECT_EQ(faceOf("Liberation Serif", CDcFont::familySwiss).family(), "Liberation Serif")
        << "an installed face is kept";
}

} // namespace
