/*
 * Draws a sample string in a TrueType font onto an image, for a preview. Each character's outline
 * is fetched from the font, its contours are flattened to polygons of whole units, and these are
 * moved to the pen position and painted together before the pen advances by the character's
 * widths. Curves are flattened with a tolerance that grows with the glyph. Solid and outlined
 * samples differ in brush and fill mode, and only the solid one can be underlined.
 */
#include "dialogs/TextPreview.h"

#include "model/QSpline.h"
#include "platform/CodePage.h"
#include "platform/TrueTypeFont.h"
#include "platform/qt/QtPainterDC.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kSampleLeft = 10;

// A native point in whole units, a fraction of one half and above rounding up.
CGlyphOutline::PointFx Rounded(const CGlyphOutline::PointFx& pt) {
    // The fraction always adds to the whole part, so -1.5, held as -2 and 0x8000, becomes -1.
    const auto whole = [](const CGlyphOutline::Fixed& f) {
        return CGlyphOutline::Fixed{0, static_cast<int16_t>(f.value + (f.fract >= 0x8000 ? 1 : 0))};
    };
    return {whole(pt.x), whole(pt.y)};
}

// Halves go away from zero here, unlike in Rounded: 2.5 becomes 3 and -2.5 becomes -3.
CDevicePoint AwayFromZero(const CPointD& pt) {
    return {static_cast<int32_t>(std::lround(pt.x)), static_cast<int32_t>(std::lround(pt.y))};
}

// A twentieth of the larger side, kept within 1 to 10 and cut to a whole number: 100 units give 5,
// 8 give 1, 300 give 10. An outline without polygons leaves the extents inverted, and the lower
// limit turns that into 1.
int32_t Tolerance(const CGlyphOutline& outline) {
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    const auto take = [&](const CGlyphOutline::PointFx& pt) {
        xMin = std::min(xMin, pt.x.ToDouble());
        xMax = std::max(xMax, pt.x.ToDouble());
        yMin = std::min(yMin, pt.y.ToDouble());
        yMax = std::max(yMax, pt.y.ToDouble());
    };
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        take(polygon.start);
        for (const CGlyphOutline::Curve& curve : polygon.curves)
            std::for_each(curve.points.begin(), curve.points.end(), take);
    }
    return static_cast<int32_t>(std::clamp(std::max(xMax - xMin, yMax - yMin) / 20.0, 1.0, 10.0));
}

} // namespace

// The points stay relative to the glyph's origin with y upward; the caller places and flips them.
std::vector<std::vector<CDevicePoint>> PreviewGlyphPolygons(const CGlyphOutline& outline) {
    const int32_t nTolerance = Tolerance(outline);
    std::vector<std::vector<CDevicePoint>> polygons;
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        std::vector<CPointD> points{FixedPointToDouble(Rounded(polygon.start))};
        for (const CGlyphOutline::Curve& curve : polygon.curves) {
            std::vector<CGlyphOutline::PointFx> record;
            std::transform(curve.points.begin(), curve.points.end(), std::back_inserter(record), Rounded);
            if (curve.type == CGlyphOutline::CurveType::line) {
                std::transform(record.begin(), record.end(), std::back_inserter(points), FixedPointToDouble);
                continue;
            }
            // The piece starts where the last one ended, which it repeats.
            const CPointD ptStart = points.back();
            points.pop_back();
            QSplineToPoints(ptStart, record, nTolerance, points);
        }
        std::vector<CDevicePoint> device;
        std::transform(points.begin(), points.end(), std::back_inserter(device), AwayFromZero);
        // A single point has no edge to draw, so such a contour is dropped.
        if (device.size() >= 2)
            polygons.push_back(std::move(device));
    }
    return polygons;
}

void DrawTextPreview(QImage& image, const CTrueTypeFont* pFont, const CCodePage& codePage,
                     std::string_view sample, bool bOutline, bool bUnderline) {
    image.fill(Qt::white);
    if (!pFont || image.isNull())
        return;
    CQtPainterDC dc(image);
    dc.SetPen(CPen::Solid(0, kBlack));
    dc.SetBrush(CBrush::Solid(bOutline ? kWhite : kBlack));
    // Glyphs fill as the rasterizer fills them; the outlines show every contour.
    if (!bOutline)
        dc.SetPolyFillMode(CDeviceContext::PolyFillMode::winding);
    const CTrueTypeFont::TextMetric& tm = pFont->GetTextMetrics();
    // The baseline lies one ascent below a margin of an eighth of the height: 80 pixels and an
    // ascent of 30 put it at 40.
    const int32_t yBase = image.height() / 8 + tm.tmAscent;
    int32_t x = kSampleLeft;
    for (const uint32_t nChar : codePage.SplitCharacters(sample)) {
        const CTrueTypeFont::AbcWidths abc = pFont->GetCharABCWidths(nChar);
        std::vector<CDevicePoint> points;
        std::vector<uint32_t> counts;
        for (const std::vector<CDevicePoint>& polygon :
             PreviewGlyphPolygons(pFont->GetGlyphOutline(nChar, {}))) {
            for (const CDevicePoint& pt : polygon)
                points.push_back({x + pt.x, yBase - pt.y});
            counts.push_back(static_cast<uint32_t>(polygon.size()));
        }
        // All contours of a glyph go in one call so that inner ones can cut holes. A blank such as
        // a space has none, yet still advances x.
        if (!counts.empty())
            dc.PolyPolygon(points, counts);
        x += abc.abcA + static_cast<int32_t>(abc.abcB) + abc.abcC;
    }
    if (bUnderline && !bOutline) {
        const CTrueTypeFont::Underline underline = pFont->GetUnderline();
        // The position is measured upward from the baseline and marks the bar's middle: baseline
        // 40, position -4 and thickness 3 fill from 43 to 46.
        const int32_t yTop = yBase - underline.nPosition - underline.nThickness / 2;
        dc.FillRegion(std::vector<CDeviceRect>{{kSampleLeft, yTop, x, yTop + underline.nThickness}},
                      CBrush::Solid(kBlack));
    }
}
