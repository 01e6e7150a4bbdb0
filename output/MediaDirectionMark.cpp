/*
 * Draws a cutter's carrier sheet around the page's bottom-left corner. DrawMediaDirectionMark
 * picks the sheet by model, saves the context, draws through CMarkPainter and restores the context
 * at the end. Lengths are rounded to whole device units first and the shapes are sums of them, so
 * parts that share a corner meet exactly. In landscape the loading edge runs up the left side
 * instead of along the bottom, and the arrow points left instead of down.
 */
#include "output/MediaDirectionMark.h"

#include "common/SettingsContext.h"
#include "platform/DeviceContext.h"

#include <cmath>
#include <vector>

namespace {

// A sheet in millimetres. The inner width and both margins add up to the width: 200 + 2 × 5 = 210.
struct CSheetType {
    double dWidth; // the loading edge
    double dInner; // the inner width
    double dLength;
    double dMargin;   // each side
    double dSpacing;  // of the grid
    int nLengthLines; // grid lines across the length
    int nWidthLines;  // grid lines across the width, from one long edge or from each
    bool bFromBothEdges;
};

// The lines stay inside the sheet: 15 × 20 = 300 of 305 along the length, 9 × 20 = 180 of 200
// across.
constexpr CSheetType kA4Sheet{210.0, 200.0, 305.0, 5.0, 20.0, 15, 9, false};
// Four lines from each edge reach 101.6 mm inwards, which leaves 2.7 mm of the 205.9 between the
// innermost two.
constexpr CSheetType kLetterSheet{215.9, 205.9, 304.8, 5.0, 25.4, 11, 4, true};

// Null means that no mark is drawn. ShowsMediaDirectionMark also accepts 101, 102 and 202, so the
// caller has to test for it.
const CSheetType* SheetTypeOf(int nModel) {
    switch (nModel) {
    case 101:
    case 102:
    case 202:
        return nullptr;
    case 103:
    case 105:
        return &kA4Sheet;
    case 104:
    case 106:
    case 204:
    case 205:
        return &kLetterSheet;
    default:
        // Other models, among them 0, take the sheet from the program's settings.
        return GetSettingsContext().m_bLetterPlotter ? &kLetterSheet : &kA4Sheet;
    }
}

class CMarkPainter {
public:
    CMarkPainter(CDeviceContext& dc, double dScale) : m_dc(dc), m_dScale(dScale) {}

    // A length in millimetres as device units, rounded up.
    int32_t Units(double dMm) const { return static_cast<int32_t>(std::ceil(dMm * m_dScale)); }

    void Fill(std::vector<CDevicePoint> points) { m_dc.Polygon(points); }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        m_dc.MoveTo(x1, y1);
        m_dc.LineTo(x2, y2);
    }
    // Drawn as four lines and not as a polygon, which would fill the inside with the brush.
    void Outline(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        m_dc.MoveTo(x1, y1);
        m_dc.LineTo(x2, y1);
        m_dc.LineTo(x2, y2);
        m_dc.LineTo(x1, y2);
        m_dc.LineTo(x1, y1);
    }

private:
    CDeviceContext& m_dc;
    double m_dScale;
};

} // namespace

// The page's top and right are not used: the extent comes from the sheet, not from the page.
void DrawMediaDirectionMark(CDeviceContext& dc, int32_t nLeft, int32_t, int32_t, int32_t nBottom,
                            bool bLandscape, double dScale, int nModel, bool bShowMesh) {
    const CSheetType* pSheet = SheetTypeOf(nModel);
    if (pSheet == nullptr)
        return;
    // Comes after the early return, so that every save is matched by the restore at the end.
    const int nSaved = dc.SaveDC();
    dc.SetPen(CPen::Solid(0, kMediaDirectionMarkColor));
    // Every fill is the mark's own, whatever brush the caller left in the context.
    dc.SetBrush(CBrush::Solid(kMediaDirectionMarkColor));
    CMarkPainter paint(dc, dScale);
    const int32_t x0 = nLeft;
    const int32_t y0 = nBottom;
    // At 3.5 units per millimetre the A4 width is 735, U is 4 and A is 39, which makes a bracket's
    // inner arm A - U = 35.
    const int32_t W = paint.Units(pSheet->dWidth);
    const int32_t U = paint.Units(1.0);
    const int32_t A = paint.Units(11.0);
    const int32_t a = paint.Units(3.0), b = paint.Units(0.7), c = paint.Units(1.5), d = paint.Units(2.5);
    const int32_t e = paint.Units(5.0), f = paint.Units(13.5), g = paint.Units(4.5), h = paint.Units(4.0),
                  k = paint.Units(9.0);

    // The bottom-left bracket, the same in both orientations.
    paint.Fill({{x0, y0},
                {x0, y0 - (A - U)},
                {x0 - U, y0 - (A - U)},
                {x0 - U, y0 + U},
                {x0 + A - U, y0 + U},
                {x0 + A - U, y0}});
    if (!bLandscape) {
        // The second bracket mirrors the first at the far end of the loading edge.
        const int32_t x = x0 + W;
        paint.Fill({{x, y0},
                    {x - (A - U), y0},
                    {x - (A - U), y0 + U},
                    {x + U, y0 + U},
                    {x + U, y0 - (A - U)},
                    {x, y0 - (A - U)}});
        // The wedges touch the outer corners of the brackets with their tips and spread away from
        // the sheet.
        const int32_t xr = x0 + W + U, yw = y0 + U;
        paint.Fill({{xr, yw}, {xr + c, yw + d}, {xr + a, yw + b}});
        const int32_t xl = x0 - U;
        paint.Fill({{xl, yw}, {xl - a, yw + b}, {xl - c, yw + d}});
        const int32_t xm = x0 + W / 2;
        // In millimetres, the arrow's shaft starts 5 below the edge and is 10 wide; the head
        // begins at 9.5, is 18 wide and ends in a tip at 18.5.
        paint.Fill({{xm, y0 + f + e},
                    {xm + k, y0 + g + e},
                    {xm + k - h, y0 + g + e},
                    {xm + k - h, y0 + e},
                    {xm + h - k, y0 + e},
                    {xm + h - k, y0 + g + e},
                    {xm - k, y0 + g + e}});
    } else {
        // y grows downward, so the far end of the loading edge lies at a smaller y.
        const int32_t y = y0 - W;
        paint.Fill({{x0, y},
                    {x0 + A - U, y},
                    {x0 + A - U, y - U},
                    {x0 - U, y - U},
                    {x0 - U, y + A - U},
                    {x0, y + A - U}});
        const int32_t xw = x0 - U;
        paint.Fill({{xw, y0 + U}, {xw - d, y0 + U + c}, {xw - b, y0 + U + a}});
        const int32_t yt = y0 - W - U;
        paint.Fill({{xw, yt}, {xw - b, yt - a}, {xw - d, yt - c}});
        const int32_t ym = y0 - W / 2;
        paint.Fill({{x0 - f - e, ym},
                    {x0 - g - e, ym - k},
                    {x0 - g - e, ym + h - k},
                    {x0 - e, ym + h - k},
                    {x0 - e, ym + k - h},
                    {x0 - g - e, ym + k - h},
                    {x0 - g - e, ym + k}});
    }

    if (bShowMesh) {
        const int32_t P = paint.Units(pSheet->dInner);
        const int32_t M = paint.Units(pSheet->dMargin);
        const int32_t Q = paint.Units(pSheet->dLength);
        // Multiplying before rounding keeps the error under one unit: at 3.5 units per millimetre,
        // 11 steps of 25.4 mm give 978, not 11 × 89 = 979.
        const auto step = [&](int n) { return paint.Units(n * pSheet->dSpacing); };
        if (!bLandscape) {
            // Built from P and M, not W, so that the margins match the inner outline. Separate
            // rounding can make it wider: 721 + 2 × 18 = 757 against 756 for the letter sheet at
            // 3.5.
            paint.Outline(x0, y0, x0 + P + 2 * M, y0 - Q);
            paint.Outline(x0 + M, y0, x0 + M + P, y0 - Q);
        } else {
            paint.Outline(x0, y0, x0 + Q, y0 - P - 2 * M);
            paint.Outline(x0, y0 - M, x0 + Q, y0 - M - P);
        }
        // Set only now, because the two outlines above are solid.
        dc.SetPen(CPen{CPen::Style::dash, 0, kMediaDirectionMarkColor});
        if (!bLandscape) {
            const int32_t xg = x0 + M, yg = y0;
            for (int j = 1; j <= pSheet->nWidthLines; ++j)
                paint.Line(xg + step(j), yg, xg + step(j), yg - Q);
            if (pSheet->bFromBothEdges)
                for (int j = 1; j <= pSheet->nWidthLines; ++j)
                    paint.Line(xg + P - step(j), yg, xg + P - step(j), yg - Q);
            for (int i = 1; i <= pSheet->nLengthLines; ++i)
                paint.Line(xg, yg - step(i), xg + P, yg - step(i));
        } else {
            const int32_t xg = x0, yg = y0 - M;
            for (int i = 1; i <= pSheet->nLengthLines; ++i)
                paint.Line(xg + step(i), yg, xg + step(i), yg - P);
            for (int j = 1; j <= pSheet->nWidthLines; ++j)
                paint.Line(xg, yg - step(j), xg + Q, yg - step(j));
            // The second set is counted from the opposite long edge, as in portrait.
            if (pSheet->bFromBothEdges)
                for (int j = 1; j <= pSheet->nWidthLines; ++j)
                    paint.Line(xg, yg - P + step(j), xg + Q, yg - P + step(j));
        }
    }
    dc.RestoreDC(nSaved);
}
