/*
 * Computes the rectangle that the registration marks span and paints the marks, their white
 * surroundings and the feed strip on one page. Shapes are first laid out in pixels of the whole
 * media, turned for rotation and mirroring, and tested against the page's tile; only then are they
 * moved by the page offset and drawn. GetRegMarkRect supplies the rcMarks that DrawRegMarks
 * expects in its paint record. The helpers change pen, brush and font freely, because DrawRegMarks
 * saves and restores the device context around them.
 */
#include "output/RegMarkPainter.h"

#include "common/SettingsContext.h"
#include "common/StringTable.h"
#include "output/PixelRound.h"
#include "output/RegMarkSettings.h"
#include "platform/DeviceContext.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kHatchGrey = 0xC0C0C0;

constexpr uint32_t kIdsFaceName = 1204;
constexpr uint32_t kIdsJapaneseFaceName = 1205;
constexpr uint32_t kIdsFeedMessage = 1500;

// Sides of the media, as the feed strip turns with the reflections.
enum Side { sideLeft = 0, sideBottom = 1, sideRight = 2, sideTop = 3 };

struct MarkSizes {
    int32_t L;   // leg length
    int32_t W;   // line width
    int32_t m5;  // 5 mm
    int32_t m20; // 20 mm
    int32_t w02; // 0.2 mm at the output scale
};

// Strict comparison: rectangles that only share an edge do not meet, and neither does one without
// width or height.
bool Meets(const CDeviceRect& a, const CDeviceRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

CDeviceRect Inflated(const CDeviceRect& r, int32_t n) {
    return {r.left - n, r.top - n, r.right + n, r.bottom + n};
}

CDeviceRect Moved(const CDeviceRect& r, int32_t dx, int32_t dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Rotation 180 and mirroring turn the marks about the media: x when exactly one of them holds,
// y under the rotation.
struct Reflection {
    bool bFlipX;
    bool bFlipY;
    // Refers to the media of the paint record, so a Reflection must not outlive that record.
    const CDeviceRect& media;

    CDevicePoint Apply(CDevicePoint pt) const {
        return {bFlipX ? media.right - pt.x : pt.x, bFlipY ? media.bottom - pt.y : pt.y};
    }
    CDeviceRect Apply(const CDeviceRect& r) const {
        // A flip exchanges left and right or top and bottom, so the corners are put back in order
        // before other code compares edges.
        const CDevicePoint a = Apply(CDevicePoint{r.left, r.top});
        const CDevicePoint b = Apply(CDevicePoint{r.right, r.bottom});
        return CDeviceRect{a.x, a.y, b.x, b.y}.Normalized();
    }
};

// Fills the pixels of the rectangle, its right and bottom edge included.
void FillRect(CDeviceContext& dc, const CDeviceRect& r, const CBrush& brush) {
    dc.SetPen(CPen::Null());
    dc.SetBrush(brush);
    // Without a pen a rectangle leaves its last column and row.
    dc.Rectangle({r.left, r.top, r.right + 1, r.bottom + 1});
}

void PaintWhiteOut(CDeviceContext& dc, const CDeviceRect& area, bool bHatch) {
    // One pixel is left free on each side: an area from 0 to 10 is filled from 1 to 9, as FillRect
    // includes the last pixel.
    const CDeviceRect r = Inflated(area, -1);
    if (r.right < r.left || r.bottom < r.top)
        return;
    FillRect(dc, r, CBrush::Solid(kWhite));
    if (bHatch)
        FillRect(dc, r, CBrush::DiagCross(kHatchGrey));
}

// Marks 1 and 2 are at the bottom left and right, 3 and 4 at the top left and right. The point is
// where the legs meet, and the corner is the opposite one of their square; both are reflected, so
// later steps compare them instead of assuming a direction.
void DrawMark(CDeviceContext& dc, const CRegMarkSettings& marks, const RegMarkPaint& paint,
              const MarkSizes& sizes, const Reflection& reflection, int nMark) {
    const CDeviceRect& rm = paint.rcMarks;
    const bool bRight = nMark == 2 || nMark == 4;
    const bool bTop = nMark >= 3;
    // Pattern 1 puts the legs' square diagonally outside the mark rectangle, pattern 2 inside.
    const int32_t nOut = marks.m_nPattern == CRegMarkSettings::legsOutward ? sizes.L : -sizes.L;
    const CDevicePoint point{bRight ? rm.right : rm.left, bTop ? rm.top : rm.bottom};
    // With L = 100 and mark 1 at (300, 2000), outward legs put the corner at (200, 2100) and
    // inward legs at (400, 1900).
    const CDevicePoint corner{point.x + (bRight ? nOut : -nOut), point.y + (bTop ? -nOut : nOut)};
    CDevicePoint p = reflection.Apply(point);
    CDevicePoint c = reflection.Apply(corner);
    const CDeviceRect square = CDeviceRect{p.x, p.y, c.x, c.y}.Normalized();
    // Half the line width is added so that a leg just off the tile still prints the part of its
    // stroke that reaches in. The test must precede the move, since rcTile is in media
    // coordinates.
    if (!Meets(Inflated(square, sizes.W / 2), paint.rcTile))
        return;

    const int32_t dx = paint.nOffsetX;
    const int32_t dy = paint.nOffsetY;
    // From here on everything is in page coordinates, the media included.
    const CDeviceRect r = Moved(square, dx, dy);
    const CDeviceRect media = Moved(paint.rcMedia, dx, dy);
    p = {p.x + dx, p.y + dy};
    c = {c.x + dx, c.y + dy};

    if (paint.bWhiteOut) {
        // Outward legs get 5 mm of white around them; inward ones clear just their own square
        // before it is widened to the media's edges.
        CDeviceRect area = nOut > 0 ? Inflated(r, sizes.m5) : r;
        if (Meets(area, media)) {
            // Out to the media's corner that the mark faces.
            if (bRight != reflection.bFlipX)
                area.right = media.right;
            else
                area.left = media.left;
            // A bottom mark under a vertical flip has landed at the top, so the flip decides which
            // edge to reach for.
            if (bTop != reflection.bFlipY)
                area.top = media.top;
            else
                area.bottom = media.bottom;
        }
        // Painted before the dot and the legs, which it would otherwise cover.
        PaintWhiteOut(dc, area, paint.bHatch);
    }
    if (nMark == 1 && paint.bIndicators && paint.bWhiteOut) {
        // The dot sits in the corner of the square away from the mark point.
        const int32_t d = sizes.L * 20 / 100;
        const CDeviceRect dot =
            CDeviceRect{c.x, c.y, c.x + (p.x > c.x ? d : -d), c.y + (p.y > c.y ? d : -d)}.Normalized();
        dc.SetPen(CPen::Solid(0, kBlack));
        dc.SetBrush(CBrush::Solid(kBlack));
        dc.Ellipse(Inflated(dot, -1));
    }
    if (paint.bDrawLines) {
        dc.SetPen(CPen::Solid(sizes.W, kBlack));
        // The line runs from one leg's end through the mark point to the other's: with point (300,
        // 2000) and corner (200, 2100), from (200, 2000) over (300, 2000) to (300, 2100).
        const std::array<CDevicePoint, 3> legs{CDevicePoint{c.x, p.y}, p, CDevicePoint{p.x, c.y}};
        dc.Polyline(legs);
    }
}

// Two arrows along the strip's end edges that point to the media's edge on the strip's side.
void DrawFeedArrows(CDeviceContext& dc, const CDeviceRect& strip, int nSide, int32_t d) {
    const bool bAcross = nSide == sideLeft || nSide == sideRight; // the strip runs up the media
    // Device y grows downward, so the outward direction is negative at the left and at the top.
    const int32_t nDir = (nSide == sideLeft || nSide == sideTop) ? -1 : 1;
    for (const int32_t e :
         bAcross ? std::array{strip.top, strip.bottom} : std::array{strip.left, strip.right}) {
        const int32_t nOuter =
            bAcross ? (nDir < 0 ? strip.left : strip.right) : (nDir < 0 ? strip.top : strip.bottom);
        const int32_t nInner =
            bAcross ? (nDir < 0 ? strip.right : strip.left) : (nDir < 0 ? strip.bottom : strip.top);
        // Along the edge, tip first: (position along the shaft, offset across it).
        const auto at = [&](int32_t along, int32_t across) {
            // Exchanges the axes for strips at the top and bottom, so one description of shaft and
            // head serves all four sides.
            return bAcross ? CDevicePoint{along, e + across} : CDevicePoint{e + across, along};
        };
        // For a left strip from 0 to 118 with d = 39, the shaft runs from 79 to the tip at 0 and
        // the head opens back to 39.
        const std::array<CDevicePoint, 2> shaft{at(nInner + nDir * d, 0), at(nOuter, 0)};
        const std::array<CDevicePoint, 3> head{at(nOuter - nDir * d, -d), at(nOuter, 0),
                                               at(nOuter - nDir * d, d)};
        dc.Polyline(shaft);
        dc.Polyline(head);
    }
}

void DrawFeedIndicators(CDeviceContext& dc, const CDeviceRect& band, int nSide, const MarkSizes& sizes) {
    const bool bAcross = nSide == sideLeft || nSide == sideRight;
    const auto shortened = [bAcross](const CDeviceRect& r, int32_t n) {
        return bAcross ? CDeviceRect{r.left, r.top + n, r.right, r.bottom - n}
                       : CDeviceRect{r.left + n, r.top, r.right - n, r.bottom};
    };
    // Each end stays clear by the leg length plus 20 mm, which keeps the message and arrows away
    // from the marks. On short sides nothing remains and nothing is drawn.
    const CDeviceRect strip = shortened(band, sizes.L + sizes.m20);
    if (strip.IsEmpty())
        return;
    const int32_t nShort = std::min(strip.right - strip.left, strip.bottom - strip.top);
    // Indexed by Side, in tenths of a degree: text reads upward at the left, upside down at the
    // bottom, downward at the right and level at the top. The order must match the enum and the
    // origins below.
    static constexpr std::array<int32_t, 4> kEscapements{900, 1800, 2700, 0};
    const uint32_t nFaceId = GetSettingsContext().IsJapaneseInterface() ? kIdsJapaneseFaceName : kIdsFaceName;
    // Without the font the arrows are left out along with the message.
    if (!dc.SetFont({(nShort + 1) / 2, kEscapements[nSide], 400, LoadString(nFaceId)}))
        return;
    dc.SetTextColor(kBlack);
    dc.SetPen(CPen::Solid(sizes.w02, kBlack));

    const int32_t d = nShort / 3;
    // The arrowheads reach d to either side of the strip's ends; 2 * d keeps the text's box beyond
    // them.
    const CDeviceRect box = shortened(strip, 2 * d);
    const std::string& strMessage = LoadString(kIdsFeedMessage);
    // Measured only after SetFont, as the extent depends on the selected font.
    const int32_t nText = dc.GetTextExtent(strMessage).cx;
    // Centred along the box; the cell of the turned text lies toward the box's inside.
    const int32_t nAlongX = (box.right - box.left - nText) / 2;
    // At the left, a box from 100 to 1100 and a text of 400 give 300: the text starts at 800 and
    // runs up to 400, with 300 free at both ends.
    const int32_t nAlongY = (box.bottom - box.top - nText) / 2;
    const std::array<CDevicePoint, 4> origins{
        CDevicePoint{box.left, box.bottom - nAlongY}, CDevicePoint{box.right - nAlongX, box.bottom},
        CDevicePoint{box.right, box.top + nAlongY}, CDevicePoint{box.left + nAlongX, box.top}};
    dc.TextOut(origins[nSide].x, origins[nSide].y, strMessage, &box);
    DrawFeedArrows(dc, strip, nSide, d);
}

// The strip along the side of the mark rectangle that the medium enters first.
void DrawFeedStrip(CDeviceContext& dc, const CRegMarkSettings& marks, const RegMarkPaint& paint,
                   const MarkSizes& sizes, const Reflection& reflection) {
    if (!paint.bFeedStrip)
        return;
    const CDeviceRect& rm = paint.rcMarks;
    const int32_t L = sizes.L;
    const int32_t m5 = sizes.m5;
    const bool bOutward = marks.m_nPattern == CRegMarkSettings::legsOutward;
    CDeviceRect band;
    int nSide = sideLeft;
    // In landscape the strip lies at the left, otherwise at the bottom. Outward legs stick out of
    // the mark rectangle by L, so the band is moved out and lengthened with them.
    if (paint.bLandscape) {
        band = bOutward ? CDeviceRect{rm.left - L, rm.top - L, rm.left - L + m5, rm.bottom + L}
                        : CDeviceRect{rm.left, rm.top, rm.left + m5, rm.bottom};
    } else {
        band = bOutward ? CDeviceRect{rm.left - L, rm.bottom + L - m5, rm.right + L, rm.bottom + L}
                        : CDeviceRect{rm.left, rm.bottom - m5, rm.right, rm.bottom};
        nSide = sideBottom;
    }
    band = reflection.Apply(band);
    // The side has to follow the reflected band, because white-out, text direction and arrows go
    // by it. A horizontal flip alone leaves a bottom strip at the bottom.
    if (reflection.bFlipX && nSide == sideLeft)
        nSide = sideRight;
    if (reflection.bFlipY && nSide == sideBottom)
        nSide = sideTop;
    if (!Meets(band, paint.rcTile))
        return;
    band = Moved(band, paint.nOffsetX, paint.nOffsetY);
    if (paint.bWhiteOut) {
        const CDeviceRect media = Moved(paint.rcMedia, paint.nOffsetX, paint.nOffsetY);
        CDeviceRect area = band;
        // The white reaches the media's edge on the strip's own side only; band itself keeps its
        // size for the message.
        if (Meets(area, media)) {
            switch (nSide) {
            case sideLeft:
                area.left = media.left;
                break;
            case sideBottom:
                area.bottom = media.bottom;
                break;
            case sideRight:
                area.right = media.right;
                break;
            default:
                area.top = media.top;
                break;
            }
        }
        PaintWhiteOut(dc, area, paint.bHatch);
    }
    if (paint.bIndicators)
        DrawFeedIndicators(dc, band, nSide, sizes);
}

} // namespace

CDeviceRect GetRegMarkRect(const CDeviceRect& base, double dScale, const CRegMarkSettings& marks,
                           std::optional<double> originScale) {
    if (!marks.m_bUseRegMarks)
        return base;
    // The origin may have a scale of its own while the distances keep dScale. With 0.01 for the
    // origin and 0.005 for the rest, an origin of 15 mm and a distance of 180 mm put the right
    // edge 150 + 900 = 1050 pixels from the base's left.
    const double k2 = originScale.value_or(dScale);
    const double dOriginX = marks.m_dOriginX * k2 * 1000.0;
    const double dOriginY = marks.m_dOriginY * k2 * 1000.0;
    return {base.left + RoundPixels(dOriginX),
            base.bottom - RoundPixels(marks.m_dDistance13 * dScale * 1000.0 + dOriginY),
            base.left + RoundPixels(marks.m_dDistance12 * dScale * 1000.0 + dOriginX),
            base.bottom - RoundPixels(dOriginY)};
}

void DrawRegMarks(CDeviceContext& dc, const CRegMarkSettings& marks, const RegMarkPaint& paint) {
    // At any other rotation neither marks nor strip are drawn.
    if (!marks.m_bUseRegMarks || (paint.nRotation != 0 && paint.nRotation != 180))
        return;
    const double A = paint.dPixelsPerMm;
    // Leg length, line width, 5 mm and 20 mm go by the printer's resolution alone and ignore the
    // output scale; only the 200 micrometre arrow line scales with the design.
    const MarkSizes sizes{RoundPixels(marks.m_dMarkSize * A), RoundPixels(marks.m_dLineWidth * A),
                          RoundPixels(5.0 * A), RoundPixels(20.0 * A),
                          RoundPixels(200.0 * paint.dPixelsPerMicron)};
    const bool bRotated = paint.nRotation == 180;
    const Reflection reflection{bRotated != paint.bMirror, bRotated, paint.rcMedia};

    const int nSaved = dc.SaveDC();
    // The strip goes first, so that its white-out cannot erase a mark drawn near its ends.
    DrawFeedStrip(dc, marks, paint, sizes, reflection);
    // A count mode that is neither four nor three marks draws marks 1 and 2; three marks omit the
    // top right one.
    const int nMarks = marks.m_nCountMode == CRegMarkSettings::fourMarks    ? 4
                       : marks.m_nCountMode == CRegMarkSettings::threeMarks ? 3
                                                                            : 2;
    for (int nMark = 1; nMark <= nMarks; ++nMark)
        DrawMark(dc, marks, paint, sizes, reflection, nMark);
    dc.RestoreDC(nSaved);
}
