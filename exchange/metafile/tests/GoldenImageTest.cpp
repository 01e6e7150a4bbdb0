// The player's output against Inkscape's renderings of the same pictures (tests/data/peers/golden,
// made by make_golden.sh), played into a QImage of the rendering's size.

#include "exchange/metafile/MetaFileDC.h"
#include "platform/qt/QtPainterDC.h"
#include "platform/qt/tests/QtLeakSuppressions.h"
#include "platform/qt/tests/QtTestApp.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kData = VOLTARI_TEST_DATA_DIR;
constexpr int kChannelTolerance = 40;
constexpr double kMinMatching = 0.98;

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kChannelTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kChannelTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kChannelTolerance;
}

// Whether the colour is near a mix of the two, as an antialiased edge between them is.
bool NearMix(QRgb c, QRgb a, QRgb b) {
    const double d[3] = {double(qRed(b) - qRed(a)), double(qGreen(b) - qGreen(a)),
                         double(qBlue(b) - qBlue(a))};
    const double p[3] = {double(qRed(c) - qRed(a)), double(qGreen(c) - qGreen(a)),
                         double(qBlue(c) - qBlue(a))};
    const double dLength = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double t =
        dLength == 0 ? 0 : std::clamp((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) / dLength, 0.0, 1.0);
    return Near(c, qRgb(qRed(a) + int(t * d[0]), qGreen(a) + int(t * d[1]), qBlue(a) + int(t * d[2])));
}

// Whether a pixel of the other image at most one pixel away, or a mix of two such pixels, is near
// the colour.
bool MatchesAround(QRgb c, const QImage& image, int x, int y) {
    std::vector<QRgb> around;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, y + dy))
                around.push_back(image.pixel(x + dx, y + dy));
    for (size_t i = 0; i < around.size(); ++i)
        for (size_t j = i; j < around.size(); ++j)
            if (NearMix(c, around[i], around[j]))
                return true;
    return false;
}

bool InAny(const std::vector<QRect>& boxes, int x, int y) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const QRect& box) { return box.contains(x, y); });
}

// The share of the inked (not white) pixels of one image, outside the masked boxes, that have a near
// pixel in the other at most one pixel away. Over every pixel the white around thin lines would hide
// a line left out.
double MatchingShare(const QImage& from, const QImage& to, const std::vector<QRect>& masked = {}) {
    long nMatching = 0;
    long nInked = 0;
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            if (Near(from.pixel(x, y), qRgb(255, 255, 255)) || InAny(masked, x, y))
                continue;
            ++nInked;
            nMatching += MatchesAround(from.pixel(x, y), to, x, y);
        }
    return nInked == 0 ? 1.0 : double(nMatching) / double(nInked);
}

// Pixels at least half dark, as a glyph's rendering, smoothed or not, covers them.
long DarkPixels(const QImage& image, const QRect& box) {
    long n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
    return n;
}

constexpr double kDarkTolerance = 0.25;

// The boxes of the texts in the renderings, with room around them: fonts draw alike only roughly, so
// a box is left out of the pixel comparison and its dark pixels are counted instead. A text that
// lands elsewhere leaves its box nearly empty and shows as unmatched ink outside it.
std::vector<QRect> TextBoxes(const std::string& strName) {
    if (strName != "text.emf")
        return {};
    constexpr int kRoom = 5;
    const QRect texts[] = {
        {18, 21, 91, 25},    // left top
        {234, 22, 87, 20},   // centre, baseline
        {226, 67, 156, 27},  // right bottom
        {38, 147, 23, 135},  // a quarter up, baseline
        {116, 182, 146, 87}, // 30 degrees
        {354, 134, 24, 98},  // a quarter up, right top
    };
    std::vector<QRect> boxes;
    for (const QRect& text : texts)
        boxes.push_back(text.adjusted(-kRoom, -kRoom, kRoom, kRoom));
    return boxes;
}

} // namespace

TEST(GoldenImage, PlayedPicturesMatchTheirPeerRenderings) {
    TestApp(); // for the fonts
    for (const char* pszFile : {"peers/inkscape.emf", "peers/inkscape.wmf", "figures.emf", "dibs.emf",
                                "text.emf", "pathclip.emf", "brushes.emf"}) {
        SCOPED_TRACE(pszFile);
        const std::string strName = std::string(pszFile).substr(std::string(pszFile).find('/') + 1);
        QImage golden(QString::fromStdString(kData + "/peers/golden/" + strName + ".png"));
        ASSERT_FALSE(golden.isNull());
        golden = golden.convertToFormat(QImage::Format_RGB32);
        CMetaFileDC picture;
        ASSERT_EQ(picture.Load(kData + "/" + pszFile), 0);
        QImage played(golden.size(), QImage::Format_RGB32);
        played.fill(Qt::white);
        {
            CQtPainterDC dc(played);
            ASSERT_EQ(picture.Play(dc, {0, 0, golden.width(), golden.height()}), 0);
        }
        const std::vector<QRect> textBoxes = TextBoxes(strName);
        EXPECT_GE(MatchingShare(played, golden, textBoxes), kMinMatching);
        EXPECT_GE(MatchingShare(golden, played, textBoxes), kMinMatching);
        for (const QRect& box : textBoxes) {
            SCOPED_TRACE(box.x());
            const long nGolden = DarkPixels(golden, box);
            EXPECT_GT(nGolden, 100);
            EXPECT_NEAR(DarkPixels(played, box), nGolden, kDarkTolerance * nGolden);
        }
        // The measure notices a picture that did not play at all.
        QImage blank(golden.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_LT(MatchingShare(golden, blank), kMinMatching);
    }
}
