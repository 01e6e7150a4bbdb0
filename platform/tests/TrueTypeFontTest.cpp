/*
 * Checks the metrics, widths and outlines that CTrueTypeFont gives for a logical font against
 * known figures of Liberation Sans and against FreeType's reading of the same file. Make goes
 * through the font engine's lookup by name, while some tests call CTrueTypeFont::Open on a file to
 * set its options or use a fixture font. Helpers turn the outline records into boxes, points or
 * drawn segments for comparison. Many tests use height -2048, at which one device unit is one font
 * unit, so results can be compared with the font's own numbers.
 */
#include "platform/TrueTypeFont.h"

#include "platform/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include FT_OUTLINE_H

namespace {

// Liberation Sans shares its cell, em and advances with the face it substitutes for.
constexpr double kEm = 2048.0;
// Ascent plus descent, 2288 units against an em of 2048; a size given as cell height therefore
// yields smaller glyphs than the same size given as em height.
constexpr double kCell = 1854.0 + 434.0;

// Built on first use and then shared by the tests of this program.
const CFontEngine& Engine() {
    static const CFontEngine engine;
    return engine;
}

// The library handle for tests that call CTrueTypeFont::Open themselves. The deleter is
// FT_Done_FreeType, so the library ends when its last owner lets go.
const std::shared_ptr<FT_LibraryRec_>& FreeType() {
    static const std::shared_ptr<FT_LibraryRec_> library = [] {
        FT_Library raw = nullptr;
        EXPECT_EQ(FT_Init_FreeType(&raw), 0);
        return std::shared_ptr<FT_LibraryRec_>(raw, FT_Done_FreeType);
    }();
    return library;
}

// The sign of nHeight selects the rule: positive for the cell height, negative for the em height.
// A width of 0 keeps the face's natural proportions.
CLogicalFont LiberationSans(int32_t nHeight, int32_t nWidth = 0) {
    CLogicalFont lf;
    lf.m_nHeight = nHeight;
    lf.m_nWidth = nWidth;
    lf.m_strFaceName = "Liberation Sans";
    return lf;
}

std::unique_ptr<CTrueTypeFont> Make(const CLogicalFont& lf) {
    std::unique_ptr<CTrueTypeFont> font = Engine().CreateFont(lf);
    EXPECT_NE(font, nullptr);
    return font;
}

// An empty result is recorded as a failure and answered with a default CFontFile, because front()
// of an empty vector is undefined.
CFontFile LiberationSansFile() {
    const std::vector<CFontFile> faces = Engine().FindFaces("Liberation Sans", 400, false);
    EXPECT_FALSE(faces.empty());
    return faces.empty() ? CFontFile{} : faces.front();
}

// Starts inside out, so the first point added sets all four sides. A box that received no points
// keeps xMin above xMax.
struct Box {
    double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
    void Add(const CGlyphOutline::PointFx& p) {
        xMin = std::min(xMin, p.x.ToDouble());
        xMax = std::max(xMax, p.x.ToDouble());
        yMin = std::min(yMin, p.y.ToDouble());
        yMax = std::max(yMax, p.y.ToDouble());
    }
};

// Includes the off-curve control points. The box equals the ink as long as the curve's extremes
// are points of the outline, and can be larger otherwise.
Box BoxOf(const CGlyphOutline& outline) {
    Box box;
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        box.Add(polygon.start);
        for (const CGlyphOutline::Curve& curve : polygon.curves) {
            std::for_each(curve.points.begin(), curve.points.end(), [&](const auto& p) { box.Add(p); });
        }
    }
    return box;
}

// Keeps the order of the records, so two outlines of one glyph can be compared index by index.
std::vector<std::pair<double, double>> PointsOf(const CGlyphOutline& outline) {
    std::vector<std::pair<double, double>> points;
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        points.emplace_back(polygon.start.x.ToDouble(), polygon.start.y.ToDouble());
        for (const CGlyphOutline::Curve& curve : polygon.curves) {
            for (const CGlyphOutline::PointFx& p : curve.points) {
                points.emplace_back(p.x.ToDouble(), p.y.ToDouble());
            }
        }
    }
    return points;
}

// A text of one character without extra spacing is as wide as that character's advance.
int32_t AdvanceOf(const CTrueTypeFont& font, char c) {
    return font.GetTextExtentPoint32(std::string(1, c), 0).cx;
}

// One drawn piece of a contour: a line (control unused) or a quadratic Bézier.
struct Segment {
    bool bConic;
    double x0, y0, cx, cy, x1, y1;
};

// The segments that the native records stand for: implied on-curve midpoints between the
// off-curve points of a spline record, an implied line back to the start.
std::vector<std::vector<Segment>> SegmentsOf(const CGlyphOutline& outline) {
    std::vector<std::vector<Segment>> contours;
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        std::vector<Segment>& segments = contours.emplace_back();
        // The pen position. A record does not repeat the point where the one before it ended, so
        // it has to be carried along.
        double x = polygon.start.x.ToDouble();
        double y = polygon.start.y.ToDouble();
        for (const CGlyphOutline::Curve& curve : polygon.curves) {
            if (curve.type == CGlyphOutline::CurveType::line) {
                for (const CGlyphOutline::PointFx& p : curve.points) {
                    segments.push_back({false, x, y, 0, 0, p.x.ToDouble(), p.y.ToDouble()});
                    x = p.x.ToDouble();
                    y = p.y.ToDouble();
                }
                continue;
            }
            // The pen comes first, then the control points, and last the on-curve point that ends
            // the run.
            std::vector<std::pair<double, double>> pts{{x, y}};
            for (const CGlyphOutline::PointFx& p : curve.points) {
                pts.emplace_back(p.x.ToDouble(), p.y.ToDouble());
            }
            // The number of curves, one per control point. A record of five points makes pts six
            // long and k 4: the controls are pts[1] to pts[4], the first curve starts at pts[0]
            // and the last ends at pts[5]. The three joints between are midpoints of neighbouring
            // controls. The record must hold at least one point, since the subtraction is
            // unsigned.
            const size_t k = pts.size() - 2;
            for (size_t i = 0; i < k; ++i) {
                const auto& c = pts[i + 1];
                const auto a =
                    i == 0 ? pts[0] : std::pair{(pts[i].first + c.first) / 2, (pts[i].second + c.second) / 2};
                const auto b = i + 1 == k ? pts.back()
                                          : std::pair{(c.first + pts[i + 2].first) / 2,
                                                      (c.second + pts[i + 2].second) / 2};
                segments.push_back({true, a.first, a.second, c.first, c.second, b.first, b.second});
            }
            x = pts.back().first;
            y = pts.back().second;
        }
        // Added even if the pen is already back at the start; WithoutEmptyLines later drops such a
        // line of no length.
        segments.push_back({false, x, y, 0, 0, polygon.start.x.ToDouble(), polygon.start.y.ToDouble()});
    }
    return contours;
}

// FreeType's own reading of the same glyph in font units, as the oracle for the records.
struct Decomposed {
    std::vector<std::vector<Segment>> contours;
    // The pen: FreeType passes a callback the end of a segment but not its beginning.
    double x = 0, y = 0;
};

// FT_LOAD_NO_SCALE leaves the coordinates in font units, which match a font made with height
// -2048. If the file or glyph cannot be loaded, the result has no contours, and the caller's
// comparison of contour counts exposes that.
std::vector<std::vector<Segment>> DecomposeWithFreeType(const std::filesystem::path& file, FT_ULong c) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    Decomposed d;
    if (FT_Init_FreeType(&library) == 0) {
        if (FT_New_Face(library, file.c_str(), 0, &face) == 0 &&
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE) == 0) {
            // Value initialization also zeroes shift and delta, so FreeType hands the coordinates
            // on unchanged.
            FT_Outline_Funcs funcs{};
            // FreeType takes plain C function pointers, so the lambdas capture nothing and reach
            // their state through user. Returning 0 lets the walk go on.
            funcs.move_to = [](const FT_Vector* to, void* user) {
                auto* p = static_cast<Decomposed*>(user);
                p->contours.emplace_back();
                p->x = to->x;
                p->y = to->y;
                return 0;
            };
            funcs.line_to = [](const FT_Vector* to, void* user) {
                auto* p = static_cast<Decomposed*>(user);
                // Relies on move_to having opened a contour; FreeType calls it at the start of
                // each one.
                p->contours.back().push_back(
                    {false, p->x, p->y, 0, 0, static_cast<double>(to->x), static_cast<double>(to->y)});
                p->x = to->x;
                p->y = to->y;
                return 0;
            };
            funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
                auto* p = static_cast<Decomposed*>(user);
                p->contours.back().push_back({true, p->x, p->y, static_cast<double>(control->x),
                                              static_cast<double>(control->y), static_cast<double>(to->x),
                                              static_cast<double>(to->y)});
                p->x = to->x;
                p->y = to->y;
                return 0;
            };
            // A nonzero result stops the walk and fails the expectation below. TrueType outlines
            // consist of lines and quadratic curves, so a cubic would mean a different kind of
            // font.
            funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };
            EXPECT_EQ(FT_Outline_Decompose(&face->glyph->outline, &funcs, &d), 0);
        }
        // The face goes before the library that it belongs to. If no face was opened, the pointer
        // is null and FT_Done_Face merely returns an error.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    return d.contours;
}

// Whether a contour closes with a line of no length is a matter of notation, so such lines are
// taken out of both sides before counting. Curves stay even if their ends coincide, as they can
// still draw something.
std::vector<Segment> WithoutEmptyLines(const std::vector<Segment>& segments) {
    std::vector<Segment> kept;
    std::copy_if(segments.begin(), segments.end(), std::back_inserter(kept),
                 [](const Segment& s) { return s.bConic || s.x0 != s.x1 || s.y0 != s.y1; });
    return kept;
}

} // namespace

TEST(TrueTypeFont, APositiveHeightIsTheCellHeight) {
    const auto font = Make(LiberationSans(100));
    const CTrueTypeFont::TextMetric& tm = font->GetTextMetrics();
    EXPECT_EQ(tm.tmHeight, 100);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, 100);
    // 1854 × 100 / 2288 = 81.03, which leaves 19 for the descent.
    EXPECT_EQ(tm.tmAscent, 81);
    EXPECT_EQ(tm.tmInternalLeading, 100 - 90); // em 2048 × 100 / 2288 = 89.5
    EXPECT_EQ(font->GetTextExtentPoint32("H", 0).cy, 100);

    // A cell that rounds awkwardly is still exact.
    for (int32_t nHeight : {1, 7, 33, 572, 999, 32767}) {
        const auto other = Make(LiberationSans(nHeight));
        EXPECT_EQ(other->GetTextMetrics().tmHeight, nHeight);
        EXPECT_EQ(other->GetTextMetrics().tmAscent + other->GetTextMetrics().tmDescent, nHeight);
    }
}

TEST(TrueTypeFont, ANegativeHeightIsTheEmHeight) {
    const auto font = Make(LiberationSans(-100));
    const CTrueTypeFont::TextMetric& tm = font->GetTextMetrics();
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 100);
    // At 100 units per em the ascent is 1854 × 100 / 2048 = 90.5, rounded to 91, and the descent
    // 434 × 100 / 2048 = 21.2, rounded to 21. The height is the sum of the rounded parts, 112, so
    // 12 of it is internal leading.
    EXPECT_EQ(tm.tmAscent, 91);
    EXPECT_EQ(tm.tmDescent, 21);
    EXPECT_EQ(tm.tmHeight, 112);
}

TEST(TrueTypeFont, OutlinesScaleWithTheSizeRule) {
    const double byEm = BoxOf(Make(LiberationSans(-1000))->GetGlyphOutline('H', {})).yMax;
    const double byCell = BoxOf(Make(LiberationSans(1000))->GetGlyphOutline('H', {})).yMax;
    ASSERT_GT(byCell, 0.0);
    // The scales are 1000 / 2048 and 1000 / 2288, so the glyph's own height cancels out and 2288 /
    // 2048 = 1.117 remains.
    EXPECT_NEAR(byEm / byCell, kCell / kEm, 1e-4);
    // In font units, advances are those of the metric-compatible face.
    const auto unscaled = Make(LiberationSans(-2048));
    EXPECT_EQ(AdvanceOf(*unscaled, 'H'), 1479);
    EXPECT_EQ(AdvanceOf(*unscaled, 'l'), 455);
}

TEST(TrueTypeFont, AWidthStretchesXToTheAverageCharacterWidth) {
    const auto natural = Make(LiberationSans(-1000));
    const int32_t nNaturalAverage = natural->GetTextMetrics().tmAveCharWidth;
    ASSERT_GT(nNaturalAverage, 0);
    // The negative width checks that the sign is ignored and the magnitude used.
    for (int32_t nWidth : {nNaturalAverage * 2, nNaturalAverage / 2, -nNaturalAverage * 2}) {
        const auto stretched = Make(LiberationSans(-1000, nWidth));
        // Computed from the width really asked for, because halving an odd average truncates and
        // the factor is then not exactly 0.5.
        const double ratio = std::abs(nWidth) / static_cast<double>(nNaturalAverage);
        EXPECT_EQ(stretched->GetTextMetrics().tmAveCharWidth, std::abs(nWidth));
        EXPECT_EQ(stretched->GetTextMetrics().tmHeight, natural->GetTextMetrics().tmHeight);
        // The natural average is itself rounded, hence the relative tolerance.
        EXPECT_NEAR(AdvanceOf(*stretched, 'W') / static_cast<double>(AdvanceOf(*natural, 'W')), ratio,
                    0.002 * ratio);
        const Box a = BoxOf(natural->GetGlyphOutline('O', {}));
        const Box b = BoxOf(stretched->GetGlyphOutline('O', {}));
        EXPECT_NEAR((b.xMax - b.xMin) / (a.xMax - a.xMin), ratio, 0.001 * ratio);
        // The width acts on x alone, so the top of the glyph must not move at all.
        EXPECT_DOUBLE_EQ(b.yMax, a.yMax);
    }
}

TEST(TrueTypeFont, AbcWidthsSumToTheAdvanceAndBoundTheInk) {
    // One size in font units, one given by cell height, and a small one where rounding weighs
    // most.
    for (int32_t nHeight : {-2048, 1000, 37}) {
        const auto font = Make(LiberationSans(nHeight));
        for (char c : std::string("lHOjWf&g")) {
            const CTrueTypeFont::AbcWidths abc = font->GetCharABCWidths(static_cast<uint8_t>(c));
            EXPECT_EQ(abc.abcA + static_cast<int32_t>(abc.abcB) + abc.abcC, AdvanceOf(*font, c)) << c;
            const Box box = BoxOf(font->GetGlyphOutline(static_cast<uint8_t>(c), {}));
            // The ink edges are rounded outwards, down on the left and up on the right, so A and A
            // + B enclose the glyph. C is whatever remains of the advance. B is unsigned, hence
            // the casts before it is added to an A that may be negative.
            EXPECT_EQ(abc.abcA, static_cast<int32_t>(std::floor(box.xMin))) << c;
            EXPECT_EQ(abc.abcA + static_cast<int32_t>(abc.abcB), static_cast<int32_t>(std::ceil(box.xMax)))
                << c;
        }
    }
    const auto unscaled = Make(LiberationSans(-2048));
    // The descender of j reaches left of its origin.
    EXPECT_LT(unscaled->GetCharABCWidths('j').abcA, 0);
    const CTrueTypeFont::AbcWidths l = unscaled->GetCharABCWidths('l');
    // 138 + 180 + 137 = 455, the advance of l in font units.
    EXPECT_EQ(l.abcA, 138);
    EXPECT_EQ(l.abcB, 180u);
    EXPECT_EQ(l.abcC, 137);
    const CTrueTypeFont::AbcWidths space = unscaled->GetCharABCWidths(' ');
    // Without ink there is nothing to bound, so A and B are 0 and C takes the whole advance.
    EXPECT_EQ(space.abcA, 0);
    EXPECT_EQ(space.abcB, 0u);
    EXPECT_EQ(space.abcC, 569);
}

TEST(TrueTypeFont, TextExtentAddsTheCharacterExtraToEveryCharacter) {
    const auto font = Make(LiberationSans(-2048));
    // The advances of H, e, l, l and o add up to 4667. An extra of 7 makes it 4702 and one of -100
    // makes it 4167; the last character gets its extra as well.
    EXPECT_EQ(font->GetTextExtentPoint32("Hello", 0).cx, 1479 + 1139 + 455 + 455 + 1139);
    EXPECT_EQ(font->GetTextExtentPoint32("Hello", 7).cx, 1479 + 1139 + 455 + 455 + 1139 + 5 * 7);
    EXPECT_EQ(font->GetTextExtentPoint32("Hello", -100).cx, 1479 + 1139 + 455 + 455 + 1139 - 5 * 100);
    EXPECT_EQ(font->GetTextExtentPoint32("", 7).cx, 0);
    // Far past the 32-bit range, the extent stops at its end instead of wrapping.
    const std::string wide(100000, 'W');
    // W is wider than the average of 32767, so 100000 of them exceed 3.2 thousand million, while
    // INT32_MAX is about 2.1 thousand million.
    EXPECT_EQ(Make(LiberationSans(-32767, 32767))->GetTextExtentPoint32(wide, 0).cx, INT32_MAX);
    EXPECT_EQ(font->GetTextExtentPoint32(wide, INT32_MIN).cx, INT32_MIN);
    // The height does not depend on the text: even an empty one has the full cell, 1854 + 434 at
    // this size.
    EXPECT_EQ(font->GetTextExtentPoint32("", 7).cy, 2288);
}

TEST(TrueTypeFont, DoubleByteTextIsMeasuredPerCharacter) {
    CLogicalFont lf = LiberationSans(-2048);
    // With this character set the bytes 82 A0 count as one character, so three bytes get the extra
    // twice: 748 + 1366 + 20 = 2134. The literal below is split before "A" because the hex escape
    // would otherwise take that letter as another digit.
    lf.m_nCharSet = 128;
    const auto font = Make(lf);
    // The face lacks the kana, which shows as the missing-glyph box (748 units) once.
    EXPECT_EQ(font->GetTextExtentPoint32("\x82\xA0"
                                         "A",
                                         10)
                  .cx,
              748 + 1366 + 2 * 10);
    // Here the character is passed as one code with the first byte in the high half, and its three
    // widths must add up to the same 748.
    EXPECT_EQ(font->GetCharABCWidths(0x82A0).abcA +
                  static_cast<int32_t>(font->GetCharABCWidths(0x82A0).abcB) +
                  font->GetCharABCWidths(0x82A0).abcC,
              748);
}

TEST(TrueTypeFont, AStraightGlyphIsOneClosedContourOfLines) {
    const auto font = Make(LiberationSans(-2048));
    for (char c : {'l', 'I'}) {
        const CGlyphOutline outline = font->GetGlyphOutline(static_cast<uint8_t>(c), {});
        ASSERT_EQ(outline.m_polygons.size(), 1u) << c;
        const CGlyphOutline::Polygon& polygon = outline.m_polygons[0];
        ASSERT_EQ(polygon.curves.size(), 1u) << c;
        EXPECT_EQ(polygon.curves[0].type, CGlyphOutline::CurveType::line) << c;
        // Four corners: the start and three lines; the close back to the start is implied.
        EXPECT_EQ(polygon.curves[0].points.size(), 3u) << c;
        const Box box = BoxOf(outline);
        EXPECT_EQ(box.yMin, 0.0) << c;
        // The bounds are about 1331 and 1536 units, wide enough for both letters; the exact top of
        // l, 1484, is checked below.
        EXPECT_GT(box.yMax, 0.65 * kEm) << c;
        EXPECT_LT(box.yMax, 0.75 * kEm) << c;
        EXPECT_GT(box.xMin, 0.0) << c;
        EXPECT_LT(box.xMax, AdvanceOf(*font, c)) << c;
    }
    const Box l = BoxOf(font->GetGlyphOutline('l', {}));
    EXPECT_EQ(l.xMin, 138.0);
    // The left edge 138 plus the ink width 180, in agreement with the A and B widths of l.
    EXPECT_EQ(l.xMax, 318.0);
    EXPECT_EQ(l.yMax, 1484.0);
}

TEST(TrueTypeFont, ARoundGlyphKeepsItsSplineRunsWithImpliedPoints) {
    const CGlyphOutline outline = Make(LiberationSans(-2048))->GetGlyphOutline('O', {});
    ASSERT_EQ(outline.m_polygons.size(), 2u);
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        ASSERT_FALSE(polygon.curves.empty());
        // A run of this kind stands for four curves, whose three inner joints are not stored but
        // follow from the control points, as SegmentsOf works them out.
        for (const CGlyphOutline::Curve& curve : polygon.curves) {
            EXPECT_EQ(curve.type, CGlyphOutline::CurveType::qspline);
            // Runs of four off-curve points and the on-curve point that ends them.
            EXPECT_EQ(curve.points.size(), 5u);
        }
    }
    // The inner contour ends off the curve: its last spline returns to the start.
    const CGlyphOutline::Polygon& inner = outline.m_polygons[1];
    const CGlyphOutline::PointFx& end = inner.curves.back().points.back();
    EXPECT_EQ(end.x.ToDouble(), inner.start.x.ToDouble());
    EXPECT_EQ(end.y.ToDouble(), inner.start.y.ToDouble());
}

TEST(TrueTypeFont, RecordsDrawTheSameCurvesAsFreeTypeReadsFromTheFile) {
    // FreeType has to read the file that the engine found for this face, or the two outlines would
    // not be comparable.
    const CFontFile file = LiberationSansFile();
    const auto font = Make(LiberationSans(-2048));
    for (char c : std::string("OSgj&@Qa8%")) {
        const auto expected = DecomposeWithFreeType(file.m_path, static_cast<uint8_t>(c));
        const auto actual = SegmentsOf(font->GetGlyphOutline(static_cast<uint8_t>(c), {}));
        // Has to stop the test on a mismatch, because the loop below indexes expected with the
        // count of actual.
        ASSERT_EQ(actual.size(), expected.size()) << c;
        for (size_t n = 0; n < actual.size(); ++n) {
            const std::vector<Segment> a = WithoutEmptyLines(actual[n]);
            const std::vector<Segment> e = WithoutEmptyLines(expected[n]);
            ASSERT_EQ(a.size(), e.size()) << c << " contour " << n;
            for (size_t i = 0; i < a.size(); ++i) {
                // FreeType rounds the implied midpoints to whole font units.
                EXPECT_EQ(a[i].bConic, e[i].bConic) << c << " contour " << n << " segment " << i;
                EXPECT_NEAR(a[i].x0, e[i].x0, 0.5);
                EXPECT_NEAR(a[i].y0, e[i].y0, 0.5);
                EXPECT_NEAR(a[i].x1, e[i].x1, 0.5);
                EXPECT_NEAR(a[i].y1, e[i].y1, 0.5);
                // Control points are stored in the font rather than derived, so they must agree
                // exactly. For lines the fields are unused.
                if (a[i].bConic) {
                    EXPECT_EQ(a[i].cx, e[i].cx);
                    EXPECT_EQ(a[i].cy, e[i].cy);
                }
            }
        }
    }
}

TEST(TrueTypeFont, TheMatrixMirrorsTheOutline) {
    const auto font = Make(LiberationSans(1000));
    const auto plain = PointsOf(font->GetGlyphOutline('R', {}));
    CTrueTypeFont::Mat2 mirror;
    // Just this entry is changed, so x is negated while y has to come out identical to the plain
    // outline.
    mirror.eM11 = -1.0;
    const auto mirrored = PointsOf(font->GetGlyphOutline('R', mirror));
    ASSERT_EQ(mirrored.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    for (size_t i = 0; i < plain.size(); ++i) {
        // The tolerance is one step of a 16.16 fixed-point number, which covers a negated value
        // being rounded the other way.
        EXPECT_NEAR(mirrored[i].first, -plain[i].first, 1.0 / 65536);
        EXPECT_EQ(mirrored[i].second, plain[i].second);
    }
}

TEST(TrueTypeFont, GlyphsWithoutInkOrBeyondTheRangeHaveNoOutline) {
    EXPECT_TRUE(Make(LiberationSans(1000))->GetGlyphOutline(' ', {}).m_polygons.empty());
    // 32767 units of average width make a W far wider than 16.16 reaches.
    const auto wide = Make(LiberationSans(100, 32767));
    EXPECT_TRUE(wide->GetGlyphOutline('W', {}).m_polygons.empty());
    // The range is judged by the glyph and not by the font: the full stop is narrow enough to fit
    // at the same width.
    EXPECT_FALSE(wide->GetGlyphOutline('.', {}).m_polygons.empty());
}

TEST(TrueTypeFont, TheLookupsSynthesisSlantsAndEmboldens) {
    const CFontFile file = LiberationSansFile();
    const std::shared_ptr<FT_LibraryRec_>& library = FreeType();
    // Opened from the file directly, so that the slant and the emboldening can be set by hand,
    // whatever the installed fonts would lead the lookup to choose.
    const auto upright = CTrueTypeFont::Open(library, file, LiberationSans(-2048));
    ASSERT_NE(upright, nullptr);

    CFontFile slanted = file;
    // The entries go row by row, giving x + 0.2 y for x and y unchanged. The top of l at 1484 thus
    // moves 296.8 units to the right and its foot at 0 stays put.
    slanted.m_transform = {1.0, 0.2, 0.0, 1.0};
    const auto oblique = CTrueTypeFont::Open(library, slanted, LiberationSans(-2048));
    ASSERT_NE(oblique, nullptr);
    const auto a = PointsOf(upright->GetGlyphOutline('l', {}));
    const auto b = PointsOf(oblique->GetGlyphOutline('l', {}));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].first, a[i].first + 0.2 * a[i].second, 1.0 / 65536);
        EXPECT_DOUBLE_EQ(b[i].second, a[i].second);
    }
    // Slanting moves the ink but leaves the advance alone.
    EXPECT_EQ(AdvanceOf(*oblique, 'l'), 455);

    CFontFile bold = file;
    bold.m_bEmbolden = true;
    const auto emboldened = CTrueTypeFont::Open(library, bold, LiberationSans(-2048));
    ASSERT_NE(emboldened, nullptr);
    // The advance grows by a twenty-fourth of the em: 2048 / 24 is 85 in whole numbers, which
    // makes 540.
    EXPECT_EQ(AdvanceOf(*emboldened, 'l'), 455 + 2048 / 24);
    // A loose lower bound: the ink of l, 180 units, must become clearly wider, without fixing by
    // how much.
    EXPECT_GT(emboldened->GetCharABCWidths('l').abcB, upright->GetCharABCWidths('l').abcB + 40);
}

// In 'd' the last point (0, 0) lies on the curve and becomes the start. In 'b' no point does, so
// the start is halfway between the last control (100, 0) and the first (0, 100), which is (50,
// 50); the single spline ends there too. In 'c' a contour of one point yields no polygon.
TEST(TrueTypeFont, ContoursThatStartOffTheCurveStartWhereTheNativeFormatDoes) {
    CFontFile file;
    file.m_path = std::filesystem::path(VOLTARI_TEST_DATA_DIR) / "contours.ttf";
    CLogicalFont lf;
    lf.m_nHeight = -1000; // the fixture's em: one device unit per font unit
    const auto font = CTrueTypeFont::Open(FreeType(), file, lf);
    ASSERT_NE(font, nullptr);
    using Points = std::vector<std::pair<double, double>>;
    // Flattens the outline into one list for comparison. A polygon's start is entered as a line
    // record with a single point, followed by the polygon's curves, so the expected lists below
    // begin with that entry.
    const auto records = [&](char c) {
        std::vector<std::pair<CGlyphOutline::CurveType, Points>> result;
        for (const CGlyphOutline::Polygon& polygon :
             font->GetGlyphOutline(static_cast<uint8_t>(c), {}).m_polygons) {
            result.emplace_back(CGlyphOutline::CurveType::line,
                                Points{{polygon.start.x.ToDouble(), polygon.start.y.ToDouble()}});
            for (const CGlyphOutline::Curve& curve : polygon.curves) {
                Points points;
                for (const CGlyphOutline::PointFx& p : curve.points) {
                    points.emplace_back(p.x.ToDouble(), p.y.ToDouble());
                }
                result.emplace_back(curve.type, points);
            }
        }
        return result;
    };
    using enum CGlyphOutline::CurveType;
    // Off, on, on, off, on: the start is the last point, and the final spline returns to it.
    EXPECT_EQ(records('d'), (std::vector<std::pair<CGlyphOutline::CurveType, Points>>{
                                {line, {{0, 0}}},
                                {qspline, {{100, 200}, {200, 0}}},
                                {line, {{300, 0}}},
                                {qspline, {{300, 100}, {0, 0}}},
                            }));
    // Only off-curve points: the start is the implied point between the last and the first.
    EXPECT_EQ(records('b'), (std::vector<std::pair<CGlyphOutline::CurveType, Points>>{
                                {line, {{50, 50}}},
                                {qspline, {{0, 100}, {100, 200}, {200, 100}, {100, 0}, {50, 50}}},
                            }));
    // The lone point is dropped, the square kept.
    EXPECT_EQ(records('c'), (std::vector<std::pair<CGlyphOutline::CurveType, Points>>{
                                {line, {{100, 0}}},
                                {line, {{100, 500}, {400, 500}, {400, 0}}},
                            }));
}

TEST(TrueTypeFont, FacesWithoutTheWindowsMetricsOrWithCubicOutlinesAreRefused) {
    CLogicalFont lf;
    lf.m_nHeight = 1000;
    CFontFile file;
    file.m_path = std::filesystem::path(VOLTARI_TEST_DATA_DIR) / "contours.ttf";
    // The same request succeeds with a usable file, which shows that the refusals below come from
    // the files and not from the height or the library.
    EXPECT_NE(CTrueTypeFont::Open(FreeType(), file, lf), nullptr);
    // Whatever the reason, be it absent metrics, cubic curves, contents that are no font or no
    // file at all, the answer is a null pointer.
    for (const char* pszName : {"no-os2.ttf", "cubic.otf", "not-a-font.ttf", "missing.ttf"}) {
        file.m_path = std::filesystem::path(VOLTARI_TEST_DATA_DIR) / pszName;
        EXPECT_EQ(CTrueTypeFont::Open(FreeType(), file, lf), nullptr) << pszName;
    }
}
