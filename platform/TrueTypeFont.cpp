/*
 * Realizes a logical font on a FreeType face and answers for its metrics, widths, text extents and
 * outlines. Open fixes the scales, the emboldening and the cell, and the const methods only read
 * them. A character code goes through the code page to a glyph index, LoadOutline puts that glyph
 * in the face's one glyph slot, and GlyphPoint takes its points from font units to device units.
 * The slot is shared, so an outline has to be used up before another glyph is loaded.
 */
#include "platform/TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace {

// The native outline carries 16-bit integer parts.
constexpr int32_t kMaxSize = 32767;

// Gives nothing when either coordinate fails to convert, so that no half-converted point gets into
// an outline.
std::optional<CGlyphOutline::PointFx> ToPointFx(double x, double y) {
    const auto fx = CGlyphOutline::Fixed::FromDouble(x);
    const auto fy = CGlyphOutline::Fixed::FromDouble(y);
    if (!fx || !fy) {
        return std::nullopt;
    }
    return CGlyphOutline::PointFx{*fx, *fy};
}

// Appends one TrueType contour of at least two points as a native polygon; false when a point
// leaves the 16.16 range. TrueType may start a contour off the curve; the polygon then starts at
// the last point when that one is on the curve, otherwise at the implied midpoint between the
// two. A spline run still open at the end closes at the start.
bool AppendContour(const std::vector<std::pair<double, double>>& points, const std::vector<bool>& onCurve,
                   CGlyphOutline& outline) {
    using CurveType = CGlyphOutline::CurveType;
    const size_t n = points.size();
    size_t first = 0;
    size_t count = n;
    std::pair<double, double> start{(points[0].first + points[n - 1].first) / 2,
                                    (points[0].second + points[n - 1].second) / 2};
    // A start taken from the points is left out of the loop below: with four points and the first
    // on the curve, the loop runs over 1 to 3. With both ends off the curve, the midpoint is an
    // extra point and all four are visited.
    if (onCurve[0]) {
        start = points[0];
        first = 1;
        count = n - 1;
    } else if (onCurve[n - 1]) {
        start = points[n - 1];
        count = n - 1;
    }
    const std::optional<CGlyphOutline::PointFx> startFx = ToPointFx(start.first, start.second);
    if (!startFx) {
        return false;
    }
    CGlyphOutline::Polygon polygon{*startFx, {}};
    std::vector<CGlyphOutline::Curve>& curves = polygon.curves;
    bool bOpenSpline = false;
    for (size_t i = first; i < first + count; ++i) {
        const std::optional<CGlyphOutline::PointFx> p = ToPointFx(points[i].first, points[i].second);
        if (!p) {
            return false;
        }
        // A run of off-curve points and the on-curve point that ends it share one spline; further
        // on-curve points gather in one line curve. After the start, the points off, off, on, on
        // give a spline of three points and a line of one.
        if (!onCurve[i]) {
            if (!bOpenSpline) {
                curves.push_back({CurveType::qspline, {}});
                bOpenSpline = true;
            }
        } else if (bOpenSpline) {
            bOpenSpline = false;
        } else if (curves.empty() || curves.back().type != CurveType::line) {
            curves.push_back({CurveType::line, {}});
        }
        curves.back().points.push_back(*p);
    }
    if (bOpenSpline) {
        curves.back().points.push_back(polygon.start);
    }
    // Appended only once every point has converted, so a failure leaves the outline as it was.
    outline.m_polygons.push_back(std::move(polygon));
    return true;
}

} // namespace

std::unique_ptr<CTrueTypeFont> CTrueTypeFont::Open(std::shared_ptr<FT_LibraryRec_> library,
                                                   const CFontFile& file, const CLogicalFont& lf) {
    // Widened before abs, because the lowest 32-bit value has no positive counterpart in 32 bits.
    if (lf.m_nHeight == 0 || std::abs(static_cast<int64_t>(lf.m_nHeight)) > kMaxSize ||
        std::abs(static_cast<int64_t>(lf.m_nWidth)) > kMaxSize) {
        return nullptr;
    }
    std::unique_ptr<CCodePage> codePage = CCodePage::ForCharSet(lf.m_nCharSet);
    if (!codePage) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library.get(), file.m_path.c_str(), file.m_nFaceIndex, &face) != 0) {
        return nullptr;
    }
    // From here the font owns the face, so the returns below also release it, and they do so
    // before the library goes.
    std::unique_ptr<CTrueTypeFont> font(
        new CTrueTypeFont(std::move(library), face, file, std::move(codePage)));

    // Quadratic outlines live in the glyf table; the cell and the average width in OS/2.
    FT_ULong glyfLength = 0;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // With no buffer and a length of 0, FreeType only reports the table's size, which serves as a
    // test that glyf exists. Version 0xFFFF is its mark for a missing OS/2 table. The checks for
    // zero protect the divisions below.
    if (!FT_IS_SFNT(face) || FT_Load_Sfnt_Table(face, TTAG_glyf, 0, nullptr, &glyfLength) != 0 ||
        face->units_per_EM == 0 || os2 == nullptr || os2->version == 0xFFFF ||
        os2->usWinAscent + os2->usWinDescent == 0 || os2->xAvgCharWidth <= 0 ||
        FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        return nullptr;
    }

    const double cell = os2->usWinAscent + os2->usWinDescent;
    // A positive height is that of the whole cell, a negative one that of the em square. With a
    // Windows ascent of 1850, a descent of 550 and an em of 2048, height 24 gives 24 / 2400 = 0.01
    // and height -24 gives 24 / 2048, about 0.0117.
    font->m_yScale =
        lf.m_nHeight > 0 ? lf.m_nHeight / cell : -static_cast<double>(lf.m_nHeight) / face->units_per_EM;
    // Width 0 keeps the font's own proportions; otherwise the average character gets the width
    // asked for, whatever its sign.
    font->m_xScale =
        lf.m_nWidth != 0 ? std::abs(lf.m_nWidth) / static_cast<double>(os2->xAvgCharWidth) : font->m_yScale;
    if (file.m_bEmbolden) {
        // The strength that FreeType's own emboldening uses.
        font->m_nEmboldenUnits = face->units_per_EM / 24;
    }

    TextMetric& tm = font->m_metric;
    // At the scale 0.01, an ascent of 1850 and a descent of 550 come to 18.5 and 5.5, which would
    // round to 19 and 6, a cell of 25. Taking the descent as 24 - 19 = 5 keeps the 24.
    tm.tmAscent = static_cast<int32_t>(std::lround(os2->usWinAscent * font->m_yScale));
    // A cell height is kept exactly, whatever the rounding of the ascent.
    tm.tmDescent = lf.m_nHeight > 0 ? lf.m_nHeight - tm.tmAscent
                                    : static_cast<int32_t>(std::lround(os2->usWinDescent * font->m_yScale));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // What the cell has beyond the em square; it is negative when the cell is the smaller of the
    // two.
    tm.tmInternalLeading =
        tm.tmHeight - static_cast<int32_t>(std::lround(face->units_per_EM * font->m_yScale));
    tm.tmAveCharWidth = static_cast<int32_t>(std::lround(os2->xAvgCharWidth * font->m_xScale));
    font->m_bVertical = lf.m_strFaceName.starts_with('@');
    return font;
}

CTrueTypeFont::CTrueTypeFont(std::shared_ptr<FT_LibraryRec_> library, FT_Face face, const CFontFile& file,
                             std::unique_ptr<CCodePage> codePage)
    : m_library(std::move(library)), m_face(face), m_file(file), m_codePage(std::move(codePage)) {}

FT_UInt CTrueTypeFont::GlyphIndex(uint32_t nCharCode) const {
    // An undefined code shows the font's missing-glyph box, as glyph 0.
    const std::optional<char32_t> c = m_codePage->ToUnicode(nCharCode);
    // FreeType also returns 0 for a character that the face does not map, so both cases end at the
    // same box.
    return c ? FT_Get_Char_Index(m_face.get(), *c) : 0;
}

// Leaves the glyph in the slot in font units, already emboldened, for the caller to read. A glyph
// without points gives false as well, so callers treat a space and a failed load alike.
bool CTrueTypeFont::LoadOutline(FT_UInt nGlyph) const {
    if (FT_Load_Glyph(m_face.get(), nGlyph, FT_LOAD_NO_SCALE) != 0 ||
        m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    FT_Outline& outline = m_face->glyph->outline;
    if (m_nEmboldenUnits != 0 && FT_Outline_EmboldenXY(&outline, m_nEmboldenUnits, m_nEmboldenUnits) != 0) {
        return false;
    }
    return outline.n_points > 0;
}

// The face's advance knows nothing of the emboldening, so the strength is added here: with an em
// of 2048 it is 2048 / 24 = 85 units, and an advance of 1024 becomes 1109 before scaling. Only the
// transform's horizontal factor applies, so a slant does not widen the text. A failed query counts
// as 0.
int32_t CTrueTypeFont::Advance(FT_UInt nGlyph) const {
    FT_Fixed advance = 0;
    if (FT_Get_Advance(m_face.get(), nGlyph, FT_LOAD_NO_SCALE, &advance) != 0) {
        return 0;
    }
    const double units = (advance + m_nEmboldenUnits) * m_file.m_transform[0];
    return static_cast<int32_t>(std::lround(units * m_xScale));
}

int32_t CTrueTypeFont::CharAdvance(uint32_t nCharCode) const {
    return IsTurned(nCharCode) ? m_metric.tmHeight : Advance(GlyphIndex(nCharCode));
}

// The transform comes before the scales, so unequal scales stretch the shape that is already
// transformed.
std::pair<double, double> CTrueTypeFont::ToDevice(const FT_Vector& v) const {
    const auto& t = m_file.m_transform;
    const double x = static_cast<double>(v.x);
    const double y = static_cast<double>(v.y);
    return {(t[0] * x + t[1] * y) * m_xScale, (t[2] * x + t[3] * y) * m_yScale};
}

// With an ascent of 19, a descent of 5 and an upright advance of 24, the point (12, 19) at the
// cell's top goes to (0, 7) and the point (12, -5) at its bottom to (24, 7). The middle of the
// advance thus lands halfway between ascent and descent.
std::pair<double, double> CTrueTypeFont::GlyphPoint(const FT_Vector& v, bool bTurned,
                                                    int32_t nAdvance) const {
    const auto [x, y] = ToDevice(v);
    if (!bTurned) {
        return {x, y};
    }
    // The cell's top comes to the origin side, and the upright advance centres on the cell.
    const TextMetric& tm = m_metric;
    return {tm.tmAscent - y, x - nAdvance / 2.0 + (tm.tmAscent - tm.tmDescent) / 2.0};
}

// The thickness is held to at least 1 so that the line does not vanish at small sizes; the
// position may round to 0.
CTrueTypeFont::Underline CTrueTypeFont::GetUnderline() const {
    const double dThickness = m_face->underline_thickness * m_yScale;
    return {static_cast<int32_t>(std::lround(m_face->underline_position * m_yScale)),
            std::max<int32_t>(1, static_cast<int32_t>(std::lround(dThickness)))};
}

CTrueTypeFont::AbcWidths CTrueTypeFont::GetCharABCWidths(uint32_t nCharCode) const {
    const FT_UInt nGlyph = GlyphIndex(nCharCode);
    const bool bTurned = IsTurned(nCharCode);
    // Asked for before LoadOutline, because FT_Get_Advance may itself load a glyph into the slot.
    const int32_t nUpright = Advance(nGlyph);
    const int32_t advance = bTurned ? m_metric.tmHeight : nUpright;
    if (!LoadOutline(nGlyph)) {
        return {0, 0, advance};
    }
    const FT_Outline& outline = m_face->glyph->outline;
    double xMin = std::numeric_limits<double>::max();
    double xMax = std::numeric_limits<double>::lowest();
    // Control points count too, so the box may be somewhat wider than the ink but never cuts it.
    for (int i = 0; i < outline.n_points; ++i) {
        const double x = GlyphPoint(outline.points[i], bTurned, nUpright).first;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
    }
    // The edges are rounded outwards and C takes the rest, so that A + B + C is exactly the
    // advance. Points from 1.4 to 9.2 with an advance of 11 give A = 1, B = 10 - 1 = 9 and C = 1.
    // C goes negative when the ink passes the next origin.
    const auto a = static_cast<int32_t>(std::floor(xMin));
    const auto b = static_cast<int32_t>(std::ceil(xMax)) - a;
    return {a, static_cast<uint32_t>(b), advance - a - b};
}

CTrueTypeFont::Size CTrueTypeFont::GetTextExtentPoint32(std::string_view text, int32_t nCharExtra) const {
    // Summed wide: a long text of wide characters must not wrap.
    int64_t cx = 0;
    for (uint32_t code : m_codePage->SplitCharacters(text)) {
        cx += static_cast<int64_t>(CharAdvance(code)) + nCharExtra;
    }
    // A sum beyond 32 bits stops at the limit instead of wrapping in the cast; a negative
    // nCharExtra can take it below zero.
    const int64_t clamped =
        std::clamp<int64_t>(cx, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return {static_cast<int32_t>(clamped), m_metric.tmHeight};
}

// The caller's matrix is applied last, to points already scaled and turned. The result is all or
// nothing: one contour out of range discards those before it.
CGlyphOutline CTrueTypeFont::GetGlyphOutline(uint32_t nCharCode, const Mat2& matrix) const {
    CGlyphOutline result;
    const FT_UInt nGlyph = GlyphIndex(nCharCode);
    const bool bTurned = IsTurned(nCharCode);
    const int32_t nUpright = bTurned ? Advance(nGlyph) : 0;
    if (!LoadOutline(nGlyph)) {
        return result;
    }
    const FT_Outline& outline = m_face->glyph->outline;
    std::vector<std::pair<double, double>> points;
    std::vector<bool> onCurve;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        // FreeType gives only the index of a contour's last point, so first carries the beginning
        // over from the contour before, also when that one was skipped.
        const int last = outline.contours[c];
        points.clear();
        onCurve.clear();
        for (int i = first; i <= last; ++i) {
            const auto [x, y] = GlyphPoint(outline.points[i], bTurned, nUpright);
            points.emplace_back(matrix.eM11 * x + matrix.eM21 * y, matrix.eM12 * x + matrix.eM22 * y);
            // Whatever is not on the curve is taken as a quadratic control point, the kind that
            // glyf outlines have.
            onCurve.push_back(FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON);
        }
        first = last + 1;
        // A lone point draws nothing.
        if (points.size() >= 2 && !AppendContour(points, onCurve, result)) {
            return {};
        }
    }
    return result;
}
