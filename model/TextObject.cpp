/*
 * Turns a text with its insertion point, character size, angle and slant into closed contours in
 * document units, which are then painted, plotted or handed out. GetScale relates the text's size
 * to a font 1000 units high, and its empty result means that there is no shape. MeasureText stores
 * the extent from which LayoutGlyphs and RecalcBounds derive the frame and the bounds, so it has
 * to run before them. BuildOutlines fills m_outlinePoints, cut into contours by m_contourSizes:
 * Draw calls it when a property has changed, Plot and GetContourLists when nothing has been built
 * yet.
 */
#include "model/TextObject.h"

#include "common/NotSupportedException.h"
#include "common/RotateVector.h"
#include "model/BoxBuilder.h"
#include "model/DocFile.h"
#include "model/DrawPage.h"
#include "model/FieldType.h"
#include "model/ObliquePoint.h"
#include "model/PlotText.h"
#include "model/PointField.h"
#include "model/QSpline.h"
#include "model/StoredFields.h"
#include "model/TextFontCache.h"
#include "platform/ByteSink.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr uint16_t kTagFieldCount = 0x408;
constexpr uint16_t kTagInsert = 0x40A;
constexpr uint16_t kTagSize = 0x420;
constexpr uint16_t kTagCharCount = 0x421;
constexpr uint16_t kTagText = 0x422;
constexpr uint16_t kTagFaceName = 0x423;
// Four numbers share this tag and four switches share kTagFlag, so it is the place in the record
// that tells the fields apart, not the tag.
constexpr uint16_t kTagValue = 0x414;
constexpr uint16_t kTagCharSet = 0x424;
constexpr uint16_t kTagFlag = 0x425;
constexpr uint16_t kTagSpacing = 0x426;
constexpr uint16_t kTagEmbedded = 0x427;

// Records written before the spacing pair (14) and before the embedded flag (15) hold fewer fields.
constexpr int32_t kFieldsWithoutSpacing = 14;
constexpr int32_t kFieldsWithoutEmbedded = 15;
constexpr int32_t kFields = 16;

// The logical font is 1000 units high, whatever the text's size.
constexpr double kFontUnits = 1000.0;

// Rounded, not truncated: the sizes are whole in exact arithmetic (1000 / H x H) but may come
// out a hair below.
std::optional<int32_t> RoundToInt32(double d) {
    const double r = std::round(d);
    // The range test is negated so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<int32_t>(r);
}

// The first bytes of the text up to nMax that end on a character boundary of the code page.
std::string_view CutAtCharacter(std::string_view text, size_t nMax, const CCodePage* pCodePage) {
    if (text.size() <= nMax) {
        return text;
    }
    size_t nEnd = 0;
    // With nMax 3 and two double-byte characters the first ends at 2 and the second would end at
    // 4, so 2 bytes are kept. Without a code page each byte counts as a character.
    while (nEnd < nMax) {
        const size_t nChar =
            pCodePage != nullptr && pCodePage->IsLeadByte(static_cast<uint8_t>(text[nEnd])) ? 2 : 1;
        if (nEnd + nChar > nMax) {
            break;
        }
        nEnd += nChar;
    }
    return text.substr(0, nEnd);
}

} // namespace

// A turn by a fixed angle, counter-clockwise, about any centre: the sine and cosine are taken once
// for the many points of a text, and a turn by 0 leaves every point exactly where it was.
class CTextObject::CTurn {
public:
    explicit CTurn(double dDegrees)
        : m_dSin(std::sin(dDegrees * std::numbers::pi / 180.0)),
          m_dCos(std::cos(dDegrees * std::numbers::pi / 180.0)) {}

    CPointD About(const CPointD& ptCentre, const CPointD& pt) const {
        CPointD d{pt.x - ptCentre.x, pt.y - ptCentre.y};
        RotateVector(d, -m_dSin, m_dCos);
        return {ptCentre.x + d.x, ptCentre.y + d.y};
    }

private:
    double m_dSin;
    double m_dCos;
};

CTextObject::CTextObject() = default;

// Uses m_nCharSet both to cut the text and to count it, so the character set has to be set first.
// The count is in characters, not bytes: three double-byte characters give 3.
void CTextObject::SetText(std::string_view text) {
    const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(m_nCharSet);
    m_strText = CutAtCharacter(text, kMaxTextBytes, codePage.get());
    m_nCharCount =
        static_cast<int32_t>(codePage ? codePage->SplitCharacters(m_strText).size() : m_strText.size());
}

void CTextObject::SetFaceName(std::string_view faceName) {
    const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(m_nCharSet);
    m_strFaceName = CutAtCharacter(faceName, kMaxTextBytes, codePage.get());
}

// Gives the font units per document unit, with signs. Width 4 and height 5 give 250 and 200. Width
// -4 gives -250, which is turned to 250 and marked as mirrored, so that sx and sy have the same
// sign in every result.
std::optional<CTextObject::Scale> CTextObject::GetScale() const {
    const double values[] = {m_ptInsert.x, m_ptInsert.y, m_dWidth,      m_dHeight,
                             m_dAngle,     m_dSlant,     m_dWidthFactor};
    if (!std::all_of(std::begin(values), std::end(values), [](double d) { return std::isfinite(d); }) ||
        m_dWidth == 0.0 || m_dHeight == 0.0 || m_dWidthFactor == 0.0 || m_nCharCount <= 0) {
        return std::nullopt;
    }
    const bool bMirrored = (m_dWidth < 0) != (m_dHeight < 0);
    const double sx = kFontUnits / m_dWidth;
    const double sy = kFontUnits / m_dHeight;
    // The division can overflow although the size itself is finite and not 0: a width of 1e-320
    // gives infinity.
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        return std::nullopt;
    }
    return Scale{bMirrored ? -sx : sx, sy, bMirrored};
}

// The size cancels out: sy times the height is 1000, and sx times the width is 1000, or -1000 when
// mirrored. A width factor of 0.8 thus asks for a width of 800 or -800, and texts that differ only
// in size share one font in the cache.
std::shared_ptr<const CTrueTypeFont> CTextObject::CreateTextFont(const Scale& scale) const {
    const std::optional<int32_t> nHeight = RoundToInt32(scale.sy * m_dHeight);
    const std::optional<int32_t> nWidth = RoundToInt32(m_dWidthFactor * m_dWidth * scale.sx);
    // A width factor of 0.0004 rounds to a width of 0, which names no usable size.
    if (!nHeight || !nWidth || *nHeight == 0 || *nWidth == 0) {
        return nullptr;
    }
    CLogicalFont lf;
    lf.m_nHeight = *nHeight;
    lf.m_nWidth = *nWidth;
    lf.m_nWeight = m_bBold ? 700 : 400;
    lf.m_bItalic = m_bItalic;
    lf.m_nCharSet = m_nCharSet;
    lf.m_strFaceName = m_strFaceName;
    return CTextFontCache::Instance().GetFont(lf);
}

// The extra advance per character in font units: spacing 10 with width factor 1 gives 100. The
// clamp is needed because converting a double outside the range of int32_t is undefined.
int32_t CTextObject::CharExtra() const {
    const double dExtra = std::round(m_nSpacing * m_dWidthFactor * kFontUnits * 0.01);
    return static_cast<int32_t>(
        std::clamp<double>(dExtra, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool CTextObject::MeasureText() {
    m_dReserved = 0.0;
    // Cleared first, so that a text which cannot be measured has an extent of 0 and not that of
    // its former state.
    m_sizeExtent = {0, 0};
    const std::optional<Scale> scale = GetScale();
    const std::shared_ptr<const CTrueTypeFont> font = scale ? CreateTextFont(*scale) : nullptr;
    const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(m_nCharSet);
    if (!font || !codePage) {
        return false;
    }
    const CTrueTypeFont::Size size = font->GetTextExtentPoint32(m_strText, CharExtra());
    int64_t cx = size.cx;
    // Ink that reaches out of the advances widens the extent.
    const std::vector<uint32_t> chars = codePage->SplitCharacters(m_strText);
    if (!chars.empty()) {
        // abcA is negative where the ink begins left of the origin: -30 widens the extent by 30.
        // BuildOutlines shifts the pen by the same amount.
        cx -= std::min(0, font->GetCharABCWidths(chars.front()).abcA);
    }
    // The stored count may differ from the characters the text splits into. A larger count skips
    // the correction, as it would index past the end; GetScale has already refused counts below 1.
    if (m_nCharCount <= static_cast<int64_t>(chars.size())) {
        cx -= std::min(0, font->GetCharABCWidths(chars[static_cast<size_t>(m_nCharCount) - 1]).abcC);
    }
    m_sizeExtent = {static_cast<int32_t>(std::min<int64_t>(cx, std::numeric_limits<int32_t>::max())),
                    size.cy};
    return true;
}

// Takes the spacing out of the extent to get v, the mean character width before the width factor,
// and puts the box together again with one gap less than there are characters. For 4 characters of
// width 5, factor 1, spacing 10 and an extent of 2400, sp is 0.5 and v is (2400 - 400) / 800 =
// 2.5, so the box is 0.5 x 3 + 4 x 2.5 = 11.5 wide. A scale from GetScale ensures that no divisor
// here is 0.
CTextObject::Box CTextObject::MeasuredBox(const Scale& scale) const {
    const double n = m_nCharCount;
    const double sp = m_nSpacing * m_dWidthFactor * std::fabs(m_dWidth) * 0.01;
    // The extra spacing in the extent is positive font units whatever the sign of W, and the
    // spacing between the characters runs the way the text runs.
    const double v = (m_sizeExtent.cx - n * sp * kFontUnits / std::fabs(m_dWidth)) /
                     (n * m_dWidthFactor * kFontUnits / m_dWidth);
    const double dSpacing = m_dWidth < 0 ? -sp : sp;
    return {dSpacing * (n - 1) + n * m_dWidthFactor * v, m_sizeExtent.cy / scale.sy, v};
}

// Places the frame corners in order: the insertion point, the end of the lower edge, then the two
// upper corners. The frame is turned but not slanted, unlike the corners in RecalcBounds. Without
// a scale all four stay on the insertion point.
void CTextObject::LayoutGlyphs() {
    m_dRotation = m_dAngle;
    m_ptFrame.fill(m_ptInsert);
    const std::optional<Scale> scale = GetScale();
    if (!scale) {
        return;
    }
    const Box box = MeasuredBox(*scale);
    const CTurn turn(m_dAngle);
    const CPointD& p = m_ptInsert;
    m_ptFrame[1] = turn.About(p, {p.x + box.w, p.y});
    m_ptFrame[2] = turn.About(p, {p.x + box.w, p.y + box.h});
    m_ptFrame[3] = turn.About(p, {p.x, p.y + box.h});
}

void CTextObject::RecalcBounds() {
    const std::optional<Scale> scale = GetScale();
    if (!scale) {
        m_rcBounds = {m_ptInsert.x, m_ptInsert.y, m_ptInsert.x, m_ptInsert.y};
        return;
    }
    const Box box = MeasuredBox(*scale);
    const CTurn turn(m_dAngle);
    const CPointD& p = m_ptInsert;
    // The slant comes before the turn and is measured from the insertion point's height, so the
    // two lower corners need none.
    const std::array<CPointD, 4> corners{
        p, turn.About(p, {p.x + box.w, p.y}),
        turn.About(p, ObliquePoint({p.x + box.w, p.y + box.h}, m_dSlant, p.y)),
        turn.About(p, ObliquePoint({p.x, p.y + box.h}, m_dSlant, p.y))};
    CBoxBuilder bounds;
    for (const CPointD& pt : corners) {
        bounds.Take(pt);
    }
    m_rcBounds = bounds.Sorted();
    // The mean character width relative to the nominal one: 2.5 for a width of 5 gives 0.5. A text
    // without a scale keeps its former ratio.
    m_dFitRatio = std::fabs(box.v / m_dWidth);
}

// Collects the properties that shape the outlines, for Draw to compare. A property newly used by
// BuildOutlines has to be added here too, or Draw goes on showing the old contours. Colours and
// fill mode are left out because they matter only while painting.
CTextObject::COutlineSource CTextObject::OutlineSource() const {
    return {m_ptInsert.x, m_ptInsert.y,   m_dWidth,     m_dHeight,  m_dAngle,
            m_dSlant,     m_dWidthFactor, m_nCharCount, m_nCharSet, m_nSpacing,
            m_bItalic,    m_bBold,        m_bUnderline, m_strText,  m_strFaceName};
}

void CTextObject::BuildOutlines() {
    m_outlinePoints.clear();
    m_contourSizes.clear();
    // Set before the attempt, so that a text without a usable scale or font counts as built with
    // no contours and is not tried again at each call.
    m_bOutlinesBuilt = true;
    m_outlineSource = OutlineSource();
    const std::optional<Scale> scale = GetScale();
    const std::shared_ptr<const CTrueTypeFont> font = scale ? CreateTextFont(*scale) : nullptr;
    if (font) {
        BuildOutlines(*font, *scale);
    }
}

// Walks a pen along the unturned baseline and adds the contours of one character after another.
// Slant and turn are applied as the points are added, which keeps the sums of the advances plain.
void CTextObject::BuildOutlines(const CTrueTypeFont& font, const Scale& scale) {
    const std::shared_ptr<const CCodePage> codePage = CTextFontCache::Instance().GetCodePage(m_nCharSet);
    if (!codePage) {
        return;
    }
    const CTrueTypeFont::TextMetric& tm = font.GetTextMetrics();
    CTrueTypeFont::Mat2 matrix;
    if (scale.bMirrored) {
        // The glyph itself is flipped here; dMirror then makes the pen run the other way too,
        // since sx has lost the sign of the width.
        matrix.eM11 = -1.0;
    }
    const double dMirror = scale.bMirrored ? -1.0 : 1.0;
    const double dSpacing = m_nSpacing * m_dWidthFactor * m_dWidth * 0.01;
    const double dAscent = std::fabs(tm.tmAscent / scale.sy);
    const CTurn turn(m_dAngle);
    // The insertion point is the bottom of the character cell, so the baseline lies higher by the
    // descent: 200 units at a height of 5 are 200 / 200 = 1.
    CPointD ptPen{m_ptInsert.x, m_ptInsert.y + tm.tmDescent / scale.sy};
    double dTotal = 0.0;
    bool bFirst = true;
    for (const uint32_t nChar : codePage->SplitCharacters(m_strText)) {
        const CTrueTypeFont::AbcWidths abc = font.GetCharABCWidths(nChar);
        if (bFirst && abc.abcA < 0) {
            // The ink of the first character starts at the insertion point.
            const double dShift = dMirror * -abc.abcA / scale.sx;
            ptPen.x += dShift;
            // The total travels with the pen from the insertion point, because AppendUnderline
            // takes its end from it.
            dTotal += dShift;
        }
        bFirst = false;
        // Converted to double before adding, so the sum cannot overflow an int. With sx 250 an
        // advance of 600 units moves the pen by 2.4, or by -2.4 when mirrored.
        const double dAdvance = dMirror * (static_cast<double>(abc.abcA) + abc.abcB + abc.abcC) / scale.sx;
        const CGlyphOutline outline = font.GetGlyphOutline(nChar, matrix);
        // A blank has no polygons and just moves the pen.
        if (!outline.m_polygons.empty()) {
            const double dLargest = std::max(std::fabs(dAdvance), dAscent);
            // Grows with the larger of advance and ascent, from 1 below 40 to 10 from 200 on; 60
            // gives 3.
            const auto nTolerance = static_cast<int32_t>(std::clamp(std::floor(dLargest / 20), 1.0, 10.0));
            // The glyph's origin is the pen turned about the insertion point. The glyph is then
            // turned about that origin by the same angle, which amounts to turning the whole text
            // at once.
            AppendGlyphContours(outline, scale, turn, turn.About(m_ptInsert, ptPen), tm.tmDescent / scale.sy,
                                nTolerance);
        }
        ptPen.x += dAdvance + dSpacing;
        dTotal += dAdvance + dSpacing;
    }
    // A text of blanks alone gets no underline.
    if (!m_outlinePoints.empty() && m_bUnderline) {
        AppendUnderline(scale, turn, tm, dTotal);
    }
}

// Works in two passes: the contours of the glyph are first added in font units, then the points
// from nFirst on are converted in place, so that earlier glyphs are not converted twice.
void CTextObject::AppendGlyphContours(const CGlyphOutline& outline, const Scale& scale, const CTurn& turn,
                                      const CPointD& ptOrigin, double dDescent, int32_t nTolerance) {
    const size_t nFirst = m_outlinePoints.size();
    for (const CGlyphOutline::Polygon& polygon : outline.m_polygons) {
        const size_t nContourStart = m_outlinePoints.size();
        const CPointD ptStart = FixedPointToDouble(polygon.start);
        CPointD ptLast = ptStart;
        for (const CGlyphOutline::Curve& curve : polygon.curves) {
            if (curve.type == CGlyphOutline::CurveType::line) {
                for (const CGlyphOutline::PointFx& pt : curve.points) {
                    m_outlinePoints.push_back(FixedPointToDouble(pt));
                }
            } else {
                // A spline's points leave out its start, which is the last point of the curve
                // before it or the start of the polygon; hence ptLast.
                QSplineToPoints(ptLast, curve.points, nTolerance, m_outlinePoints);
            }
            if (!curve.points.empty()) {
                ptLast = FixedPointToDouble(curve.points.back());
            }
        }
        // The start was not added at the beginning, so it closes the round, and the first point is
        // repeated after it: start S with line points A and B gives A B S A. A polygon without
        // curves gives S S, so a contour has at least two points.
        m_outlinePoints.push_back(ptStart);
        m_outlinePoints.push_back(m_outlinePoints[nContourStart]);
        m_contourSizes.push_back(static_cast<int32_t>(m_outlinePoints.size() - nContourStart));
    }
    for (size_t i = nFirst; i < m_outlinePoints.size(); ++i) {
        CPointD& pt = m_outlinePoints[i];
        // Heights count from the baseline here, so the bottom of the cell is at -dDescent.
        // Slanting from there agrees with RecalcBounds, which slants from the insertion point's
        // height.
        const CPointD ptSlanted = ObliquePoint({pt.x / scale.sx, pt.y / scale.sy}, m_dSlant, -dDescent);
        pt = turn.About(ptOrigin, {ptSlanted.x + ptOrigin.x, ptSlanted.y + ptOrigin.y});
    }
}

// Adds the underline as one more closed contour, the last of the text, slanted and turned like the
// glyphs. With a descent of 210 and sy 200, d is 0.35: the bar's top lies 0.705 above the
// insertion point and its lower edge at 0.355, or at 0.18 when bold.
void CTextObject::AppendUnderline(const Scale& scale, const CTurn& turn, const CTrueTypeFont::TextMetric& tm,
                                  double dTotal) {
    const double d = tm.tmDescent / scale.sy / 3;
    const double x0 = m_ptInsert.x + 1 / scale.sx + tm.tmInternalLeading / scale.sy;
    const double x1 = m_ptInsert.x + dTotal - 1 / scale.sx;
    const double yTop = m_ptInsert.y + 2 * d + 1 / scale.sy;
    const double t = m_bBold ? 1.5 * d : d;
    const std::array<CPointD, 5> corners{CPointD{x0, yTop}, CPointD{x1, yTop}, CPointD{x1, yTop - t},
                                         CPointD{x0, yTop - t}, CPointD{x0, yTop}};
    for (const CPointD& pt : corners) {
        m_outlinePoints.push_back(turn.About(m_ptInsert, ObliquePoint(pt, m_dSlant, m_ptInsert.y)));
    }
    m_contourSizes.push_back(static_cast<int32_t>(corners.size()));
}

// Goes by the flag alone; the comparison with the current properties is made in Draw.
void CTextObject::EnsureOutlines() {
    if (!m_bOutlinesBuilt) {
        BuildOutlines();
    }
}

bool CTextObject::Draw(CDeviceContext& dc, CDrawPage& page) {
    // Left before BeginDraw, so that BeginDraw and EndDraw stay paired.
    if (m_bDeleted) {
        return false;
    }
    BeginDraw(dc, page, false);
    m_dReserved = 0.0;
    // The same text drawn again, as feedback takes itself off, has its outlines already.
    if (m_outlineSource != OutlineSource()) {
        // An empty m_outlineSource differs from any state, so the first draw after Read or
        // CopyShape builds the outlines.
        BuildOutlines();
    }
    if (m_bShowNodes) {
        DrawFrame(dc, page);
    }
    if (!m_outlinePoints.empty()) {
        PaintOutlines(dc, page, m_bSelected);
    }
    EndDraw(dc, page, false);
    return true;
}

void CTextObject::DrawFrame(CDeviceContext& dc, CDrawPage& page) const {
    std::array<CDevicePoint, 4> points;
    std::transform(m_ptFrame.begin(), m_ptFrame.end(), points.begin(),
                   [&](const CPointD& pt) { return page.DocToDevice(pt); });
    page.SetSegmentStart(points[0]);
    // The index runs one past the last corner and wraps to 0, which closes the frame.
    for (size_t i = 1; i <= points.size(); ++i) {
        page.ClippedLineTo(dc, points[i % points.size()], m_nPenHalfWidth);
    }
    // While nodes are edited the frame is shown without handles.
    if (m_bNodeEdit) {
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const int nColor = i == 0 ? CDrawPage::hcRed : CDrawPage::hcBlack;
        if (m_bRotateHandles) {
            // Corner 0 is the pivot of the turn.
            page.DrawRoundHandle(dc, points[i], 5, i == 0, nColor);
        } else {
            page.DrawSquareHandle(dc, points[i], 3, false, nColor);
            DrawEdgeArrow(dc, page, m_ptFrame, static_cast<int>(i));
        }
    }
}

// A selected text gets its contour lines only. Otherwise a text without m_bOutline is filled in
// the pen colour, and one with it is filled solid, by a gradient or not at all, before the lines
// go on top.
void CTextObject::PaintOutlines(CDeviceContext& dc, CDrawPage& page, bool bSelected) {
    const CPen penPrev = dc.GetPen();
    if (!bSelected) {
        const CBrush brushPrev = dc.GetBrush();
        const CDeviceContext::PolyFillMode modePrev = dc.GetPolyFillMode();
        const bool bFill = !m_bOutline || m_nFillMode == fmSolid || m_nFillMode == fmGradient;
        if (!m_bOutline) {
            // The lines drawn over the fill take the same colour, so that they do not stand out
            // from it.
            dc.SetPen(CPen::Solid(1, m_crPen));
            dc.SetBrush(CBrush::Solid(m_crPen));
        } else if (m_nFillMode == fmSolid) {
            dc.SetBrush(CBrush::Solid(m_crFill));
        }
        if (bFill) {
            // The underline runs clockwise like the outer contours of TrueType glyphs, so winding
            // keeps a descender that crosses it filled. Inner contours run the other way and stay
            // open; alternate filling would leave the crossings empty.
            dc.SetPolyFillMode(CDeviceContext::PolyFillMode::winding);
            dc.BeginPath();
            ForEachContour([&](std::span<const CPointD> contour) {
                // A contour ends on its first point, so the figure needs no closing call.
                page.MoveTo(dc, page.DocToDevice(contour.front()));
                for (const CPointD& pt : contour.subspan(1)) {
                    page.LineTo(dc, page.DocToDevice(pt));
                }
            });
            dc.EndPath();
            if (m_bOutline && m_nFillMode == fmGradient) {
                FillGradientInPath(dc, page);
                // The gradient does not end in FillPath, so the path is dropped here.
                dc.AbortPath();
            } else {
                dc.FillPath();
            }
        }
        // Mode and brush go back now, but the pen stays until the contour lines below are drawn
        // with it.
        dc.SetPolyFillMode(modePrev);
        dc.SetBrush(brushPrev);
    }
    // As one figure, which a text of many characters needs to follow the pointer smoothly.
    page.DrawClippedOutlines(dc, m_outlinePoints, m_contourSizes, m_nPenHalfWidth);
    dc.SetPen(penPrev);
}

// Collects the commands of the wanted contours, all of them for -1, and writes them in one piece
// at the end. A text that is not to be plotted, or an nContour past the last contour, counts as
// success and writes nothing.
bool CTextObject::Plot(CByteSink& sink, CDrawPage& page, int nContour) {
    if (!IsPlotted() || !m_bOutline) {
        return true;
    }
    EnsureOutlines();
    CPlotText text(page);
    bool bFirst = true;
    int nIndex = 0;
    ForEachContour([&](std::span<const CPointD> contour) {
        const bool bWanted = nContour == -1 || nIndex == nContour;
        // Counted before the choice, so that the index refers to all contours and not just the
        // plotted ones.
        ++nIndex;
        if (!bWanted) {
            return;
        }
        const auto point = [&](size_t i) -> const CPointD& {
            // Reversal turns each contour round but keeps the order of the contours. As they are
            // closed, start and end remain the same point.
            return contour[m_bReverse ? contour.size() - 1 - i : i];
        };
        // Joined means that the tool stands at the start of the first contour only.
        if (bFirst) {
            text.AddMoveUnlessJoined(point(0));
        } else {
            text.Add('M').AddPoint(point(0)).Add(',');
        }
        bFirst = false;
        for (size_t i = 1; i < contour.size(); ++i) {
            text.Add('D').AddPoint(point(i)).Add(CPlotText::kEndOfText);
        }
    });
    // A text without contours plots nothing.
    return bFirst || text.WriteTo(sink);
}

// Returns 0 for a miss, 1 for the text itself and 2 for a handle, whose corner or edge is then
// marked. The distance is set for both kinds of hit.
int CTextObject::HitTest(double x, double y, double* pDistance, double tolX, double tolY) {
    if (CDrawObject::HitTest(x, y, pDistance, tolX, tolY) == 0) {
        return 0;
    }
    // The distance is taken to the nominal box of the characters, not to the measured one.
    const CPointD& p0 = m_ptInsert;
    // Four characters of width 5 with factor 1 make this box 20 long, whatever the font's real
    // advances.
    const double dLength = m_nCharCount * m_dWidthFactor * m_dWidth;
    const CTurn turn(m_dAngle);
    const std::array<CPointD, 4> box{p0, turn.About(p0, {p0.x + dLength, p0.y}),
                                     turn.About(p0, {p0.x + dLength, p0.y + m_dHeight}),
                                     turn.About(p0, {p0.x, p0.y + m_dHeight})};
    double dDistance = 2147483647.0;
    for (size_t i = 0; i < box.size() && dDistance != 0.0; ++i) {
        dDistance = std::min(dDistance, DistanceToLine(box[i], box[(i + 1) % box.size()], {x, y}));
    }
    if (pDistance != nullptr) {
        *pDistance = dDistance;
    }
    // Cleared before the search, which stops at the first handle found, so at most one mark is
    // set.
    ClearHandleMarks();
    if (m_nSelCountAtHit != 1) {
        return 1;
    }
    // Turning pivots on corner 0, which then is no handle.
    const CPointD pt{x, y};
    // Corner c is tried before the middle of the edge that follows it. Where the tolerances
    // overlap in a small text, corner 0 thus wins over edge 0, and edge 0 over corner 1.
    for (size_t c = 0; c < m_ptFrame.size(); ++c) {
        if ((c != 0 || !m_bRotateHandles) && IsNear(pt, m_ptFrame[c], tolX, tolY)) {
            m_nCornerMark[c] = 1;
            return 2;
        }
        const CPointD& next = m_ptFrame[(c + 1) % m_ptFrame.size()];
        if (!m_bRotateHandles &&
            IsNear(pt, {(m_ptFrame[c].x + next.x) / 2, (m_ptFrame[c].y + next.y) / 2}, tolX, tolY)) {
            m_nEdgeMark[c] = 1;
            return 2;
        }
    }
    return 1;
}

void CTextObject::Read(CDocFile& file, int nFields) {
    CDrawObject::Read(file, nFields);
    uint16_t tag = 0;
    uint8_t type = 0;
    uint8_t count = 0;
    file.ReadTag(tag, type, count);
    int32_t nTypeFields = 0;
    // A header of another kind leaves the count at 0, which fails the load below.
    if (tag == kTagFieldCount && type == ftDword && count == 1) {
        file.ReadDword(nTypeFields);
    }
    // Any other count leaves the record's fields unread and the stream out of step.
    if (nTypeFields != kFieldsWithoutSpacing && nTypeFields != kFieldsWithoutEmbedded &&
        nTypeFields != kFields) {
        throw CNotSupportedException();
    }
    // From here on the headers are passed over unexamined, so the order of the reads has to match
    // Write exactly.
    SkipFieldHeader(file);
    ReadPoint(file, m_ptInsert);
    SkipFieldHeader(file);
    // Width and height share one field and so have one header.
    file.ReadDouble(m_dWidth);
    file.ReadDouble(m_dHeight);
    SkipFieldHeader(file);
    // Taken as stored, not recounted from the text; MeasureText therefore checks it before using
    // it as an index.
    file.ReadDword(m_nCharCount);
    for (std::string* pString : {&m_strText, &m_strFaceName}) {
        file.ReadTag(tag, type, count);
        file.ReadFixedString(*pString, count);
    }
    for (double* pValue : {&m_dAngle, &m_dReserved, &m_dSlant, &m_dWidthFactor}) {
        SkipFieldHeader(file);
        file.ReadDouble(*pValue);
    }
    SkipFieldHeader(file);
    file.ReadDword(m_nCharSet);
    for (bool* pFlag : {&m_bItalic, &m_bBold, &m_bUnderline, &m_bOutline}) {
        SkipFieldHeader(file);
        *pFlag = ReadFlagByte(file);
    }
    // Set for records that lack these fields, as the object may hold values from before the load.
    m_nSpacing = 0;
    m_nSpacing2 = 0;
    m_bEmbeddedFont = false;
    if (nTypeFields >= kFieldsWithoutEmbedded) {
        SkipFieldHeader(file);
        file.ReadDword(m_nSpacing);
        file.ReadDword(m_nSpacing2);
    }
    if (nTypeFields == kFields) {
        SkipFieldHeader(file);
        m_bEmbeddedFont = ReadFlagByte(file);
    }
    // Both are needed: the flag makes Plot and GetContourLists build anew, the empty source does
    // so for Draw.
    m_bOutlinesBuilt = false;
    m_outlineSource.reset();
}

void CTextObject::Write(CDocFile& file) const {
    // Checked before the first byte goes out, so a refused text leaves no part of its record in
    // the file. WriteStringField would cut by bytes and could split a character.
    if (m_strText.size() > kMaxTextBytes || m_strFaceName.size() > kMaxTextBytes) {
        throw CNotSupportedException();
    }
    CDrawObject::Write(file);
    // The count has to equal the fields written below: 5 up to the face name, 4 numbers, the
    // character set, 4 switches, the spacing pair and the embedded flag make 16.
    WriteTypeFieldCount(file, kFields);
    WritePointField(file, kTagInsert, m_ptInsert);
    WritePointField(file, kTagSize, {m_dWidth, m_dHeight});
    WriteDwordField(file, kTagCharCount, m_nCharCount);
    WriteStringField(file, kTagText, m_strText);
    WriteStringField(file, kTagFaceName, m_strFaceName);
    for (const double dValue : {m_dAngle, m_dReserved, m_dSlant, m_dWidthFactor})
        WriteDoubleField(file, kTagValue, dValue);
    WriteDwordField(file, kTagCharSet, m_nCharSet);
    for (const bool bFlag : {m_bItalic, m_bBold, m_bUnderline, m_bOutline})
        WriteByteField(file, kTagFlag, bFlag ? 1 : 0);
    file.WriteTag(kTagSpacing, ftDword, 2);
    file.WriteDword(m_nSpacing);
    file.WriteDword(m_nSpacing2);
    WriteByteField(file, kTagEmbedded, m_bEmbeddedFont ? 1 : 0);
}

void CTextObject::CopyShape(const CDrawObject& source, const CPointD& offset) {
    CopyFrom(source, offset);
    // A source that is not a text raises std::bad_cast here.
    const auto& text = dynamic_cast<const CTextObject&>(source);
    m_ptInsert = Moved(text.m_ptInsert, offset);
    m_dWidth = text.m_dWidth;
    m_dHeight = text.m_dHeight;
    m_nCharCount = text.m_nCharCount;
    m_strText = text.m_strText;
    m_strFaceName = text.m_strFaceName;
    m_dAngle = text.m_dAngle;
    m_dReserved = text.m_dReserved;
    m_dSlant = text.m_dSlant;
    m_dWidthFactor = text.m_dWidthFactor;
    m_nCharSet = text.m_nCharSet;
    m_bItalic = text.m_bItalic;
    m_bBold = text.m_bBold;
    m_bUnderline = text.m_bUnderline;
    m_bOutline = text.m_bOutline;
    m_sizeExtent = text.m_sizeExtent;
    m_nSpacing = text.m_nSpacing;
    m_nSpacing2 = text.m_nSpacing2;
    m_dFitRatio = text.m_dFitRatio;
    m_bEmbeddedFont = text.m_bEmbeddedFont;
    m_outlinePoints = text.m_outlinePoints;
    // A shift changes no shape, so Plot and GetContourLists can use the moved contours without a
    // font lookup.
    for (CPointD& pt : m_outlinePoints) {
        pt = Moved(pt, offset);
    }
    m_contourSizes = text.m_contourSizes;
    m_bOutlinesBuilt = text.m_bOutlinesBuilt;
    // The copied outlines have no recorded source, so the next Draw builds them from the
    // properties of this object.
    m_outlineSource.reset();
}

// Appends to lists without clearing it and returns the number of points added by this call, not
// the total in the lists.
size_t CTextObject::GetContourLists(std::vector<std::vector<CPointD>>& lists) {
    EnsureOutlines();
    size_t nPoints = 0;
    ForEachContour([&](std::span<const CPointD> contour) {
        if (contour.size() >= 2) {
            lists.emplace_back(contour.begin(), contour.end());
            nPoints += contour.size();
        }
    });
    return nPoints;
}
